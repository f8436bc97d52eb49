/*
 * Decides on each trigger-stay callback whether the tagged object is seen, with an angle test
 * first and a ray cast only if that passes. A sighting goes through set_IsTriggered, so the first
 * one raises Triggered, while losing sight writes the flag directly.
 */
#include "game/enemies/ai/vision_cone_sensor.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/physics/physics_queries.h"

namespace triform {

void VisionConeSensor::reflect(TypeBuilder<VisionConeSensor>& t) {
    t.inherit<Sensor>()
        .field("fieldOfView", &VisionConeSensor::fieldOfView)
        .field("targetTag", &VisionConeSensor::targetTag)
        .field("sphereCollider", &VisionConeSensor::sphereCollider)
        .field("dirToPlayer", &VisionConeSensor::dirToPlayer)
        .field("angleToPlayer", &VisionConeSensor::angleToPlayer);
}

void VisionConeSensor::on_created() {
    sphereCollider = object().get_component<SphereCollider>();
}

SceneObject& VisionConeSensor::actor() const {
    SceneObject* parent = object().parent();
    return parent != nullptr ? *parent : object();
}

// Scales the radius by the largest axis of the world scale: radius 10 at scale (1, 2, -3) gives
// 30. The caller must have checked sphereCollider.
float VisionConeSensor::sight_range() const {
    const glm::vec3 scale = glm::abs(object().lossy_scale());
    return sphereCollider->radius * std::max({scale.x, scale.y, scale.z});
}

void VisionConeSensor::on_trigger_stay(const CollisionInfo& collision) {
    if (!sphereCollider || !collision.other || collision.other->tag() != targetTag) {
        return;
    }
    const glm::vec3 offset = collision.other->position() - object().position();
    // A zero offset has no direction to normalize, so the previous one is kept.
    if (glm::length(offset) > 0.0f) {
        dirToPlayer = glm::normalize(offset);
    }
    // Rounding can push the dot product slightly past 1, where acos returns NaN.
    const float cosine = std::clamp(glm::dot(dirToPlayer, actor().forward()), -1.0f, 1.0f);
    angleToPlayer = glm::degrees(std::acos(cosine));
    // Half the opening angle lies on each side: 110 degrees admits anything under 55.
    if (angleToPlayer < fieldOfView / 2.0f) {
        hitInfo = physics::raycast(scene(), actor().position(), dirToPlayer, sight_range(),
                                   kSightLayers, true);
        if (hitInfo && hitInfo->object && hitInfo->object->tag() == targetTag) {
            set_IsTriggered(true);
            return;
        }
    }
    // Out of the cone, blocked or nothing hit: unseen, quietly.
    isTriggered = false;
}

void VisionConeSensor::on_trigger_end(const CollisionInfo& collision) {
    if (collision.other && collision.other->tag() == targetTag) {
        isTriggered = false;
    }
}

}  // namespace triform
