/*
 * Turns the object a little each frame, scaled by the frame time so that the rate does not depend
 * on the frame rate.
 */
#include "game/controls/particlerotate.h"

#include "platform/core/scene_object.h"

namespace triform {

void particlerotate::reflect(TypeBuilder<particlerotate>& t) {
    t.field("speed", &particlerotate::speed);
}

void particlerotate::on_frame() {
    object().rotate(speed * time().delta_time(), Space::Self);
}

}  // namespace triform
