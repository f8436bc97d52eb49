/*
 * Turns a two-finger gesture into a change of the camera's orthographic size. With exactly two
 * touches down, each frame rebuilds where both fingers were a frame ago, compares the old and new
 * spacing to choose the direction, and takes the amount from their relative motion. The result
 * goes straight into the camera, which holds the zoom level; the reflected touch fields are
 * recomputed on each such frame and carry nothing over.
 */
#include "game/controls/zoom_in_zoom_out.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"

namespace triform {

void ZoomInZoomOut::reflect(TypeBuilder<ZoomInZoomOut>& t) {
    t.field("mainCamera", &ZoomInZoomOut::mainCamera)
        .field("touchesPrevPosDifference", &ZoomInZoomOut::touchesPrevPosDifference)
        .field("touchesCurPosDifference", &ZoomInZoomOut::touchesCurPosDifference)
        .field("zoomModifier", &ZoomInZoomOut::zoomModifier)
        .field("firstTouchPrevPos", &ZoomInZoomOut::firstTouchPrevPos)
        .field("secondTouchPrevPos", &ZoomInZoomOut::secondTouchPrevPos)
        .field("zoomModifierSpeed", &ZoomInZoomOut::zoomModifierSpeed)
        .check(&ZoomInZoomOut::check);
}

void ZoomInZoomOut::check(std::vector<std::string>& problems) const {
    if (!mainCamera) {
        problems.push_back("mainCamera: no camera set");
    }
}

void ZoomInZoomOut::on_frame() {
    Camera* camera = mainCamera.get();
    if (camera == nullptr) {
        // Without a camera the error is logged once per component, not on each frame.
        if (!reported_) {
            log::error("ZoomInZoomOut on '{}': field 'mainCamera' names no camera",
                       object().path());
            reported_ = true;
        }
        return;
    }
    const Input* input = engine().service<Input>();
    if (input != nullptr && input->touch_count() == 2) {
        const Touch& t0 = input->touch(0);
        const Touch& t1 = input->touch(1);
        firstTouchPrevPos = t0.position - t0.delta;
        secondTouchPrevPos = t1.position - t1.delta;
        touchesPrevPosDifference = glm::distance(firstTouchPrevPos, secondTouchPrevPos);
        touchesCurPosDifference = glm::distance(t0.position, t1.position);
        // The amount comes from relative motion, the sign from the spacing below. Fingers at x =
        // 100 and 200 with deltas +10 and -10 were at 90 and 210: the spacing fell from 120 to
        // 100, and 20 * 0.1 adds 2 to the size. Equal spacings change nothing.
        zoomModifier = glm::length(t0.delta - t1.delta) * zoomModifierSpeed;
        if (touchesPrevPosDifference > touchesCurPosDifference) {
            camera->orthographic_size += zoomModifier;
        } else if (touchesPrevPosDifference < touchesCurPosDifference) {
            camera->orthographic_size -= zoomModifier;
        }
    }
    camera->orthographic_size = std::clamp(camera->orthographic_size, kMinSize, kMaxSize);
}

}  // namespace triform
