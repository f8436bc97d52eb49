/*
 * Sorts the joysticks of one object into mouse and touch kinds by their class, then enables the
 * kind that fits the platform. Without an Input service the platform counts as no desktop, so
 * touch is preferred.
 */
#include "game/controls/acting_stick.h"

#include <algorithm>
#include <vector>

#include "game/controls/mouse_joystick.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"

namespace triform::acting_stick {

bool mouse_twins_act(const Engine& engine) {
    const Input* input = engine.service<Input>();
    return input != nullptr && input->platform() == RuntimePlatform::Desktop;
}

void set_enabled(SceneObject& stick, bool enabled) {
    std::vector<TouchJoystick*> joysticks;
    stick.get_components(joysticks);
    auto is_mouse = [](const TouchJoystick* j) {
        return dynamic_cast<const MouseJoystick*>(j) != nullptr;
    };
    const bool has_mouse = std::any_of(joysticks.begin(), joysticks.end(), is_mouse);
    const bool has_touch = !std::all_of(joysticks.begin(), joysticks.end(), is_mouse);
    const bool mouse_here = mouse_twins_act(stick.scene().engine());
    for (TouchJoystick* joystick : joysticks) {
        // With both kinds on a desktop the touch joystick gets false || false and stays off. With
        // one kind alone, has_touch or has_mouse is false, so it acts on every platform.
        const bool acts = is_mouse(joystick) ? mouse_here || !has_touch : !mouse_here || !has_mouse;
        joystick->set_enabled(enabled && acts);
    }
}

}  // namespace triform::acting_stick
