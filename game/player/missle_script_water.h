#pragma once
// A missile fired under water: flies forward, explodes on any impact, gone after 3 s.
#include "platform/core/behaviour.h"
#include "platform/core/collision_info.h"
#include "platform/core/field_codec.h"
#include "platform/core/type_builder.h"

namespace triform {

class MissleScriptWater : public Behaviour {
  public:
    static void reflect(TypeBuilder<MissleScriptWater>& t);

    // Forward speed, units per second.
    float speed = 1.0f;
    ObjectRef explosion;
    ObjectRef missleparticle;
    bool stop = false;

    void on_first_frame() override;
    void on_frame() override;
    void on_collision_begin(const CollisionInfo& collision) override;

  private:
    // Wait 3 s, deactivate.
    Routine destroy();
};

}  // namespace triform
