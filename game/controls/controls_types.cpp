/*
 * Binds type names to the C++ classes of the control behaviours through register_type. Each string
 * is spelled exactly like its class, odd spellings such as submarinejoystck included, and renaming
 * a class does not change its string. FormJoystick, the base that several of these share, is not
 * registered here, only joysticks built on it. A new behaviour needs its header included and a
 * line of its own in the function.
 */
#include "game/controls/controls_types.h"

#include "game/controls/gesture.h"
#include "game/controls/joystick.h"
#include "game/controls/joystick_sharkk.h"
#include "game/controls/joystickmouse.h"
#include "game/controls/particlerotate.h"
#include "game/controls/pinch_zoom.h"
#include "game/controls/player_joy_stick.h"
#include "game/controls/player_joy_stick_mouse1.h"
#include "game/controls/rotate_object.h"
#include "game/controls/rotation.h"
#include "game/controls/simple_fps_controller.h"
#include "game/controls/subjoystick.h"
#include "game/controls/submarinejoystck.h"
#include "game/controls/submarinejoystickmouse.h"
#include "game/controls/zoom_in_zoom_out.h"

namespace triform {

void register_controls_types() {
    register_type<joystick>("joystick");
    register_type<joystickSharkk>("joystickSharkk");
    register_type<subjoystick>("subjoystick");
    register_type<submarinejoystck>("submarinejoystck");
    register_type<PlayerJoyStick>("PlayerJoyStick");
    register_type<joystickmouse>("joystickmouse");
    register_type<PlayerJoyStickMouse1>("PlayerJoyStickMouse1");
    register_type<submarinejoystickmouse>("submarinejoystickmouse");
    register_type<ZoomInZoomOut>("ZoomInZoomOut");
    register_type<PinchZoom>("PinchZoom");
    register_type<Gesture>("Gesture");
    register_type<particlerotate>("particlerotate");
    register_type<Rotation>("Rotation");
    register_type<RotateObject>("RotateObject");
    register_type<SimpleFPSController>("SimpleFPSController");
}

}  // namespace triform
