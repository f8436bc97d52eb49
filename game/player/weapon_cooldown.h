#pragma once
// A weapon that cools down after each shot: its ready flag, its button (not interactable while
// cooling) and an overlay image over the button whose fill runs from 1 down to 0 meanwhile.
// The owning behaviour (the Robot's, the Shark's and the Submarine's weapons) keeps the flag and
// both objects as its registered fields and hands them in; when it fires it calls begin() and
// starts wait_and_end() as a routine, and it calls update_overlay() every frame.
#include <functional>

#include "platform/core/object_ref.h"
#include "platform/core/routine.h"

namespace triform {

class WeaponCooldown {
  public:
    WeaponCooldown(double seconds, bool& ready, const ObjectRef& button, const ObjectRef& overlay)
        : seconds_(seconds), ready_(ready), button_(button), overlay_(overlay) {}

    double seconds() const { return seconds_; }
    bool ready() const { return ready_; }

    // The weapon fired at scaled time `now`: not ready, the overlay shown full, the button off.
    void begin(double now);
    // Ready again: the overlay hidden, the button on.
    void end();
    // While cooling, the overlay's fill is the part of the cool-down still to run at `now`.
    void update_overlay(double now) const;
    // Waits the cool-down's length in scaled time, then end().
    Routine wait_and_end();
    // The same, and `release` runs `hold_seconds` in (a laser's frozen joystick comes back).
    Routine wait_and_end(double hold_seconds, std::function<void()> release);

  private:
    double seconds_;
    bool& ready_;
    const ObjectRef& button_;
    const ObjectRef& overlay_;
    double started_ = 0.0;
};

}  // namespace triform
