/*
 * Destroys objects tagged as enemy bullets when they enter this object's trigger; a contact with
 * no other object, or with a different tag, is ignored.
 */
#include "game/player/bullet_control.h"

#include "game/common/names.h"
#include "platform/core/scene.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/trail_renderer.h"

namespace triform {

void BulletControl::reflect(TypeBuilder<BulletControl>& t) {
    (void)t;  // no fields or operations
}

void BulletControl::on_trigger_begin(const CollisionInfo& collision) {
    SceneObject* bullet = collision.other.get();
    if (bullet == nullptr || !bullet->compare_tag(tags::kEnemyBullet)) {
        return;
    }
    // Each component is optional, so a bullet without a mesh or trail is still destroyed at the
    // end.
    if (auto* body = bullet->get_component<SphereCollider>()) {
        body->set_enabled(false);
    }
    if (auto* mesh = bullet->get_component<MeshRenderer>()) {
        mesh->set_enabled(false);
    }
    if (auto* trail = bullet->get_component<TrailRenderer>()) {
        trail->set_enabled(false);
    }
    scene().destroy_immediate(*bullet);
}

}  // namespace triform
