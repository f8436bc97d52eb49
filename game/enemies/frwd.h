#pragma once
// The director of the scripted scene: one timed sequence from its first frame. A robot
// runs forward under fire, three enemies fall, a fourth shows up and falls to a laser
// (17.8 s in all).
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/field_codec.h"
#include "platform/core/object_ref.h"
#include "platform/core/type_builder.h"

namespace triform {

class frwd : public Behaviour {
  public:
    static void reflect(TypeBuilder<frwd>& t);

    static constexpr double kShotSeconds = 0.5;
    static constexpr double kLaserSeconds = 1.5;

    // The running robot: a clip player and a Forwod.
    ObjectRef robot;
    TemplateRef bullet;
    ObjectRef enemy1Gunpoint;
    ObjectRef enemy2Gunpoint;
    ObjectRef enemy3Gunpoint;
    ObjectRef gunpointenem4;
    // The four enemies that fall (clip players).
    ObjectRef enemyanimwala1;
    ObjectRef enemyanimwala2;
    ObjectRef enemyanimwala3;
    ObjectRef enemyanimwala4;
    // Hidden until its entrance.
    ObjectRef enemy4;
    // Shown mid-sequence; its state animator stops later.
    ObjectRef gameobject;
    // The finale's camera.
    ObjectRef cam3;
    TemplateRef laser;
    ObjectRef laserpoint;
    Ref<AudioSource> shoot;

    void on_first_frame() override;

  private:
    Routine aa();
    void shot_at(const ObjectRef& gunpoint, const TemplateRef& shot, double lifetime);
};

}  // namespace triform
