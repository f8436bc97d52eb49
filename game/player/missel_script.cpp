#include "game/player/missel_script.h"

#include "game/common/names.h"
#include "platform/render/mesh_renderer.h"

namespace triform {

namespace {
constexpr double kExplosionSeconds = 3.3;
}  // namespace

void MisselScript::reflect(TypeBuilder<MisselScript>& t) {
    t.field("speed", &MisselScript::speed)
        .field("explosion", &MisselScript::explosion)
        .field("missleparticle", &MisselScript::missleparticle)
        .field("stop", &MisselScript::stop);
}

void MisselScript::on_frame() {
    if (!stop) {
        object().translate({0.0f, 0.0f, speed * time().delta_time()}, Space::Self);
    }
}

void MisselScript::on_collision_begin(const CollisionInfo& collision) {
    stop = true;
    if (SceneObject* flight_effect = missleparticle.get()) {
        flight_effect->set_active(false);
    }
    // An enemy takes the missile out itself and shows its own explosion.
    SceneObject* other = collision.other.get();
    if (other != nullptr && other->compare_tag(tags::kEnemy)) {
        return;
    }
    if (SceneObject* blast = explosion.get()) {
        blast->set_active(true);
    }
    // One explosion per missile, however many bodies it touches; a missile already taken
    // out of play has nothing left to run it.
    if (object().active_in_hierarchy() && !is_routine_running("disable")) {
        start_routine("disable", disable());
    }
}

Routine MisselScript::disable() {
    if (auto* mesh = object().get_component<MeshRenderer>()) {
        mesh->set_enabled(false);
    }
    co_await wait_seconds(kExplosionSeconds);
    if (SceneObject* blast = explosion.get()) {
        blast->set_active(false);
    }
    object().set_active(false);
}

}  // namespace triform
