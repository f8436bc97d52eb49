#pragma once
// The screen a user interface lays out on: its size in pixels and its safe area (the part no
// notch, camera hole, rounded corner or home indicator covers).
#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include "platform/input/input.h"
#include "platform/ui/pixel_rect.h"

namespace triform {

struct UiScreen {
    glm::ivec2 size{1280, 720};
    SafeAreaInsets insets;

    UiScreen() = default;
    // A screen without insets (a desktop window, a test).
    UiScreen(glm::ivec2 screen_size) : size(screen_size) {}  // NOLINT: implicit on purpose
    UiScreen(int width, int height) : size(width, height) {}
    UiScreen(glm::ivec2 screen_size, const SafeAreaInsets& safe)
        : size(screen_size), insets(safe) {}

    PixelRect full() const { return {glm::vec2(0.0f), glm::vec2(size)}; }
    // The full rect less the insets; never negative in size.
    PixelRect safe() const {
        PixelRect rect;
        rect.min = {insets.left, insets.bottom};
        rect.size = glm::max(
            glm::vec2(size) - glm::vec2(insets.left + insets.right, insets.bottom + insets.top),
            glm::vec2(0.0f));
        return rect;
    }
};

}  // namespace triform
