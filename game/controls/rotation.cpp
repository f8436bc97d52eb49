/*
 * Adds a frame-time share of a constant turn each frame: a RotateAmount of (0, 2, 0) at the
 * default forwardSpeed of 25 gives 50 degrees per second.
 */
#include "game/controls/rotation.h"

#include "platform/core/scene_object.h"

namespace triform {

void Rotation::reflect(TypeBuilder<Rotation>& t) {
    t.field("RotateAmount", &Rotation::RotateAmount).field("forwardSpeed", &Rotation::forwardSpeed);
}

void Rotation::on_frame() {
    object().rotate(RotateAmount * forwardSpeed * time().delta_time(), Space::Self);
}

}  // namespace triform
