/*
 * Converts a level button entry to and from JSON, leaving its two values to the codecs of their
 * own types. Decoding is strict about the keys but lets either be absent, and it changes the
 * caller's entry only when everything succeeded.
 */
#include "game/flow/levels.h"

namespace triform {

nlohmann::json FieldCodec<levels>::encode(const levels& entry) {
    return {{"locks", FieldCodec<ObjectRef>::encode(entry.locks)}, {"levelnum", entry.levelnum}};
}

bool FieldCodec<levels>::decode(const nlohmann::json& j, levels& out, const RefContext& context,
                                std::string& error) {
    if (!j.is_object()) {
        error = "expected " + type_name() + " {\"locks\", \"levelnum\"}, got " +
                codec_detail::json_kind(j);
        return false;
    }
    // A misspelt key is reported here; otherwise it would silently leave its field at the default.
    for (const auto& [key, value] : j.items()) {
        if (key != "locks" && key != "levelnum") {
            error = "unknown field '" + key + "' in " + type_name();
            return false;
        }
    }
    // An absent key keeps its default, so {"levelnum": 3} gives an entry with an empty lock
    // reference.
    levels entry;
    if (j.contains("locks") &&
        !FieldCodec<ObjectRef>::decode(j["locks"], entry.locks, context, error)) {
        error = "locks: " + error;
        return false;
    }
    if (j.contains("levelnum") &&
        !FieldCodec<int>::decode(j["levelnum"], entry.levelnum, context, error)) {
        error = "levelnum: " + error;
        return false;
    }
    out = std::move(entry);
    return true;
}

}  // namespace triform
