#pragma once
// World-space lines with a width (laser beams, aim lines, debug lines) and trails, drawn as
// camera-facing, unlit, alpha-blended ribbons that are hidden behind nearer geometry.
#include <glm/glm.hpp>

#include <span>

#include "platform/render/camera.h"
#include "platform/render/ribbon.h"
#include "platform/render/shader.h"
#include "platform/render/trail.h"

namespace triform::render {

class LinePainter {
  public:
    LinePainter();
    ~LinePainter();
    LinePainter(const LinePainter&) = delete;
    LinePainter& operator=(const LinePainter&) = delete;
    bool ready() const { return program_.valid(); }

    void draw_polyline(std::span<const glm::vec3> points, float width, const glm::vec4& color,
                       const CameraView& camera);
    void draw_ribbon(std::span<const RibbonPoint> points, const CameraView& camera);
    void draw_trail(const Trail& trail, double now, float width, const glm::vec4& color,
                    const CameraView& camera);

  private:
    ShaderProgram program_;
    unsigned vertex_array_ = 0;
    unsigned vertex_buffer_ = 0;
    std::size_t buffer_capacity_ = 0;  // bytes
};

}  // namespace triform::render
