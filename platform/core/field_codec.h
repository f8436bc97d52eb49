/*
 * Converts field values to and from JSON through one struct per type, picked at compile time. Each
 * codec offers the same three static functions: type_name() for messages, encode(), and decode(),
 * which returns false with a reason in `error` when the JSON doesn't fit. Plain values are handled
 * here or by the codec_detail readers, while references to objects and templates are checked
 * against the RefContext passed in. The list codec calls its element type's codec with the same
 * context, so lists can nest and hold references. Using a type that has no codec is a compile
 * error.
 */
#pragma once
// How each field type is read from and written to JSON (scene files, runner scripts, queries).
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/json_file.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_registry.h"

namespace triform {

// The name of an object template or resource that can be spawned.
struct TemplateRef {
    std::string name;
    bool empty() const { return name.empty(); }
    friend bool operator==(const TemplateRef&, const TemplateRef&) = default;
};

// An RGBA colour, components 0..1; written as [r, g, b, a] or "#rrggbb[aa]".
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    friend bool operator==(const Color&, const Color&) = default;
};

template <typename T>
struct FieldCodec;  // specialised below for every supported field type

namespace codec_detail {
// Numbers must fit the field: floats finite (no 1e39 in a float, no 1e400 anywhere), ints
// within 32 bits; anything else is an error, never a wrapped or infinite value.
bool read_int(const nlohmann::json& value, int& out, std::string& error);
bool read_double(const nlohmann::json& value, double& out, std::string& error);
// `out` must point at `count` floats in a row; the vector codecs pass the address of x.
bool read_floats(const nlohmann::json& value, float* out, std::size_t count, std::string& error);
std::string json_kind(const nlohmann::json& value);
nlohmann::json encode_object(const ObjectRef& ref);
const TypeInfo* registered_type(std::type_index type);
}  // namespace codec_detail

template <>
struct FieldCodec<bool> {
    static std::string type_name() { return "bool"; }
    static nlohmann::json encode(bool v) { return v; }
    static bool decode(const nlohmann::json& j, bool& out, const RefContext&, std::string& error) {
        // No conversions: 0, 1 and "true" are refused.
        if (!j.is_boolean()) {
            error = "expected bool, got " + codec_detail::json_kind(j);
            return false;
        }
        out = j.get<bool>();
        return true;
    }
};

template <>
struct FieldCodec<int> {
    static std::string type_name() { return "int"; }
    static nlohmann::json encode(int v) { return v; }
    static bool decode(const nlohmann::json& j, int& out, const RefContext&, std::string& error) {
        return codec_detail::read_int(j, out, error);
    }
};

template <>
struct FieldCodec<float> {
    static std::string type_name() { return "float"; }
    static nlohmann::json encode(float v) { return v; }
    static bool decode(const nlohmann::json& j, float& out, const RefContext&, std::string& error) {
        return codec_detail::read_floats(j, &out, 1, error);
    }
};

template <>
struct FieldCodec<double> {
    // Shares its name with the float codec, so messages don't tell the two precisions apart.
    // Decoding skips the float range check, so 1e39 is fine here.
    static std::string type_name() { return "float"; }
    static nlohmann::json encode(double v) { return v; }
    static bool decode(const nlohmann::json& j, double& out, const RefContext&,
                       std::string& error) {
        return codec_detail::read_double(j, out, error);
    }
};

template <>
struct FieldCodec<std::string> {
    static std::string type_name() { return "text"; }
    static nlohmann::json encode(const std::string& v) { return v; }
    static bool decode(const nlohmann::json& j, std::string& out, const RefContext&,
                       std::string& error) {
        if (!j.is_string()) {
            error = "expected text, got " + codec_detail::json_kind(j);
            return false;
        }
        out = j.get<std::string>();
        return true;
    }
};

template <>
struct FieldCodec<glm::vec2> {
    static std::string type_name() { return "vector2"; }
    static nlohmann::json encode(const glm::vec2& v) { return {v.x, v.y}; }
    static bool decode(const nlohmann::json& j, glm::vec2& out, const RefContext&,
                       std::string& error) {
        // Fills x and y through a pointer to x, relying on glm storing the components next to each
        // other in order. The vec3 and vec4 codecs do the same.
        return codec_detail::read_floats(j, &out.x, 2, error);
    }
};

template <>
struct FieldCodec<glm::vec3> {
    static std::string type_name() { return "vector3"; }
    static nlohmann::json encode(const glm::vec3& v) { return {v.x, v.y, v.z}; }
    static bool decode(const nlohmann::json& j, glm::vec3& out, const RefContext&,
                       std::string& error) {
        return codec_detail::read_floats(j, &out.x, 3, error);
    }
};

template <>
struct FieldCodec<glm::vec4> {
    static std::string type_name() { return "vector4"; }
    static nlohmann::json encode(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }
    static bool decode(const nlohmann::json& j, glm::vec4& out, const RefContext&,
                       std::string& error) {
        return codec_detail::read_floats(j, &out.x, 4, error);
    }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<glm::quat> {
    static std::string type_name() { return "rotation"; }
    static nlohmann::json encode(const glm::quat& q);
    static bool decode(const nlohmann::json& j, glm::quat& out, const RefContext&,
                       std::string& error);
};

template <>
struct FieldCodec<Color> {
    static std::string type_name() { return "colour"; }
    // Writes four numbers whatever form the colour was read from: "#ff0000" goes back out as [1.0,
    // 0.0, 0.0, 1.0].
    static nlohmann::json encode(const Color& c) { return {c.r, c.g, c.b, c.a}; }
    static bool decode(const nlohmann::json& j, Color& out, const RefContext&, std::string& error);
};

template <>
struct FieldCodec<TemplateRef> {
    static std::string type_name() { return "template"; }
    // Null and the empty reference stand for each other in both directions.
    static nlohmann::json encode(const TemplateRef& t) {
        return t.empty() ? nlohmann::json(nullptr) : nlohmann::json(t.name);
    }
    // Needs the context: a name it doesn't know is refused, so a misspelt template shows up on
    // decoding, not when it is spawned.
    static bool decode(const nlohmann::json& j, TemplateRef& out, const RefContext& context,
                       std::string& error);
};

template <>
struct FieldCodec<ObjectRef> {
    static std::string type_name() { return "object"; }
    static nlohmann::json encode(const ObjectRef& ref) { return codec_detail::encode_object(ref); }
    static bool decode(const nlohmann::json& j, ObjectRef& out, const RefContext& context,
                       std::string& error) {
        // Which forms of JSON can name an object is up to the context; encode() writes the
        // object's path, or null for none.
        return context.resolve(j, out, error);
    }
};

// Refers to a component by the object that carries it: the JSON holds the object's path, and T
// itself picks the component on it.
template <typename T>
struct FieldCodec<Ref<T>> {
    static std::string type_name() {
        // Looked up on each call, so a type registered later still gets its own name; until then
        // it is "component".
        const TypeInfo* info = codec_detail::registered_type(typeid(T));
        return info != nullptr ? info->name : std::string("component");
    }
    static nlohmann::json encode(const Ref<T>& ref) {
        return codec_detail::encode_object(ref ? ref.object() : ObjectRef());
    }
    static bool decode(const nlohmann::json& j, Ref<T>& out, const RefContext& context,
                       std::string& error) {
        ObjectRef object;
        if (!context.resolve(j, object, error)) {
            return false;
        }
        // Resolving to no object is valid and clears the reference. An object that lacks a T is an
        // error, because the reference would otherwise end up silently empty.
        if (!object) {
            out = nullptr;
            return true;
        }
        T* component = object->template get_component<T>();
        if (component == nullptr) {
            error = "object '" + object->path() + "' has no " + type_name();
            return false;
        }
        out = component;
        return true;
    }
};

template <typename T>
struct FieldCodec<std::vector<T>> {
    // Builds up by nesting: a vector of vectors of int is "list of list of int".
    static std::string type_name() { return "list of " + FieldCodec<T>::type_name(); }
    static nlohmann::json encode(const std::vector<T>& values) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& v : values) {
            out.push_back(FieldCodec<T>::encode(v));
        }
        return out;
    }
    static bool decode(const nlohmann::json& j, std::vector<T>& out, const RefContext& context,
                       std::string& error) {
        if (!j.is_array()) {
            error = "expected " + type_name() + ", got " + codec_detail::json_kind(j);
            return false;
        }
        // Elements go into a separate vector that replaces `out` at the end, so a bad element
        // leaves the old list whole. T has to be default-constructible for this.
        std::vector<T> values(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            // Each list level puts its index in front of the message, outermost first: a text at
            // element 2 of list 0 gives "[0]: [2]: expected int, got text".
            if (!FieldCodec<T>::decode(j[i], values[i], context, error)) {
                // Built up piece by piece: GCC 12 at -O3 misreads "literal" + std::string&&
                // as an overlapping copy (-Wrestrict).
                std::string where = "[";
                where += std::to_string(i);
                where += "]: ";
                where += error;
                error = std::move(where);
                return false;
            }
        }
        out = std::move(values);
        return true;
    }
};

// Enums are written by name; a type opts in by specialising EnumNames.
template <typename E>
struct EnumNames;  // static constexpr std::pair<E, const char*> values[] = {...};

// The constraint limits this codec to enum types, and EnumNames<E> must be specialised, or the
// loops below don't compile.
template <typename E>
requires std::is_enum_v<E>
struct FieldCodec<E> {
    static std::string type_name() { return "enum"; }
    static nlohmann::json encode(E v) {
        // The first entry for a value supplies the written name; further names for the same value
        // are still accepted on reading.
        for (const auto& [value, name] : EnumNames<E>::values) {
            if (value == v) {
                return name;
            }
        }
        return static_cast<int>(v);
    }
    static bool decode(const nlohmann::json& j, E& out, const RefContext&, std::string& error) {
        std::string names;
        for (const auto& [value, name] : EnumNames<E>::values) {
            // Names must match exactly, including case. The loop also collects the names it has
            // passed, so when none matches the list is complete for the message.
            if (j.is_string() && j.get<std::string>() == name) {
                out = value;
                return true;
            }
            names += names.empty() ? name : std::string(", ") + name;
        }
        error = "expected one of " + names + ", got " + json_excerpt(j);
        return false;
    }
};

}  // namespace triform
