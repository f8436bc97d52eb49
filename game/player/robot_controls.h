#pragma once
// The Robot's controls that its actions take away while they run (a punch, a jump's climb, a
// laser shot): the front touch joystick, and the jump and punch buttons.
namespace triform {

class ObjectRef;
class RobotHandler;

namespace robot_controls {

// On the first frame: the touch joystick steers, the mouse joystick on the same object rests.
void use_touch_joystick(const RobotHandler& robot);
void set_joystick_enabled(const RobotHandler& robot, bool enabled);
void set_move_buttons_enabled(const RobotHandler& robot, bool enabled);
// A UI button on the object or below it; nothing when there is none.
void set_button_enabled(const ObjectRef& object, bool enabled);

}  // namespace robot_controls

}  // namespace triform
