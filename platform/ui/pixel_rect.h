#pragma once
// A rectangle on the screen in pixels, origin at the bottom-left corner.
#include <glm/vec2.hpp>

namespace triform {

struct PixelRect {
    glm::vec2 min{0.0f};   // bottom-left corner
    glm::vec2 size{0.0f};  // width and height

    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    // Edges are inside, so a touch on the border of a button still presses it.
    bool contains(glm::vec2 point) const {
        return point.x >= min.x && point.y >= min.y && point.x <= min.x + size.x &&
               point.y <= min.y + size.y;
    }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

}  // namespace triform
