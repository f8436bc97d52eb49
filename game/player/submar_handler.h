#pragma once
// The Submarine form's weapons: one gun, a missile from the gun's muzzle and a laser, with the
// Robot's cool-downs; the laser holds the Submarine's joystick still for 2 s.
#include <string>
#include <vector>

#include "game/player/weapon_cooldown.h"
#include "platform/core/behaviour.h"
#include "platform/core/field_codec.h"
#include "platform/core/type_builder.h"

namespace triform {

class SubmarHandler : public Behaviour {
  public:
    static void reflect(TypeBuilder<SubmarHandler>& t);

    SubmarHandler();

    // The live instance, set on its first frame.
    static inline Ref<SubmarHandler> subHandler{};

    // The Submarine body.
    ObjectRef submarine;
    // Bullets and missiles leave from it.
    ObjectRef gunpoint;
    // Carries the audio source played on every shot.
    ObjectRef gunshotsound;
    // Carries the subjoystick the laser freezes for 2 s.
    ObjectRef joystickk;
    // Last spawned copies.
    ObjectRef bulletclone;
    ObjectRef misselclone;
    ObjectRef laserclone;
    // Missile template.
    TemplateRef missel;
    // Optional: carries the launch sound.
    ObjectRef misselSound;
    // Missile button and its cool-down overlay.
    ObjectRef missleBtnactive;
    ObjectRef misslebtndisable;
    // Laser beam template.
    TemplateRef lazer;
    // Laser button and its cool-down overlay.
    ObjectRef laserbtnactive;
    ObjectRef laserbtndisable;
    ObjectRef laserpoint;
    bool missleactive = true;
    bool laseractive = true;

    // Repeating shots: the first after 0.06 s, then every 0.17 s.
    void Firee();
    void Stopfire();
    // One shot: a rifle bullet at gunpoint and the gun sound; the bullet lives 1.7 s.
    void fire2();
    // Launch a missile from the gun's muzzle if ready and start its cool-down.
    void misselShoot();
    // Fire the laser if ready, freeze the joystick, start the cool-down.
    void laserShoot();

    // `triform check`: the body, the gun and laser points and both templates are set.
    void check(std::vector<std::string>& problems) const;

    void on_first_frame() override;
    void on_frame() override;
    void on_destroyed() override;

  private:
    void set_joystick_enabled(bool enabled);

    // Each weapon's ready flag, button and overlay (the registered fields above) cooling down:
    // the missile 15 s, the laser 15 s with the joystick frozen for its first 2 s.
    WeaponCooldown missile_cooldown_;
    WeaponCooldown laser_cooldown_;
};

}  // namespace triform
