#pragma once
// A joystick object may carry a touch joystick and its twin for a mouse: the Robot's carries
// `joystick` and `joystickmouse`, the Submarine's `subjoystick` and `submarinejoystickmouse`.
// Which of the two acts follows the platform the game runs on, as Input reports it: the mouse
// twin on a desktop, the touch joystick on a phone and headless (where scripts and the
// autoplay player steer with fingers). A joystick without a twin acts everywhere.

namespace triform {

class Engine;
class SceneObject;

namespace acting_stick {

// The mouse twins act on this platform.
bool mouse_twins_act(const Engine& engine);

// Enables the joysticks of `stick` that act on this platform (or disables them, when
// `enabled` is false); a twin that does not act here stays off either way.
void set_enabled(SceneObject& stick, bool enabled);

}  // namespace acting_stick
}  // namespace triform
