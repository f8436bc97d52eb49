/*
 * Holds the constant table entry of each joystick and the one function that interprets an entry's
 * rule. pick_band hands the knob's distance and flags to the speed_bands function the rule names
 * and returns a band; the caller then looks up that entry's speed and clip for it. A new rule
 * needs a case in the switch, otherwise it falls through to Keep and the speed never changes.
 */
#include "game/controls/stick_settings.h"

namespace triform::stick_settings {

using speed_bands::KnobZone;
using speed_bands::SpeedBand;
using touch_knob::ReleaseLine;

SpeedBand pick_band(const StickSettings& settings, double distance, bool low, bool running) {
    switch (settings.rule) {
        case SpeedRule::Stride:
            return speed_bands::stride_band(speed_bands::knob_zone(distance, low), running);
        case SpeedRule::Swim: {
            const KnobZone zone = speed_bands::knob_zone(distance, low);
            // Only the walk zone differs from Stride: at 0.05 while running this gives Walk where
            // Stride gives Run. The other zones keep the Stride order, so a low knob still backs.
            return zone == KnobZone::Walk ? SpeedBand::Walk
                                          : speed_bands::stride_band(zone, running);
        }
        case SpeedRule::ArmedWalk:
            return speed_bands::armed_walk_band(distance, low, running);
        case SpeedRule::Cruise:
            return SpeedBand::Walk;
        case SpeedRule::MouseTwin:
            // Keep leaves the speed factor alone, so a value the twin sets itself survives.
            break;
    }
    return SpeedBand::Keep;
}

// With the default player speed of 1.5, walking moves the body at 6 * 1.5 = 9 units per second and
// running at 7.5.
const StickSettings kRobot{
    .kind = "joystick",
    .initial_speed = 2.0f,
    .initial_player_speed = 1.5f,
    .release_line = ReleaseLine::HalfScreen,
    .rule = SpeedRule::Stride,
    .speeds = {.back = -0.5f, .walk = 6.0f, .run = 5.0f, .far = 2.0f},
    .turn_degrees = 30.0f,
    .turn_grows_with_speed = false,
    .band_clips = StickSettings::kNoClips,
    .fast_run_on_run = true,
    .idle_on_release = false,
};

// Starts as a copy, so an edit to kRobot reaches this entry too; only the walk factor is replaced,
// 2 instead of 6.
const StickSettings kRobotFront = [] {
    StickSettings front = kRobot;
    front.speeds.walk = 2.0f;
    return front;
}();

const StickSettings kShark{
    .kind = "joystickSharkk",
    .initial_speed = 1.0f,
    .initial_player_speed = 1.5f,
    .release_line = ReleaseLine::ScreenEdge,
    .rule = SpeedRule::Swim,
    .speeds = {.back = -0.5f, .walk = 0.1f, .run = 0.1f, .far = 0.1f},
    .turn_degrees = 10.0f,
    .turn_grows_with_speed = false,
    // The walk list ("walk", "run", "Jump"): backing plays "Jump", the walk zone "walk".
    .band_clips = {2, 0, 1, 1},
    .fast_run_on_run = true,
    .idle_on_release = true,
};

// A held knob closer than 0.03 to rest already counts as Back, so a touch that barely moves it
// backs the body at -4 * 1.5 = -6 units per second.
const StickSettings kSubmarine{
    .kind = "subjoystick",
    .initial_speed = 1.0f,
    .initial_player_speed = 1.5f,
    .release_line = ReleaseLine::ScreenEdge,
    .rule = SpeedRule::Stride,
    .speeds = {.back = -4.0f, .walk = 6.0f, .run = 5.0f, .far = 1.0f},
    .turn_degrees = 17.0f,
    .turn_grows_with_speed = false,
    .band_clips = StickSettings::kNoClips,
    .fast_run_on_run = true,
    .idle_on_release = false,
};

// Cruise picks Walk alone, so the other three factors have no effect. The default speed comes to
// 1.2 * 1.5 = 1.8 units per second.
const StickSettings kCruisingSubmarine{
    .kind = "submarinejoystck",
    .initial_speed = 1.0f,
    .initial_player_speed = 1.5f,
    .release_line = ReleaseLine::ScreenEdge,
    .rule = SpeedRule::Cruise,
    .speeds = {.back = 1.2f, .walk = 1.2f, .run = 1.2f, .far = 1.2f},
    .turn_degrees = 5.0f,
    .turn_grows_with_speed = false,
    .band_clips = StickSettings::kNoClips,
    .fast_run_on_run = false,
    .idle_on_release = false,
};

const StickSettings kArmedWalk{
    .kind = "PlayerJoyStick",
    .initial_speed = 1.0f,
    .initial_player_speed = 0.0f,
    .release_line = ReleaseLine::ScreenEdge,
    .rule = SpeedRule::ArmedWalk,
    .speeds = {.back = -0.5f, .walk = 1.0f, .run = 3.0f, .far = 1.0f},
    .turn_degrees = 35.0f,
    .turn_grows_with_speed = true,
    // The walk-clip operation: 0 backs with the gun in its walking pose, 1 walks, 2 runs.
    .band_clips = {0, 1, 2, StickSettings::kNoClip},
    .fast_run_on_run = false,
    .idle_on_release = true,
};

const StickSettings kRobotMouse{
    .kind = "joystickmouse",
    .initial_speed = 1.0f,
    .initial_player_speed = 10.5f,
    .release_line = ReleaseLine::HalfScreen,
    .rule = SpeedRule::MouseTwin,
    .speeds = {},
    .turn_degrees = 30.0f,
    .turn_grows_with_speed = false,
    .band_clips = StickSettings::kNoClips,
    .fast_run_on_run = false,
    .idle_on_release = false,
};

const StickSettings kArmedWalkMouse{
    .kind = "PlayerJoyStickMouse1",
    .initial_speed = 1.0f,
    .initial_player_speed = 0.0f,
    .release_line = ReleaseLine::ScreenEdge,
    .rule = SpeedRule::MouseTwin,
    .speeds = {},
    .turn_degrees = 40.0f,
    .turn_grows_with_speed = true,
    .band_clips = StickSettings::kNoClips,
    .fast_run_on_run = false,
    .idle_on_release = false,
};

// The speed factor comes from submarinejoystickmouse::moveJoyStick, 2 or -1, in place of the empty
// table.
const StickSettings kSubmarineMouse{
    .kind = "submarinejoystickmouse",
    .initial_speed = 1.0f,
    .initial_player_speed = 1.5f,
    .release_line = ReleaseLine::ScreenEdge,
    .rule = SpeedRule::MouseTwin,
    .speeds = {},
    .turn_degrees = 10.0f,
    .turn_grows_with_speed = false,
    .band_clips = StickSettings::kNoClips,
    .fast_run_on_run = false,
    .idle_on_release = false,
};

}  // namespace triform::stick_settings
