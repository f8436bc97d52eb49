/*
 * Builds the painters in an order that lets them share textures, and forwards text to the overlay
 * when there is a font.
 */
#include "platform/render/renderer.h"

#include "platform/render/gl_functions.h"

namespace triform::render {

// Members are built in the order the header declares them, so textures must stay above overlay,
// which keeps a reference to its white texture.
Renderer::Renderer() : overlay(textures.white()), font(Font::load(default_font_path())) {}

bool Renderer::ready() const {
    return meshes.ready() && lines.ready() && overlay.ready();
}

void Renderer::begin_camera(const CameraView& camera) const {
    gl::Viewport(camera.viewport.origin.x, camera.viewport.origin.y, camera.viewport.size.x,
                 camera.viewport.size.y);
}

void Renderer::draw_text(std::string_view text, glm::vec2 anchor, float pixel_size,
                         const glm::vec4& color, TextAlign align) {
    if (font) {
        overlay.draw_text(*font, text, anchor, pixel_size, color, align);
    }
}

}  // namespace triform::render
