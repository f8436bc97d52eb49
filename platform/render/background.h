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

// A sky around the camera: `top` overhead, `horizon` all round the horizon, `ground` below it,
// and a glow of `sun_color` towards the sun (where its light comes from).
struct SkyDome {
    glm::vec3 top{0.22f, 0.45f, 0.82f};
    glm::vec3 horizon{0.78f, 0.86f, 0.93f};
    glm::vec3 ground{0.52f, 0.56f, 0.58f};
    glm::vec3 sun_direction = glm::normalize(glm::vec3(-0.4f, -1.0f, -0.6f));  // as it travels
    glm::vec3 sun_color{1.0f, 0.93f, 0.78f};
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
    // The dome as the camera `view` sees it: the horizon stays level as the camera pitches.
    // Drawn after the opaque world, into the pixels it left at the far plane, so the pixels
    // the world covers are not shaded twice; the viewport is cleared (clear_solid) before the
    // world, to the horizon's colour, which stays if the dome cannot be drawn.
    void draw_sky_behind(const CameraView& view, const SkyDome& sky) const;

  private:
    ShaderProgram program_;
    ShaderProgram dome_program_;
    unsigned empty_vertex_array_ = 0;
};

}  // namespace triform::render
