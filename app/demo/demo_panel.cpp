/*
 * Clicks and touches take separate paths: ButtonClicked is registered as an op in reflect, while
 * on_frame polls the Input service's touch list. They share no state. touch_starts_ carries a
 * finger's start position from the frame it began to the frame it ended.
 */
#include "app/demo/demo_panel.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/ui/text.h"

namespace triform {

void DemoPanel::ButtonClicked() {
    ++clicks;
    log::info("Demo button clicked ({} so far)", clicks);
    // The count is already raised and logged, so a missing label, or one without a Text, only
    // skips the display.
    if (SceneObject* label = counter_label.get()) {
        if (Text* text = label->get_component<Text>()) {
            text->text = "Clicks: " + std::to_string(clicks);
        }
    }
}

void DemoPanel::on_frame() {
    const Input* input = engine().service<Input>();
    if (input == nullptr) {
        return;
    }
    for (const Touch& touch : input->touches()) {
        if (touch.phase == TouchPhase::Began) {
            touch_starts_[touch.finger_id] = touch.position;
            log::info("touch {} began at ({:.0f}, {:.0f})", touch.finger_id, touch.position.x,
                      touch.position.y);
        } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            // A finger with no recorded start counts as starting where it ended and reports a move
            // of (0, 0). From (10, 20) to (15, 18) the move is (5, -2).
            const glm::vec2 start = touch_starts_.count(touch.finger_id) != 0
                                        ? touch_starts_[touch.finger_id]
                                        : touch.position;
            touch_starts_.erase(touch.finger_id);
            log::info("touch {} {} at ({:.0f}, {:.0f}), moved ({:.0f}, {:.0f})", touch.finger_id,
                      touch.phase == TouchPhase::Ended ? "ended" : "cancelled", touch.position.x,
                      touch.position.y, touch.position.x - start.x, touch.position.y - start.y);
        }
    }
}

}  // namespace triform
