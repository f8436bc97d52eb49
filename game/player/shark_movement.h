#pragma once
// The Shark form's weapons (twin guns, missile, twin lasers) and its in-water controls: the
// Shark can be steered and fire only in water; on land its controls hide behind a message.
#include <string>
#include <vector>

#include "game/player/weapon_cooldown.h"
#include "platform/core/behaviour.h"
#include "platform/core/field_codec.h"
#include "platform/core/type_builder.h"

namespace triform {

class SharkMovement : public Behaviour {
  public:
    static void reflect(TypeBuilder<SharkMovement>& t);

    SharkMovement();

    // The live instance, set on its first frame.
    static inline Ref<SharkMovement> sharkHandler{};

    // Carries the Shark behaviour; its Shaark is the shark body.
    ObjectRef shark;
    // The two muzzles: bullets and lasers leave from them.
    ObjectRef gunpoint1;
    ObjectRef gunpoint2;
    // Carries the audio source played on every shot.
    ObjectRef gunshotsound;
    // The Shark's movement joystick.
    ObjectRef joystickshark;
    // Controls shown only in water.
    ObjectRef hide;
    // Carries the joystick the laser freezes for 2 s.
    ObjectRef front;
    // Shown while the Shark is out of water.
    ObjectRef messagetext;
    // Last spawned copies.
    ObjectRef misselclone1;
    ObjectRef bulletClone1;
    ObjectRef bulletClone2;
    ObjectRef laserclone1;
    ObjectRef laserclone2;
    // Missile template.
    TemplateRef missels;
    // Optional: carries the launch sound.
    ObjectRef misselSound;
    // Missile button and its cool-down overlay.
    ObjectRef missleBtnactive;
    ObjectRef misslebtndisable;
    ObjectRef misslepoint1;
    // Laser beam template.
    TemplateRef lazer;
    // Laser button and its cool-down overlay.
    ObjectRef laserbtnactive;
    ObjectRef laserbtndisable;
    bool missleactive = true;
    bool laseractive = true;

    // Repeating twin shots: the first after 0.06 s, then every 0.17 s.
    void FireShark();
    void Stopfire();
    // One twin shot: a rifle bullet from each muzzle, the gun sound once; bullets live 1 s.
    void fire2();
    // Launch a missile if ready and start its cool-down.
    void misselShoot();
    // Fire both lasers if ready, freeze the joystick on front, start the cool-down.
    void laserShoot();

    // `triform check`: the Shark, its gun points, missile point and templates are set.
    void check(std::vector<std::string>& problems) const;

    void on_first_frame() override;
    void on_frame() override;
    void on_destroyed() override;

  private:
    void set_front_joystick_enabled(bool enabled);

    // Each weapon's ready flag, button and overlay (the registered fields above) cooling down:
    // the missile 15 s, the laser 15 s with the joystick frozen for its first 2 s.
    WeaponCooldown missile_cooldown_;
    WeaponCooldown laser_cooldown_;
};

}  // namespace triform
