/*
 * Turns a two-finger pinch into zoom on the camera named by cam. Each frame with exactly two
 * touches compares their distance now with their distance one delta ago, and adds the scaled
 * change to the orthographic size or the field of view. With one finger, or three, nothing
 * changes.
 */
#include "game/controls/gesture.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"

namespace triform {

void Gesture::reflect(TypeBuilder<Gesture>& t) {
    t.field("perspectvzoomspeed", &Gesture::perspectvzoomspeed)
        .field("orthozoomspeed", &Gesture::orthozoomspeed)
        .field("cam", &Gesture::cam)
        .check(&Gesture::check);
}

void Gesture::check(std::vector<std::string>& problems) const {
    if (!cam) {
        problems.push_back("cam: no camera set");
    }
}

void Gesture::on_frame() {
    Camera* camera = cam.get();
    if (camera == nullptr) {
        if (!reported_) {
            log::error("Gesture on '{}': field 'cam' names no camera", object().path());
            reported_ = true;
        }
        return;
    }
    const Input* input = engine().service<Input>();
    if (input == nullptr || input->touch_count() != 2) {
        return;
    }
    const Touch& t0 = input->touch(0);
    const Touch& t1 = input->touch(1);
    // Subtracting each delta gives where that finger was. Fingers 100 pixels apart that close to
    // 80 give a change of 20, so at speed 0.5 a field of view of 60 becomes 70.
    const float previous = glm::distance(t0.position - t0.delta, t1.position - t1.delta);
    const float current = glm::distance(t0.position, t1.position);
    const float change = previous - current;  // positive when the fingers close
    if (camera->orthographic) {
        camera->orthographic_size =
            std::max(camera->orthographic_size + change * orthozoomspeed, kMinSize);
    } else {
        camera->field_of_view = std::clamp(camera->field_of_view + change * perspectvzoomspeed,
                                           kMinFieldOfView, kMaxFieldOfView);
    }
}

}  // namespace triform
