#include "game/controls/controls_types.h"

#include "game/controls/joystick.h"
#include "game/controls/joystick_sharkk.h"
#include "game/controls/joystickmouse.h"
#include "game/controls/player_joy_stick.h"
#include "game/controls/subjoystick.h"
#include "game/controls/submarinejoystck.h"

namespace triform {

void register_controls_types() {
    register_type<joystick>("joystick");
    register_type<joystickSharkk>("joystickSharkk");
    register_type<subjoystick>("subjoystick");
    register_type<submarinejoystck>("submarinejoystck");
    register_type<PlayerJoyStick>("PlayerJoyStick");
    register_type<joystickmouse>("joystickmouse");
}

}  // namespace triform
