/*
 * Switches the joystick and buttons that the handler refers to, passing over a missing stick or
 * button. Requests are not counted: when two actions overlap, the last call decides, even if the
 * other still runs.
 */
#include "game/player/robot_controls.h"

#include "game/common/find_object.h"
#include "game/controls/acting_stick.h"
#include "game/player/robot_handler.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"

namespace triform::robot_controls {

void use_platform_joystick(const RobotHandler& robot) {
    set_joystick_enabled(robot, true);
}

void set_joystick_enabled(const RobotHandler& robot, bool enabled) {
    // The touch joystick or its mouse twin, as the platform decides.
    if (SceneObject* stick = robot.frontjstick.get()) {
        acting_stick::set_enabled(*stick, enabled);
    }
}

// Jump and punch share one switch, so an action that gives back one gives back both.
void set_move_buttons_enabled(const RobotHandler& robot, bool enabled) {
    set_button_enabled(robot.jumpbtn, enabled);
    set_button_enabled(robot.punchbtn, enabled);
}

void set_button_enabled(const ObjectRef& object, bool enabled) {
    if (Button* button = objects::component_on<Button>(object)) {
        button->set_enabled(enabled);
    }
}

}  // namespace triform::robot_controls
