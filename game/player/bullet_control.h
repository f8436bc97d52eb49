#pragma once
// A trigger volume that swallows enemy bullets.
#include "platform/core/behaviour.h"
#include "platform/core/collision_info.h"
#include "platform/core/type_builder.h"

namespace triform {

class BulletControl : public Behaviour {
  public:
    static void reflect(TypeBuilder<BulletControl>& t);

    void on_trigger_begin(const CollisionInfo& collision) override;
};

}  // namespace triform
