/*
 * Reads a radar picture from scene data, rejecting anything but null or an object with exactly the
 * two expected keys. Values are decoded into a local copy and moved out at the end, so a failure
 * leaves `out` as it was.
 */
#include "game/enemies/radar_picture.h"

namespace triform {

bool FieldCodec<RadarPicture>::decode(const nlohmann::json& j, RadarPicture& out,
                                      const RefContext& context, std::string& error) {
    if (j.is_null()) {  // no picture: nothing is drawn for it
        out = {};
        return true;
    }
    if (!j.is_object() || !j.contains("picture") || !j.contains("size")) {
        error = "expected {\"picture\": path, \"size\": [width, height]}, got " + j.dump();
        return false;
    }
    // Both required keys are known to be present here, so this catches extras such as a misspelt
    // option.
    for (const auto& [key, value] : j.items()) {
        if (key != "picture" && key != "size") {
            error = "unknown key '" + key + "' in a radar picture";
            return false;
        }
    }
    RadarPicture decoded;
    if (!FieldCodec<std::string>::decode(j["picture"], decoded.picture, context, error)) {
        error = "picture: " + error;
        return false;
    }
    if (!FieldCodec<glm::vec2>::decode(j["size"], decoded.size, context, error)) {
        error = "size: " + error;
        return false;
    }
    // Zero is refused as well: [0, 32] fails, [32, 32] passes.
    if (decoded.size.x <= 0.0f || decoded.size.y <= 0.0f || decoded.size.x > 4096.0f ||
        decoded.size.y > 4096.0f) {
        error = "size: width and height must be within 1..4096 pixels";
        return false;
    }
    out = std::move(decoded);
    return true;
}

}  // namespace triform
