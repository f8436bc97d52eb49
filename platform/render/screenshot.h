#pragma once
// Reading back what was drawn: the current frame as an Image, or straight to a PNG file.
#include <filesystem>

#include "platform/render/image.h"

namespace triform::render {

class RenderWindow;

// Reads the window's target (window or offscreen framebuffer), top row first, opaque.
// Call before present(): a window's back buffer is undefined after the swap.
Image read_pixels(const RenderWindow& window);

// Reads the frame and writes it as PNG; returns false (logged, naming the path) on failure.
bool save_screenshot(const RenderWindow& window, const std::filesystem::path& path);

}  // namespace triform::render
