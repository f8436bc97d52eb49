/*
 * Moves the missile along its own z axis each frame until a collision sets stop, then swaps the
 * flight effect for the explosion. The object stays active after the impact, with only its mesh
 * and box collider switched off. Its end comes from a timer started on the first frame.
 */
#include "game/player/missle_script_water.h"

#include "platform/physics/primitive_colliders.h"
#include "platform/render/mesh_renderer.h"

namespace triform {

namespace {
constexpr double kUnderwaterLifetime = 3.0;
}  // namespace

void MissleScriptWater::reflect(TypeBuilder<MissleScriptWater>& t) {
    t.field("speed", &MissleScriptWater::speed)
        .field("explosion", &MissleScriptWater::explosion)
        .field("missleparticle", &MissleScriptWater::missleparticle)
        .field("stop", &MissleScriptWater::stop);
}

void MissleScriptWater::on_first_frame() {
    start_routine("destroy", destroy());
}

void MissleScriptWater::on_frame() {
    if (!stop) {
        object().translate({0.0f, 0.0f, speed * time().delta_time()}, Space::Self);
    }
}

void MissleScriptWater::on_collision_begin(const CollisionInfo& /*collision*/) {
    stop = true;
    if (SceneObject* flight_effect = missleparticle.get()) {
        flight_effect->set_active(false);
    }
    if (SceneObject* blast = explosion.get()) {
        blast->set_active(true);
    }
    if (auto* mesh = object().get_component<MeshRenderer>()) {
        mesh->set_enabled(false);
    }
    if (auto* body = object().get_component<BoxCollider>()) {
        body->set_enabled(false);
    }
}

// The impact does not restart this wait: a hit 2.5 s after the start leaves 0.5 s for the
// explosion.
Routine MissleScriptWater::destroy() {
    co_await wait_seconds(kUnderwaterLifetime);
    object().set_active(false);
}

}  // namespace triform
