#pragma once
// The director of the showcase scene: the Shark's and the Submarine's guns fire at an enemy
// submarine for 5 s, then enemy guns fire at a robot, three last shots sound, and the menu
// "Home" loads 20 s after the first frame.
#include "platform/core/behaviour.h"
#include "platform/core/field_codec.h"
#include "platform/core/object_ref.h"
#include "platform/core/type_builder.h"

namespace triform {

class trailorScript : public Behaviour {
  public:
    static void reflect(TypeBuilder<trailorScript>& t);

    static constexpr double kFirstVolley = 0.08;
    static constexpr double kVolleyEvery = 0.2;

    TemplateRef bullet;
    // The player side, aimed at enemsubmarine.
    ObjectRef sharkgunpoint1;
    ObjectRef sharkgunpoint2;
    ObjectRef subgunpoint;
    ObjectRef SubenemGunpoint;
    // Enemy guns, aimed at robot.
    ObjectRef enemy1Gunpoint;
    ObjectRef enemy2Gunpoint;
    ObjectRef enemy3Gunpoint;
    ObjectRef gunpointenem4;
    ObjectRef robot;
    ObjectRef enemsubmarine;
    // Carries the shot's audio source.
    ObjectRef gunshotsound;
    // false: the sea battle; true: the land battle.
    bool landfire = false;
    // Land volleys sound.
    bool playsoundnemBullet = false;

    // One volley of the current phase.
    void fire2();
    // Nothing: the volleys repeat on their own.
    void Firee() {}
    // Starts the phase routine (the first frame does).
    void fireeee();

    void on_first_frame() override;
    void on_frame() override;

  private:
    Routine phases();
    void shot_at(const ObjectRef& gunpoint, double lifetime);
    void play_shot_sound();
};

}  // namespace triform
