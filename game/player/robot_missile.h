#pragma once
// The Robot's missile: one launch from the missile point, then 15 s of cool-down shown on the
// missile button's overlay.
#include "game/player/weapon_cooldown.h"

namespace triform {

class RobotHandler;

class RobotMissile {
  public:
    explicit RobotMissile(RobotHandler& robot);

    // Launches a missile if ready (it lives 4 s) and starts the cool-down.
    void launch();
    // Every frame: the overlay's fill follows the cool-down.
    void update_overlay(double now) const { cooldown_.update_overlay(now); }

  private:
    RobotHandler& robot_;
    // The handler's missleactive, missleBtnactive and misslebtndisable.
    WeaponCooldown cooldown_;
};

}  // namespace triform
