#pragma once
// A call a button makes when pressed, as written in scene data:
//   {"target": {"ref": "general"}, "component": "General", "op": "Pause"}
//   {"target": {"ref": "shop"}, "component": "Shop", "op": "Buy", "arg": "Rail Gun"}
// The component and operation are looked up by name the first time the binding fires, so
// scene data may name components that are added after loading.
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/clone_map.h"
#include "platform/core/field_codec.h"
#include "platform/core/object_ref.h"

namespace triform {

struct OpInfo;

struct ButtonBinding {
    ObjectRef target;
    std::string component;
    std::string op;
    nlohmann::json arg;  // null: no argument (an operation taking one gets its default)

    // Resolution state, filled at first use.
    enum class State { Unresolved, Ready, Failed };
    State state = State::Unresolved;
    Component* resolved_component = nullptr;  // valid while `target` lives
    const OpInfo* resolved_op = nullptr;

    // "General.Pause" / "Shop.Buy(\"Rail Gun\")", for error messages.
    std::string describe() const;
};

template <>
struct FieldCodec<ButtonBinding> {
    static std::string type_name() { return "button binding"; }
    static nlohmann::json encode(const ButtonBinding& b);
    static bool decode(const nlohmann::json& j, ButtonBinding& out, const RefContext& context,
                       std::string& error);
};

// A copied binding calls the copy's target, looked up again at its first use.
inline void remap_refs(ButtonBinding& binding, const CloneMap& map) {
    remap_refs(binding.target, map);
    binding.state = ButtonBinding::State::Unresolved;
    binding.resolved_component = nullptr;
    binding.resolved_op = nullptr;
}

}  // namespace triform
