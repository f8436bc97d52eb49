#pragma once
// A weapon button's cool-down: while the weapon recharges, the overlay over its button shows
// (its radial fill draining as the time runs out) and the button takes no presses.
#include "platform/core/object_ref.h"

namespace triform {

class WeaponCooldown {
  public:
    // Overlay full and shown, button not interactable.
    void begin(const ObjectRef& button, const ObjectRef& overlay, double now, double length);
    // Overlay hidden, button interactable again.
    void end(const ObjectRef& button, const ObjectRef& overlay);
    // Overlay fill: the share of the cool-down still to run.
    void show_progress(const ObjectRef& overlay, double now) const;
    bool running() const { return running_; }

  private:
    double started_ = 0.0;
    double length_ = 0.0;
    bool running_ = false;
};

}  // namespace triform
