#pragma once
// Camera-facing ribbons through a list of points: the geometry behind laser beams and trails.
// Built on the CPU as a triangle list so it stays testable and needs no geometry shaders.
#include <glm/glm.hpp>

#include <span>
#include <vector>

namespace triform::render {

struct RibbonPoint {
    glm::vec3 position;
    float width;  // world units, full width
    glm::vec4 color;
};

struct RibbonVertex {
    glm::vec3 position;
    glm::vec4 color;
};

// Two triangles per segment. Each point's edge is perpendicular to both the line and the
// direction to the camera, averaged over the neighbouring segments so joins stay closed.
// Repeated points are skipped; fewer than two distinct points give no geometry.
std::vector<RibbonVertex> build_ribbon(std::span<const RibbonPoint> points,
                                       const glm::vec3& camera_position);

}  // namespace triform::render
