#pragma once
// A polyline with a width (laser beams, aim lines), drawn unlit and facing the camera.
// Game code sets `points` each frame as it needs.
#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_codec.h"
#include "platform/core/type_builder.h"

namespace triform {

class LineRenderer : public Component {
  public:
    static void reflect(TypeBuilder<LineRenderer>& t);

    std::vector<glm::vec3> points;
    float width = 0.1f;  // world units
    Color color;
    // False: the points are in the object's own space and move with it.
    bool use_world_space = true;

    // The points in world space.
    std::vector<glm::vec3> world_points() const;
};

}  // namespace triform
