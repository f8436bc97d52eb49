#include "game/player/bullet_flight.h"

#include "platform/core/scene.h"
#include "platform/physics/physics_queries.h"

namespace triform {

void BulletFlight::reflect(TypeBuilder<BulletFlight>& t) {
    t.field("speed", &BulletFlight::speed);
}

void BulletFlight::on_enabled() {
    spent_ = false;
}

void BulletFlight::on_physics_step() {
    SceneObject& bullet = object();
    if (spent_) {
        // Whatever it struck has had its say in the last step; a bullet stuck in a wall goes.
        bullet.set_active(false);
        return;
    }
    const float step = speed * time().delta_time();
    if (!(step > 0.0f)) {
        return;
    }
    const glm::vec3 origin = bullet.position();
    const glm::vec3 direction = bullet.forward();
    // Invisible volumes (water, sensors, absorbers) do not stop a bullet; it flies through and
    // they see it pass by their own trigger notices.
    const auto hit = physics::raycast(scene(), origin, direction, step, kDefaultRaycastLayers,
                                      /*ignore_triggers=*/true);
    const bool struck_other = hit && hit->object.get() != nullptr && hit->object.get() != &bullet &&
                              !hit->object->is_descendant_of(bullet);
    if (struck_other) {
        // Resting on the hit point the bullet's body overlaps the target, which the physics
        // reports as a collision with it after this step.
        bullet.set_position(hit->point);
        spent_ = true;
        return;
    }
    bullet.set_position(origin + direction * step);
}

}  // namespace triform
