/*
 * Turns the object about its own axes by rate times frame time: 90 degrees a second over 0.02 s
 * gives 1.8.
 */
#include "app/demo/spinner.h"

#include "platform/core/scene_object.h"

namespace triform {

void Spinner::on_frame() {
    object().rotate(degreesPerSecond * time().delta_time(), Space::Self);
}

}  // namespace triform
