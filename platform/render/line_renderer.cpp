/*
 * Registers the line's fields under their serialised names and gives its points in world space,
 * copied as they are or passed one by one through the owning object's transform.
 */
#include "platform/render/line_renderer.h"

#include "platform/core/scene_object.h"

namespace triform {

void LineRenderer::reflect(TypeBuilder<LineRenderer>& t) {
    t.field("points", &LineRenderer::points)
        .field("width", &LineRenderer::width)
        .field("color", &LineRenderer::color)
        .field("useWorldSpace", &LineRenderer::use_world_space);
}

std::vector<glm::vec3> LineRenderer::world_points() const {
    if (use_world_space) {
        return points;
    }
    std::vector<glm::vec3> out;
    out.reserve(points.size());
    for (const glm::vec3& p : points) {
        out.push_back(object().transform_point(p));
    }
    return out;
}

}  // namespace triform
