#pragma once
// A movement controller that steers the actor through the state animator on its object: the
// animation moves the actor, the controller turns it to face its direction and sets the
// parameters "Input X", "Input Z", "Moving" and "Running".
#include "game/enemies/ai/actor_movement_controller.h"
#include "platform/anim/animator.h"

namespace triform {

class RootMotionMovementController : public ActorMovementController {
  public:
    static void reflect(TypeBuilder<RootMotionMovementController>& t);

    // Forward and lateral inputs of each gait.
    static constexpr float kWalkingForwardSpeed = 0.5f;
    static constexpr float kRunningForwardSpeed = 0.9f;

    float ForwardSpeed() const { return forwardSpeed; }
    void set_ForwardSpeed(float value);
    float LateralSpeed() const { return lateralSpeed; }
    void set_LateralSpeed(float value);

    void on_first_frame() override;
    void on_destroyed() override;

    void ResetMovement() override;

  private:
    void apply(std::string_view property);
    void apply_direction();
    void apply_movement_state();
    void set_float(const char* parameter, float value);
    void set_bool(const char* parameter, bool value);

    float forwardSpeed = 0.0f;
    float lateralSpeed = 0.0f;
    Ref<Animator> animator_;
    Signal<ActorMovementController&, std::string_view>::Connection subscription_ = 0;
};

}  // namespace triform
