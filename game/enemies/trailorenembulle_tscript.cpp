/*
 * Hides a bullet when its trigger meets an object tagged as the player, by disabling the bullet's
 * mesh and trail renderers. The object itself is not destroyed here, and nothing here turns the
 * renderers back on.
 */
#include "game/enemies/trailorenembulle_tscript.h"

#include "game/common/names.h"
#include "platform/core/scene_object.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/trail_renderer.h"

namespace triform {

void trailorenembulleTsCRIPT::reflect(TypeBuilder<trailorenembulleTsCRIPT>& t) {
    (void)t;  // no fields
}

void trailorenembulleTsCRIPT::on_trigger_begin(const CollisionInfo& collision) {
    const SceneObject* other = collision.other.get();
    if (other == nullptr || !other->compare_tag(tags::kPlayer)) {
        return;
    }
    if (auto* mesh = object().get_component<MeshRenderer>()) {
        mesh->set_enabled(false);
    }
    // The trail is a separate renderer, so hiding the mesh alone would leave the streak visible.
    if (auto* trail = object().get_component<TrailRenderer>()) {
        trail->set_enabled(false);
    }
}

}  // namespace triform
