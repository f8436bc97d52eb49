#pragma once
// The Robot's controls that its actions take away while they run (a punch, a jump's climb, a
// laser shot): the front joystick (the touch one or its mouse twin, as the platform decides),
// and the jump and punch buttons.
namespace triform {

class ObjectRef;
class RobotHandler;

namespace robot_controls {

// On the first frame: the platform's joystick of the two on the front stick steers, the other
// rests.
void use_platform_joystick(const RobotHandler& robot);
void set_joystick_enabled(const RobotHandler& robot, bool enabled);
void set_move_buttons_enabled(const RobotHandler& robot, bool enabled);
// A UI button on the object or below it; nothing when there is none.
void set_button_enabled(const ObjectRef& object, bool enabled);

}  // namespace robot_controls

}  // namespace triform
