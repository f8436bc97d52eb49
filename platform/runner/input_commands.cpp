// Runner actions that reach Input as a player's fingers, mouse and keys would.
#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/input/input.h"
#include "platform/runner/runner_args.h"
#include "platform/runner/runner_table.h"
#include "platform/runner/sim_runner.h"

namespace triform {
namespace {

// Both coordinates are read before anything is checked, so callers must test a.ok() before they
// use the result.
glm::vec2 pixel(RunnerArgs& a) {
    const double x = a.number("x", -RunnerLimits::kMaxPixels, RunnerLimits::kMaxPixels);
    const double y = a.number("y", -RunnerLimits::kMaxPixels, RunnerLimits::kMaxPixels);
    return {static_cast<float>(x), static_cast<float>(y)};
}

// Finger and phase come first; the position is read only for a phase that has one, and an unknown
// phase is reported before x and y are looked at.
bool touch(RunnerArgs& a) {
    const int finger = static_cast<int>(a.integer("finger", 0, RunnerLimits::kMaxFinger));
    const std::string phase = a.text("phase");
    if (!a.ok()) {
        return false;
    }
    // A cancel carries no position, so it returns before pixel() asks for one.
    if (phase == "cancelled" || phase == "canceled") {
        a.input().finger_cancel(finger);
        return true;
    }
    // With other words refused here, the last branch below can only mean "ended".
    if (phase != "began" && phase != "moved" && phase != "ended") {
        return a.fail("phase must be began, moved, ended or cancelled");
    }
    const glm::vec2 at = pixel(a);
    if (!a.ok()) {
        return false;
    }
    if (phase == "began") {
        a.input().finger_down(finger, at);
    } else if (phase == "moved") {
        a.input().finger_move(finger, at);
    } else {
        a.input().finger_up(finger, at);
    }
    return true;
}

bool mouse(RunnerArgs& a) {
    // One coordinate is enough to count as a move, and pixel() then asks for both.
    const bool moves = a.has("x") || a.has("y");
    const glm::vec2 at = moves ? pixel(a) : glm::vec2(0.0f);
    const bool presses = a.has("down");
    const bool down = presses && a.flag("down");
    // Without "button" the press or release applies to button 0.
    const int button = a.has("button")
                           ? static_cast<int>(a.integer("button", 0, RunnerLimits::kMaxMouseButton))
                           : 0;
    if (!a.ok()) {
        return false;
    }
    // The move goes first so that a press in the same action lands at the new place: x 10, y 20,
    // down true moves to (10, 20) and then presses. An action with neither part succeeds and does
    // nothing.
    if (moves) {
        a.input().mouse_move(at);
    }
    if (presses) {
        a.input().mouse_button_event(button, down);
    }
    return true;
}

// Notches of the mouse wheel (up positive), a short pinch about the mouse.
bool wheel(RunnerArgs& a) {
    // The limit applies both ways, so scrolling down is a negative number within the same bound.
    const double notches =
        a.number("notches", -RunnerLimits::kMaxWheelNotches, RunnerLimits::kMaxWheelNotches);
    if (!a.ok()) {
        return false;
    }
    a.input().mouse_wheel(static_cast<float>(notches));
    return true;
}

bool key(RunnerArgs& a) {
    const std::string name = a.text("key");
    // Leaving out "down" means a press; a release has to say false.
    const bool down = !a.has("down") || a.flag("down");
    if (!a.ok()) {
        return false;
    }
    // Only a starting value: an unknown name fails before it could be used.
    Key key = Key::Escape;
    if (!key_from_name(name, key)) {
        return a.fail("unknown key '" + name + "'");
    }
    a.input().key_event(key, down);
    return true;
}

// The window's size changed (a recording replays its resizes).
bool screen(RunnerArgs& a) {
    const int width = static_cast<int>(a.integer("width", 1, RunnerLimits::kMaxScreenPixels));
    const int height = static_cast<int>(a.integer("height", 1, RunnerLimits::kMaxScreenPixels));
    if (!a.ok()) {
        return false;
    }
    a.input().set_screen_size({width, height});
    return true;
}

// The screen's safe area changed: {"insets": [left, right, bottom, top]} or {"phone": true}.
bool safe_area(RunnerArgs& a) {
    // "phone" is looked at first, so it wins when insets are given too.
    if (a.has("phone")) {
        if (!a.flag("phone")) {
            return a.fail("phone: expected true (or \"insets\": [left, right, bottom, top])");
        }
        a.input().set_typical_phone_safe_area();
        return true;
    }
    // A missing "insets" gives null, which fails the array test below and ends in the error
    // message.
    const nlohmann::json& insets = a.request().value("insets", nlohmann::json());
    bool fits = insets.is_array() && insets.size() == 4;
    // Testing `fits` first keeps the loop from indexing a value that is not a list of four, and
    // is_number() has to come before get(), which throws on other types.
    for (std::size_t i = 0; fits && i < 4; ++i) {
        fits = insets[i].is_number() && std::isfinite(insets[i].get<double>()) &&
               insets[i].get<double>() >= 0 &&
               insets[i].get<double>() <= RunnerLimits::kMaxScreenPixels;
    }
    if (!fits) {
        return a.fail(fmt::format(
            "insets: expected [left, right, bottom, top] from 0 to {} pixels, or \"phone\": true",
            RunnerLimits::kMaxScreenPixels));
    }
    a.input().set_safe_area_insets({insets[0].get<float>(), insets[1].get<float>(),
                                    insets[2].get<float>(), insets[3].get<float>()});
    return true;
}

}  // namespace

// event_action() in input_recording.cpp writes these names and their fields, so renaming one here
// breaks the replay of recordings.
void add_input_commands(RunnerTable& table) {
    table.add_action("touch", touch);
    table.add_action("mouse", mouse);
    table.add_action("wheel", wheel);
    table.add_action("key", key);
    table.add_action("screen", screen);
    table.add_action("safe_area", safe_area);
    // Every finger, button and key lets go (the window lost focus).
    table.add_action("release_all", [](RunnerArgs& a) {
        a.input().release_all();
        return true;
    });
}

}  // namespace triform
