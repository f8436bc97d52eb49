#pragma once
// A missile in open air: flies forward, stops and explodes on impact.
#include "platform/core/behaviour.h"
#include "platform/core/collision_info.h"
#include "platform/core/field_codec.h"
#include "platform/core/type_builder.h"

namespace triform {

class MisselScript : public Behaviour {
  public:
    static void reflect(TypeBuilder<MisselScript>& t);

    // Forward speed, units per second.
    float speed = 1.0f;
    // Hidden until impact.
    ObjectRef explosion;
    // Flight effect, hidden at impact.
    ObjectRef missleparticle;
    // Hit something; no longer moves.
    bool stop = false;

    void on_frame() override;
    void on_collision_begin(const CollisionInfo& collision) override;

  private:
    // Hide the mesh, wait 3.3 s, hide the explosion, deactivate.
    Routine disable();
};

}  // namespace triform
