#pragma once
// What the live editor shows and edits, without any drawing: the running scene's objects,
// each component's registered fields and every type's class-wide fields, read and written
// through the type registry exactly as scene files and runner scripts write them, so an edit
// obeys the same types and limits and is refused with the same messages.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace triform {

class Component;
class Engine;
struct FieldInfo;
struct TypeInfo;

class LiveEditor {
  public:
    explicit LiveEditor(Engine& engine) : engine_(engine) {}

    // A component's registered instance fields (class-wide ones are listed by type).
    static std::vector<const FieldInfo*> instance_fields(const Component& component);
    // Every registered type with class-wide fields, by name.
    static std::vector<const TypeInfo*> types_with_class_wide_fields();
    static std::vector<const FieldInfo*> class_wide_fields(const TypeInfo& type);

    // The value as the edit box shows it: JSON, objects by path.
    static std::string text_of(const nlohmann::json& value);
    // What the user typed, as JSON: a JSON value, or else the text itself (a bare word is
    // text, so names need no quotes).
    static nlohmann::json value_of(std::string_view text);

    // Writes `value` into the component's field; false with `error` naming the object, the
    // component and the field and saying what is wrong. The component keeps its value then.
    bool write_field(Component& component, std::string_view field, const nlohmann::json& value,
                     std::string& error) const;
    bool write_class_wide(const TypeInfo& type, std::string_view field, const nlohmann::json& value,
                          std::string& error) const;

  private:
    Engine& engine_;
};

}  // namespace triform
