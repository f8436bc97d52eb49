#pragma once
// Sees an object with targetTag inside the sphere trigger on this object when it lies within
// the cone about the forward direction of this object's parent (the actor) and nothing
// blocks the sight line. The flag clears in the first step the target is not seen.
#include <optional>
#include <string>

#include "game/enemies/ai/sensor.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/primitive_colliders.h"

namespace triform {

class VisionConeSensor : public Sensor {
  public:
    static void reflect(TypeBuilder<VisionConeSensor>& t);

    // Full opening angle, degrees.
    float fieldOfView = 110.0f;
    std::string targetTag = "Player";
    // Its radius is the sight range.
    Ref<SphereCollider> sphereCollider;

    void on_created() override;
    void on_trigger_stay(const CollisionInfo& collision) override;
    void on_trigger_end(const CollisionInfo& collision) override;

    // The last sight measurement.
    glm::vec3 dirToPlayer{0.0f};
    float angleToPlayer = 0.0f;
    std::optional<RaycastHit> hitInfo;

  private:
    // Every layer but "ignore ray casts".
    static constexpr int kSightLayers = -5;

    SceneObject& actor() const;
    float sight_range() const;
};

}  // namespace triform
