#pragma once
// Box, sphere and capsule colliders. Sizes are in the object's local space and scale with
// its lossy scale: a sphere by the largest axis, a capsule's radius by the larger of the two
// axes across it.
#include "platform/physics/collider.h"

namespace triform {

class BoxCollider : public Collider {
  public:
    glm::vec3 size{1.0f};

    static void reflect(TypeBuilder<BoxCollider>& t);
    bool build_shape(ColliderBody& body, const glm::vec3& scale) const override;
};

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;

    static void reflect(TypeBuilder<SphereCollider>& t);
    bool build_shape(ColliderBody& body, const glm::vec3& scale) const override;
};

enum class CapsuleAxis { X, Y, Z };

template <>
struct EnumNames<CapsuleAxis> {
    static constexpr std::pair<CapsuleAxis, const char*> values[] = {
        {CapsuleAxis::X, "X"}, {CapsuleAxis::Y, "Y"}, {CapsuleAxis::Z, "Z"}};
};

class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included
    CapsuleAxis direction = CapsuleAxis::Y;

    static void reflect(TypeBuilder<CapsuleCollider>& t);
    bool build_shape(ColliderBody& body, const glm::vec3& scale) const override;
};

}  // namespace triform
