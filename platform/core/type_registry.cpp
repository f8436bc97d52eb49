/*
 * Holds the component types' descriptions and finds them by name or C++ type. An entry from add()
 * is still incomplete: register_type sets its call mask, and TypeBuilder fills in fields and
 * operations through the reference. Lookups give null when nothing matches.
 */
#include "platform/core/type_registry.h"

#include "platform/core/component.h"

namespace triform {

const FieldInfo* TypeInfo::find_field(std::string_view field_name) const {
    for (const FieldInfo& f : fields) {
        if (f.name == field_name) {
            return &f;
        }
    }
    return nullptr;
}

// TypeBuilder::op appends without replacing, so of two operations with one name the earlier wins.
const OpInfo* TypeInfo::find_op(std::string_view op_name) const {
    for (const OpInfo& o : ops) {
        if (o.name == op_name) {
            return &o;
        }
    }
    return nullptr;
}

TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::add(std::string name, std::type_index type,
                            std::function<std::unique_ptr<Component>()> create) {
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = type;
    info->create = std::move(create);
    TypeInfo& added = *info;
    types_.push_back(std::move(info));
    // The parameter was moved from, so the key comes from the entry. Both maps point at heap
    // entries owned by types_, which stay put when that vector grows.
    by_name_[added.name] = &added;
    by_type_[type] = &added;
    return added;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = by_name_.find(std::string(name));
    return it == by_name_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = by_type_.find(type);
    return it == by_type_.end() ? nullptr : it->second;
}

void TypeRegistry::reset_class_wide_fields(Reset which) const {
    for (const auto& type : types_) {
        for (const FieldInfo& field : type->fields) {
            // A field registered as OutlivesScene is skipped on SceneChange but reset on
            // Everything.
            if (field.is_static && field.reset &&
                (which == Reset::Everything || !field.outlives_scene)) {
                field.reset();
            }
        }
    }
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    out.reserve(types_.size());
    for (const auto& t : types_) {
        out.push_back(t.get());
    }
    return out;
}

}  // namespace triform
