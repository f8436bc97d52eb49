#pragma once
// Reflection for component types: the name a scene file uses, a factory, the fields that
// scenes set and the runner reads, and the public operations that buttons, delayed calls
// and the runner call by name. Each component type describes itself in a static
// `reflect(TypeBuilder<T>&)` and is added by its module's register function.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/object_ref.h"

namespace triform {

class Component;
class CloneMap;

// Turns the references found in field values into objects: {"ref": "id"} in scene files,
// an object path in runner scripts. Also knows which templates exist.
class RefContext {
  public:
    virtual ~RefContext() = default;
    // Returns false and sets `error` when the value names no object. A JSON null is "no object".
    virtual bool resolve(const nlohmann::json& value, ObjectRef& out, std::string& error) const = 0;
    virtual bool template_exists(std::string_view name) const = 0;
};

struct FieldInfo {
    std::string name;
    std::string type;  // as shown in errors: "float", "object", "Image", "list of object"
    bool is_static = false;
    // Class-wide fields: kept when another scene loads (the registration says so); the
    // others go back to their declared defaults then.
    bool outlives_scene = false;
    // Class-wide fields: puts the value back to its declared default (the value it had when
    // the type was registered).
    std::function<void()> reset;
    bool read_only = false;  // a registered property with no setter: read by queries only
    std::function<nlohmann::json(const Component*)> read;
    // Returns false with `error` set when the value has the wrong type or names nothing.
    std::function<bool(Component*, const nlohmann::json&, const RefContext&, std::string& error)>
        write;
    // Instance fields and properties with a setter: sets `to`'s value to `from`'s, already
    // decoded, with references into a copied subtree moved to the copy (spawning from a
    // prototype). Unset for class-wide and read-only fields.
    std::function<void(Component* to, const Component* from, const CloneMap&)> copy;
};

struct OpInfo {
    std::string name;
    std::string argument_type;  // empty: takes no argument
    std::function<void(Component&, const nlohmann::json& argument)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    unsigned calls = 7;  // Component::CallMask of the frame calls the type overrides
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    // Scene data the fields' types cannot catch alone (lists that must match, a path with no
    // nodes): appends one message per problem, each starting with the field's name. Run by
    // `triform check` on every component of every scene and template; unset for most types.
    std::function<void(const Component&, std::vector<std::string>& problems)> check;

    const FieldInfo* find_field(std::string_view field_name) const;
    const OpInfo* find_op(std::string_view op_name) const;
};

class TypeRegistry {
  public:
    static TypeRegistry& instance();

    TypeInfo& add(std::string name, std::type_index type,
                  std::function<std::unique_ptr<Component>()> create);
    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    std::vector<const TypeInfo*> all() const;

    // Puts the class-wide fields back to their declared defaults: at a scene change those
    // that do not outlive a scene, at a test's set-up every one (a fresh process's state).
    enum class Reset { SceneChange, Everything };
    void reset_class_wide_fields(Reset which) const;

  private:
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> by_name_;
    std::unordered_map<std::type_index, TypeInfo*> by_type_;
};

}  // namespace triform
