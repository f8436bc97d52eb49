#pragma once
// Reading pixels of a frame in the drawing's own coordinates (bottom-left origin).
#include <glm/glm.hpp>

#include "platform/render/image.h"

namespace triform::render::testing {

inline glm::vec3 color_at(const Image& frame, int x, int y) {
    glm::u8vec4 pixel = frame.pixel(x, frame.size.y - 1 - y);
    return glm::vec3(pixel) / 255.0f;
}

inline float brightness(const glm::vec3& color) {
    return (color.r + color.g + color.b) / 3.0f;
}

inline bool near_color(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
    return glm::all(glm::lessThanEqual(glm::abs(actual - expected), glm::vec3(tolerance)));
}

}  // namespace triform::render::testing
