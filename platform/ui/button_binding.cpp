/*
 * Turns a button's call into JSON and back, and names it for error messages. Decoding rejects
 * unknown keys first, then reads the required target, component and op, and last the optional arg.
 * It does not check that the component has such an operation.
 */
#include "platform/ui/button_binding.h"

namespace triform {

using nlohmann::json;

std::string ButtonBinding::describe() const {
    std::string text = component + "." + op;
    if (!arg.is_null()) {
        text += '(';
        text += arg.dump();
        text += ')';
    }
    return text;
}

json FieldCodec<ButtonBinding>::encode(const ButtonBinding& b) {
    json out = {{"target", FieldCodec<ObjectRef>::encode(b.target)},
                {"component", b.component},
                {"op", b.op}};
    // A null argument is left out, and decoding reads a missing arg back as null, so the round
    // trip holds.
    if (!b.arg.is_null()) {
        out["arg"] = b.arg;
    }
    return out;
}

bool FieldCodec<ButtonBinding>::decode(const json& j, ButtonBinding& out, const RefContext& context,
                                       std::string& error) {
    if (!j.is_object()) {
        error = "expected {\"target\": ..., \"component\": \"Type\", \"op\": \"Name\"}, got " +
                codec_detail::json_kind(j);
        return false;
    }
    for (const auto& [key, value] : j.items()) {
        if (key != "target" && key != "component" && key != "op" && key != "arg") {
            error = "unknown key '" + key + "' (expected target, component, op, arg)";
            return false;
        }
    }
    // Filled aside and moved to `out` only at the end, so a failed decode leaves `out` as it was
    // and a good one starts out Unresolved.
    ButtonBinding binding;
    if (!j.contains("target")) {
        error = "needs \"target\"";
        return false;
    }
    if (!context.resolve(j["target"], binding.target, error)) {
        error = "target: " + error;
        return false;
    }
    for (const char* key : {"component", "op"}) {
        if (!j.contains(key) || !j[key].is_string() || j[key].get<std::string>().empty()) {
            error = std::string("needs \"") + key + "\" (text)";
            return false;
        }
    }
    binding.component = j["component"].get<std::string>();
    binding.op = j["op"].get<std::string>();
    if (j.contains("arg")) {
        binding.arg = j["arg"];
    }
    out = std::move(binding);
    return true;
}

}  // namespace triform
