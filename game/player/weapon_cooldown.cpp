/*
 * Times the pause between one shot and the next. Drawing and timing are separate: update_overlay()
 * only shows the time left, and the weapon becomes ready through end(), which the wait_and_end()
 * routines call.
 */
#include "game/player/weapon_cooldown.h"

#include <algorithm>

#include "game/common/find_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace triform {

namespace {

void set_overlay_fill(const ObjectRef& overlay, float amount) {
    if (Image* image = objects::component_on<Image>(overlay)) {
        image->set_fill_amount(amount);
    }
}

void set_button_interactable(const ObjectRef& object, bool interactable) {
    if (Button* button = objects::component_on<Button>(object)) {
        button->interactable = interactable;
    }
}

}  // namespace

void WeaponCooldown::begin(double now) {
    ready_ = false;
    started_ = now;
    objects::set_active(overlay_, true);
    set_overlay_fill(overlay_, 1.0f);
    set_button_interactable(button_, false);
}

void WeaponCooldown::end() {
    ready_ = true;
    objects::set_active(overlay_, false);
    set_button_interactable(button_, true);
}

void WeaponCooldown::update_overlay(double now) const {
    if (ready_) {
        return;
    }
    // With 15 s begun at time 100, time 106 gives 1 - 6 / 15 = 0.6. The clamp keeps the fill at 0
    // if a frame falls after the time is up but before end().
    const double left = 1.0 - (now - started_) / seconds_;
    set_overlay_fill(overlay_, static_cast<float>(std::clamp(left, 0.0, 1.0)));
}

Routine WeaponCooldown::wait_and_end() {
    co_await wait_seconds(seconds_);
    end();
}

Routine WeaponCooldown::wait_and_end(double hold_seconds, std::function<void()> release) {
    co_await wait_seconds(hold_seconds);
    release();
    // Waits only the rest, so the total stays seconds_; hold_seconds must therefore not exceed it.
    co_await wait_seconds(seconds_ - hold_seconds);
    end();
}

}  // namespace triform
