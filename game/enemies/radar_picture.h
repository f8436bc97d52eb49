#pragma once
// A picture the radar draws, with its size in pixels: scenes write
// {"picture": "ui/radar_enemy.png", "size": [32, 32]}; null is no picture.
#include <glm/vec2.hpp>
#include <string>

#include "platform/core/field_codec.h"

namespace triform {

struct RadarPicture {
    std::string picture;  // path relative to content/
    glm::vec2 size{0.0f};

    bool empty() const { return picture.empty(); }
};

template <>
struct FieldCodec<RadarPicture> {
    static std::string type_name() { return "radar picture"; }
    static nlohmann::json encode(const RadarPicture& p) {
        return {{"picture", p.picture}, {"size", {p.size.x, p.size.y}}};
    }
    static bool decode(const nlohmann::json& j, RadarPicture& out, const RefContext& context,
                       std::string& error);
};

}  // namespace triform
