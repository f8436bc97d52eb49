/*
 * Fills the probe's public fields from the Input service and from simple operations, so a run can
 * be judged by reading them. Frames append to touchHistory, while ReadTouches replaces its
 * snapshot on request.
 */
#include "tests/platform/runner/sim_probe.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"

namespace triform::testing_support {
namespace {

const char* phase_name(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    // Reached just for a value that matches no listed phase.
    return "?";
}

}  // namespace

void SimProbe::on_frame() {
    const Input* input = engine().service<Input>();
    for (const Touch& t : input->touches()) {
        touchHistory.push_back(fmt::format("{}:{}", t.finger_id, phase_name(t.phase)));
    }
    if (input->key_down(Key::Escape)) {
        ++escapePresses;
    }
    // Overwritten each frame, so it falls back to false once the key is up.
    zHeld = input->key(Key::Z);
}

// highScore is static, so probes share it.
void SimProbe::AddScore() {
    ++score;
    highScore = std::max(highScore, score);
}

void SimProbe::AddPoints(int points) {
    score += points;
}

void SimProbe::Rename(std::string name) {
    label = std::move(name);
}

void SimProbe::Shout() {
    log::info("probe {} says {}", score, label);
    log::error("probe is unhappy");
}

void SimProbe::ReadTouches() {
    touches.clear();
    for (const Touch& t : engine().service<Input>()->touches()) {
        // {:g} drops trailing zeros: finger 0 beginning at (10, 20.5) gives "0:Began@10,20.5".
        touches.push_back(fmt::format("{}:{}@{:g},{:g}", t.finger_id, phase_name(t.phase),
                                      t.position.x, t.position.y));
    }
}

}  // namespace triform::testing_support
