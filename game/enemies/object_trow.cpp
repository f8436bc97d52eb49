#include "game/enemies/object_trow.h"

#include "game/common/names.h"
#include "game/enemies/explosion_push.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/rigid_body.h"

namespace triform {

void ObjectTrow::reflect(TypeBuilder<ObjectTrow>& t) {
    t.field("me", &ObjectTrow::me);
}

void ObjectTrow::on_collision_begin(const CollisionInfo& collision) {
    const SceneObject* other = collision.other.get();
    if (other == nullptr || !other->compare_tag(tags::kPlayer)) {
        return;
    }
    // Each bump waits on its own; the first to end stops the shove.
    start_routine("Wait", wait());
    log::info("{}waaaaaaaa", other->name());
    me = true;
}

void ObjectTrow::on_frame() {
    if (!me) {
        return;
    }
    // The centre is the forward direction taken as a point: within a unit of the world
    // origin wherever the prop stands.
    explosion_push::push_around(scene(), object().position(), kReach,
                                {.strength = kStrength,
                                 .centre = object().forward(),
                                 .radius = kRadius,
                                 .upwards = kUpwards});
}

Routine ObjectTrow::wait() {
    co_await wait_seconds(kShoveSeconds);
    me = false;
    if (auto* body = object().get_component<RigidBody>()) {
        body->use_gravity = true;
    }
}

}  // namespace triform
