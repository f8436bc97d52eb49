#pragma once
// A physics prop: once the player bumps into it, it shoves the bodies around it for 2 s,
// then drops under gravity.
#include "platform/core/behaviour.h"
#include "platform/core/type_builder.h"

namespace triform {

class ObjectTrow : public Behaviour {
  public:
    static void reflect(TypeBuilder<ObjectTrow>& t);

    static constexpr double kShoveSeconds = 2.0;
    static constexpr float kReach = 5.0f;
    static constexpr float kStrength = 100.0f;
    static constexpr float kRadius = 15.0f;
    static constexpr float kUpwards = 3.0f;

    // The prop shoves its surroundings.
    bool me = false;

    void on_frame() override;
    void on_collision_begin(const CollisionInfo& collision) override;

  private:
    Routine wait();
};

}  // namespace triform
