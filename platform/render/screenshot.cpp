#include "platform/render/screenshot.h"

#include "platform/render/gl_context.h"
#include "platform/render/gl_functions.h"

namespace triform::render {

Image read_pixels(const RenderWindow& window) {
    window.bind_target();
    Image image;
    image.size = window.framebuffer_size();
    image.rgba.resize(static_cast<std::size_t>(image.size.x) * image.size.y * 4);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, image.size.x, image.size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    flip_rows(image);  // GL returns the bottom row first
    // Blending leaves partial alpha behind; a screenshot is what the player saw, so opaque.
    for (std::size_t at = 3; at < image.rgba.size(); at += 4) {
        image.rgba[at] = 255;
    }
    return image;
}

bool save_screenshot(const RenderWindow& window, const std::filesystem::path& path) {
    return write_png(read_pixels(window), path);
}

}  // namespace triform::render
