/*
 * Lists and changes the reflected fields of live components, with values passed as JSON. Fields
 * are split by is_static: instance fields are written through a component, class-wide ones through
 * their type alone. Both write methods find the field by name, build a PathContext on the engine
 * and leave the conversion to the field's own write, returning false with a message that says
 * where it failed.
 */
#include "app/live_editor.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_registry.h"
#include "platform/runner/path_context.h"

namespace triform {

// The pointers lead into the type's own field list, so they are good only while that list stays
// unchanged. A component without type info gives an empty result.
std::vector<const FieldInfo*> LiveEditor::instance_fields(const Component& component) {
    std::vector<const FieldInfo*> out;
    if (const TypeInfo* type = component.type_info()) {
        for (const FieldInfo& field : type->fields) {
            if (!field.is_static) {
                out.push_back(&field);
            }
        }
    }
    return out;
}

std::vector<const TypeInfo*> LiveEditor::types_with_class_wide_fields() {
    std::vector<const TypeInfo*> out;
    for (const TypeInfo* type : TypeRegistry::instance().all()) {
        if (!class_wide_fields(*type).empty()) {
            out.push_back(type);
        }
    }
    // Sorting by name keeps the order independent of the registry's.
    std::sort(out.begin(), out.end(),
              [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; });
    return out;
}

std::vector<const FieldInfo*> LiveEditor::class_wide_fields(const TypeInfo& type) {
    std::vector<const FieldInfo*> out;
    for (const FieldInfo& field : type.fields) {
        if (field.is_static) {
            out.push_back(&field);
        }
    }
    return out;
}

// Strings come out quoted and escaped, so value_of reads them back as strings.
std::string LiveEditor::text_of(const nlohmann::json& value) {
    return value.dump();
}

// Text that is not valid JSON becomes a plain string: 12 gives a number, Hello the string "Hello".
// The false argument makes parse return a discarded value where it would otherwise throw.
nlohmann::json LiveEditor::value_of(std::string_view text) {
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        return std::string(text);
    }
    return parsed;
}

bool LiveEditor::write_field(Component& component, std::string_view field_name,
                             const nlohmann::json& value, std::string& error) const {
    const std::string where = component.object().path() + ": " +
                              std::string(component.type_name()) + "." + std::string(field_name);
    const TypeInfo* type = component.type_info();
    const FieldInfo* field = type != nullptr ? type->find_field(field_name) : nullptr;
    // A class-wide field is refused here even when the name matches, so one component's edit
    // cannot change it for all.
    if (field == nullptr || field->is_static) {
        error = where + ": no such field";
        return false;
    }
    const PathContext context(engine_);
    std::string message;
    if (!field->write(&component, value, context, message)) {
        error = where + ": " + message;
        return false;
    }
    return true;
}

bool LiveEditor::write_class_wide(const TypeInfo& type, std::string_view field_name,
                                  const nlohmann::json& value, std::string& error) const {
    const std::string where = type.name + "." + std::string(field_name) + " (class-wide)";
    const FieldInfo* field = type.find_field(field_name);
    if (field == nullptr || !field->is_static) {
        error = where + ": no such field";
        return false;
    }
    const PathContext context(engine_);
    std::string message;
    // No object owns a class-wide field, hence the null; the is_static test above keeps instance
    // fields from getting here.
    if (!field->write(nullptr, value, context, message)) {
        error = where + ": " + message;
        return false;
    }
    return true;
}

}  // namespace triform
