#pragma once
// Lists inside animation data report the failing item as "[i].field" so a nested error reads
// like a path: "clips: [2].tracks[0].keys[1].time: expected float, got text".
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/field_codec.h"

namespace triform::anim_codec {

std::string describe(const nlohmann::json& value);

// Decodes a list with a per-item decoder; `where` names the list for nested errors ("tracks").
template <typename T, typename DecodeItem>
bool decode_list(const nlohmann::json& j, std::vector<T>& out, const std::string& where,
                 std::string& error, DecodeItem&& decode_item) {
    if (!j.is_array()) {
        error = where + ": expected a list, got " + describe(j);
        return false;
    }
    std::vector<T> values(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        std::string item_error;
        if (!decode_item(j[i], values[i], item_error)) {
            // Whole-item errors start with "expected"; others start with a field name.
            const bool whole_item = item_error.rfind("expected", 0) == 0;
            error = where + "[" + std::to_string(i) + "]" + (whole_item ? ": " : ".") + item_error;
            return false;
        }
    }
    out = std::move(values);
    return true;
}

// Reads an optional member; a present member of the wrong type is an error naming it.
template <typename T>
bool read_member(const nlohmann::json& object, const char* key, T& out, bool required,
                 std::string& error) {
    const auto it = object.find(key);
    if (it == object.end()) {
        if (required) {
            error = std::string(key) + ": missing, expected " + FieldCodec<T>::type_name();
            return false;
        }
        return true;
    }
    struct NoRefs : RefContext {
        bool resolve(const nlohmann::json&, ObjectRef&, std::string& e) const override {
            e = "references are not allowed here";
            return false;
        }
        bool template_exists(std::string_view) const override { return false; }
    } no_refs;
    std::string inner;
    if (!FieldCodec<T>::decode(*it, out, no_refs, inner)) {
        error = std::string(key) + ": " + inner;
        return false;
    }
    return true;
}

// Rejects keys the format does not know, so a typo ("lenght") is not silently ignored.
bool only_known_keys(const nlohmann::json& object, std::initializer_list<const char*> keys,
                     std::string& error);

// The shared list codec for animation data types: items report "[i].field: ...".
template <typename T>
struct IndexedListCodec {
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
        return decode_list(j, out, "", error,
                           [&](const nlohmann::json& item, T& value, std::string& e) {
                               return FieldCodec<T>::decode(item, value, context, e);
                           });
    }
};

}  // namespace triform::anim_codec
