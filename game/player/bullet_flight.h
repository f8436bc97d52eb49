#pragma once
// A bullet's motion: straight along its own forward axis at a fixed speed, moved each physics
// step. It never passes through a body: a step that would cross one ends at the contact, so
// the body is told of the hit in that step; a bullet left lying against a body (a wall, the
// ground) is spent and deactivates itself one step later. Its spawner destroys it after its
// lifetime.
#include "platform/core/behaviour.h"
#include "platform/core/type_builder.h"

namespace triform {

class BulletFlight : public Behaviour {
  public:
    static void reflect(TypeBuilder<BulletFlight>& t);

    // Units per second along the bullet's forward axis.
    float speed = 90.0f;

    void on_enabled() override;
    void on_physics_step() override;

  private:
    bool spent_ = false;
};

}  // namespace triform
