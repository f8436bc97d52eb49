#include "game/player/robot_controls.h"

#include "game/common/find_object.h"
#include "game/controls/joystick.h"
#include "game/controls/joystickmouse.h"
#include "game/player/robot_handler.h"
#include "platform/ui/button.h"

namespace triform::robot_controls {

void use_touch_joystick(const RobotHandler& robot) {
    if (robot.frontjstick) {
        if (auto* mouse = robot.frontjstick->get_component<joystickmouse>()) {
            mouse->set_enabled(false);
        }
    }
    set_joystick_enabled(robot, true);
}

void set_joystick_enabled(const RobotHandler& robot, bool enabled) {
    if (!robot.frontjstick) {
        return;
    }
    if (auto* stick = robot.frontjstick->get_component<joystick>()) {
        stick->set_enabled(enabled);
    }
}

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
