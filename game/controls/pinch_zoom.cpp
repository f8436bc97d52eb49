/*
 * Turns the change in distance between exactly two touches into camera zoom. Each frame resolves
 * the camera first and then the touches, and compares their distance with prevdistance, which a
 * starting touch resets and each zoom step updates.
 */
#include "game/controls/pinch_zoom.h"

#include <glm/geometric.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/render/camera_component.h"

namespace triform {

void PinchZoom::reflect(TypeBuilder<PinchZoom>& t) {
    t.field("prevdistance", &PinchZoom::prevdistance)
        .field("zoomspeed", &PinchZoom::zoomspeed)
        .field("cam", &PinchZoom::cam)
        .check(&PinchZoom::check);
}

void PinchZoom::check(std::vector<std::string>& problems) const {
    if (!cam) {
        problems.push_back("cam: no object set");
    } else if (cam->get_component<Camera>() == nullptr) {
        problems.push_back("cam: object '" + cam->path() + "' has no Camera");
    }
}

void PinchZoom::on_frame() {
    SceneObject* holder = cam.get();
    Camera* camera = holder != nullptr ? holder->get_component<Camera>() : nullptr;
    if (camera == nullptr) {
        // Logged once per instance, since this branch runs every frame while the camera is
        // missing.
        if (!reported_) {
            log::error("PinchZoom on '{}': field 'cam' names no object with a Camera",
                       object().path());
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
    const float distance = glm::distance(t0.position, t1.position);
    // A new finger only sets the baseline; without this the first step would zoom by the gap left
    // over from an earlier pinch.
    if (t0.phase == TouchPhase::Began || t1.phase == TouchPhase::Began) {
        prevdistance = distance;
        return;
    }
    if (t0.phase != TouchPhase::Moved && t1.phase != TouchPhase::Moved) {
        return;
    }
    // Closing fingers give a positive change: from 300 to 280 pixels with zoomspeed 2 and a frame
    // of 0.02 s it is 20 * 2 * 0.02 = 0.8.
    const float change = (prevdistance - distance) * zoomspeed * time().delta_time();
    if (camera->orthographic) {
        camera->orthographic_size += change;
    } else {
        holder->translate({0.0f, 0.0f, change}, Space::Self);
    }
    prevdistance = distance;
}

}  // namespace triform
