#pragma once
// The Robot's laser: a beam from the gun point that holds the Robot still for 2 s, then 15 s
// of cool-down shown on the laser button's overlay.
#include "game/player/weapon_cooldown.h"

namespace triform {

class RobotHandler;

class RobotLaser {
  public:
    explicit RobotLaser(RobotHandler& robot);

    // Fires if ready (the beam lives 2 s), freezes the joystick and starts the cool-down.
    void fire();
    // Every frame: the overlay's fill follows the cool-down.
    void update_overlay(double now) const { cooldown_.update_overlay(now); }

  private:
    RobotHandler& robot_;
    // The handler's laseractive, laserbtnactive and laserbtndisable.
    WeaponCooldown cooldown_;
};

}  // namespace triform
