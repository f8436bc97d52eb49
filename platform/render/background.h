#pragma once
// Clearing a camera's viewport: a solid colour or a vertical sky gradient. Either also clears
// depth inside the viewport only, so split-screen cameras do not wipe each other.
#include <glm/glm.hpp>

#include "platform/render/camera.h"
#include "platform/render/shader.h"

namespace triform::render {

struct SkyGradient {
    glm::vec4 top{0.25f, 0.45f, 0.85f, 1.0f};
    glm::vec4 horizon{0.75f, 0.85f, 0.95f, 1.0f};
};

class BackgroundPainter {
  public:
    BackgroundPainter();
    ~BackgroundPainter();
    BackgroundPainter(const BackgroundPainter&) = delete;
    BackgroundPainter& operator=(const BackgroundPainter&) = delete;

    void clear_solid(const PixelRect& viewport, const glm::vec4& color) const;
    // Gradient from `horizon` at the viewport's bottom edge to `top` at its top edge.
    void draw_sky(const PixelRect& viewport, const SkyGradient& sky) const;

  private:
    ShaderProgram program_;
    unsigned empty_vertex_array_ = 0;
};

}  // namespace triform::render
