#pragma once
// Idles like a grazing animal: pauses (looking about, if asked) alternate with short walks
// in a random direction, each phase of a random length. The first phase after entering the
// state is a pause.
#include "game/enemies/ai/ai_behavior.h"
#include "game/enemies/ai/random_variance_float.h"

namespace triform {

class GrazingBehavior : public AIBehavior {
  public:
    static void reflect(TypeBuilder<GrazingBehavior>& t);

    // Entering the state starts the first phase this much later.
    static constexpr double kFirstTransitionSeconds = 0.1;
    // Seconds between looks while looking around in a pause.
    static constexpr float kSecondsBetweenLooks = 2.0f;

    // Seconds per walk and per pause.
    RandomVarianceFloat timeMoving{2.0f, 4.0f};
    RandomVarianceFloat timeStill{2.0f, 4.0f};
    // Look around during pauses (only controllers that can look do).
    bool lookAround = false;
    // Scale of one walk: the step is a random ground direction of up to unit length per axis
    // times this.
    RandomVarianceFloat distancePerMovement{2.0f, 5.0f};

    // The current phase: true while pausing.
    bool still = false;
    // Length of the current phase, seconds.
    float timeInState = 0.0f;

    void TransitionEnter() override;
    void TransitionExit() override;

    // Flips the phase, sets it up and schedules the next flip.
    void Transition();
    void InitializeState();

    bool looking_around() const { return look_routine_ != 0 && is_routine_running(look_routine_); }

  private:
    void StopLookingAround();

    // The look-around routine of the current pause, run by this behaviour; 0 when none.
    RoutineId look_routine_ = 0;
};

}  // namespace triform
