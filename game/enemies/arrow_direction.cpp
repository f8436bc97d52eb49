/*
 * Points the object at the target's current position each frame, leaving its rotation alone while
 * the target is empty.
 */
#include "game/enemies/arrow_direction.h"

#include "platform/core/scene_object.h"

namespace triform {

void ArrowDirection::reflect(TypeBuilder<ArrowDirection>& t) {
    t.field("target", &ArrowDirection::target);
}

void ArrowDirection::on_frame() {
    if (const SceneObject* aim = target.get()) {
        object().look_at(aim->position());
    }
}

}  // namespace triform
