#pragma once
// An enemy's gun: spawns its bullets at a repeating rate.
#include "platform/core/behaviour.h"
#include "platform/core/field_codec.h"
#include "platform/core/type_builder.h"

namespace triform {

class EnemyHandler : public Behaviour {
  public:
    static void reflect(TypeBuilder<EnemyHandler>& t);

    // Enemy bullet template.
    TemplateRef bullet;
    // Muzzle.
    ObjectRef gunpoint;
    // Replaced by "sounds"/"gunshot" on the first frame.
    ObjectRef gunsound;

    void Fire();
    void StopFiring();
    // Spawn a bullet at gunpoint, play the gun sound, destroy the bullet after 1.2 s.
    void fire2();

    void on_first_frame() override;
    void on_frame() override;
};

}  // namespace triform
