#pragma once
// A static triangle mesh: `vertices` and `indices` (three per triangle, counter-clockwise
// seen from outside), or, when no vertices are given, a built-in primitive: "Plane" (10 x 10
// in x/z, facing +y), "Quad" (1 x 1 in x/y, facing -z) or "Cube" (1 x 1 x 1). A mesh collider
// never moves with a rigid body; on a moved object it follows like any kinematic collider.
#include <string>
#include <vector>

#include "platform/physics/collider.h"

namespace triform {

class MeshCollider : public Collider {
  public:
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;
    std::string primitive;

    static void reflect(TypeBuilder<MeshCollider>& t);
    bool build_shape(ColliderBody& body, const glm::vec3& scale) const override;
};

}  // namespace triform
