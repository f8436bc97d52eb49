#pragma once
// One button of the level selection: the lock drawn over it and the level it opens. Written
// in scene data as {"locks": {"ref": ...}, "levelnum": 3}.
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/clone_map.h"
#include "platform/core/field_codec.h"
#include "platform/core/object_ref.h"

namespace triform {

struct levels {
    ObjectRef locks;   // the lock overlay over the button
    int levelnum = 0;  // open once the stored "Level" reaches it
};

template <>
struct FieldCodec<levels> {
    static std::string type_name() { return "level entry"; }
    static nlohmann::json encode(const levels& entry);
    static bool decode(const nlohmann::json& j, levels& out, const RefContext& context,
                       std::string& error);
};

inline void remap_refs(levels& entry, const CloneMap& map) {
    remap_refs(entry.locks, map);
}

}  // namespace triform
