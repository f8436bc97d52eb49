/*
 * Moves the object in its own space, scaled by frame time, so turning it redirects the motion.
 */
#include "game/enemies/forwod.h"

#include "platform/core/scene_object.h"

namespace triform {

void Forwod::reflect(TypeBuilder<Forwod>& t) {
    t.field("speed", &Forwod::speed);
}

void Forwod::on_frame() {
    object().translate({0.0f, 0.0f, speed * time().delta_time()}, Space::Self);
}

}  // namespace triform
