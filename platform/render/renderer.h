#pragma once
// Everything needed to draw a frame, made once per GL context: the painters, the picture
// cache and the UI font. Scene components hold a Renderer& and call its parts directly.
#include <memory>

#include "platform/render/background.h"
#include "platform/render/camera.h"
#include "platform/render/font.h"
#include "platform/render/line_painter.h"
#include "platform/render/mesh_painter.h"
#include "platform/render/overlay_painter.h"
#include "platform/render/texture.h"

namespace triform::render {

class Renderer {
  public:
    // Needs a current context (a RenderWindow). A missing font is logged and text is skipped.
    Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // True when every shader compiled.
    bool ready() const;
    // Sets the GL viewport to the camera's pixel rectangle.
    void begin_camera(const CameraView& camera) const;
    // Draws text with the UI font; does nothing when the font could not be loaded.
    void draw_text(std::string_view text, glm::vec2 anchor, float pixel_size,
                   const glm::vec4& color, TextAlign align = TextAlign::Left);

    TextureCache textures;
    BackgroundPainter background;
    MeshPainter meshes;
    LinePainter lines;
    OverlayPainter overlay;
    std::unique_ptr<Font> font;
};

}  // namespace triform::render
