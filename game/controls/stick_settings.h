#pragma once
// What tells the joysticks of the family apart, as data: one entry per registered joystick.
// The claim and release of the knob, its following the touch, the choice of the speed factor
// and the turn are one implementation (touch_joystick.h) that reads its entry; the joysticks'
// own files keep only their clips, sounds and buttons (and the mouse twins their speed rules).
#include <array>
#include <string_view>

#include "game/controls/speed_bands.h"
#include "game/controls/touch_knob.h"

namespace triform {

// Which rule picks the speed band from the knob.
enum class SpeedRule {
    Stride,     // backing wins, then the walk zone unless running, running, far
    Swim,       // the walk zone even while running, then as Stride
    ArmedWalk,  // the armed walk's own split at 0.04 (speed_bands::armed_walk_band)
    Cruise,     // the walk speed whatever the distance: the knob only steers
    MouseTwin,  // a mouse twin's own rule, in its own file (the speeds are unused)
};

struct StickSettings {
    std::string_view kind;  // the registered name, for errors
    float initial_speed;
    float initial_player_speed;
    touch_knob::ReleaseLine release_line;
    SpeedRule rule;
    speed_bands::BandSpeeds speeds;
    // Degrees per unit of the knob's x, per update; the armed walk's grows with the speed
    // factor (and turns the other way while backing).
    float turn_degrees;
    bool turn_grows_with_speed;
    // The clip operation's argument each band plays (Back, Walk, Run, Far), or kNoClip.
    std::array<int, 4> band_clips;
    // Running shows the fast-run effect.
    bool fast_run_on_run;
    // The idle clip operation follows every release.
    bool idle_on_release;

    static constexpr int kNoClip = -1;
    static constexpr std::array<int, 4> kNoClips{kNoClip, kNoClip, kNoClip, kNoClip};
};

namespace stick_settings {

// The band `settings`' rule picks for a knob at `distance` from rest, low or not, running or
// not.
speed_bands::SpeedBand pick_band(const StickSettings& settings, double distance, bool low,
                                 bool running);

// The Robot's `joystick`, and the same on an object named "front", which walks slower.
extern const StickSettings kRobot;
extern const StickSettings kRobotFront;
// `joystickSharkk`: every band but backing at one slow factor; its clips follow the bands.
extern const StickSettings kShark;
// `subjoystick`: backs up fast and slows down beyond the walk zone.
extern const StickSettings kSubmarine;
// `submarinejoystck`: cruises at 1.2 while held.
extern const StickSettings kCruisingSubmarine;
// `PlayerJoyStick`, the Robot walking with its gun raised.
extern const StickSettings kArmedWalk;
// The mouse twins: `joystickmouse` (the Robot's), `PlayerJoyStickMouse1` (the armed walk's)
// and `submarinejoystickmouse`.
extern const StickSettings kRobotMouse;
extern const StickSettings kArmedWalkMouse;
extern const StickSettings kSubmarineMouse;

}  // namespace stick_settings
}  // namespace triform
