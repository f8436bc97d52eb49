#include "game/enemies/ai/grazing_behavior.h"

#include "platform/app/random.h"
#include "platform/core/scene_object.h"

namespace triform {

void GrazingBehavior::reflect(TypeBuilder<GrazingBehavior>& t) {
    t.inherit<AIBehavior>()
        .field("timeMoving", &GrazingBehavior::timeMoving)
        .field("timeStill", &GrazingBehavior::timeStill)
        .field("lookAround", &GrazingBehavior::lookAround)
        .field("distancePerMovement", &GrazingBehavior::distancePerMovement)
        .field("still", &GrazingBehavior::still)
        .field("timeInState", &GrazingBehavior::timeInState)
        .op("Transition", &GrazingBehavior::Transition)
        .op("InitializeState", &GrazingBehavior::InitializeState);
}

void GrazingBehavior::TransitionEnter() {
    AIBehavior::TransitionEnter();
    invoke("Transition", kFirstTransitionSeconds);
}

void GrazingBehavior::TransitionExit() {
    // The base exit stops the look-around routine with all others; the movement it left
    // behind is reset here.
    AIBehavior::TransitionExit();
    StopLookingAround();
}

void GrazingBehavior::Transition() {
    still = !still;
    InitializeState();
    invoke("Transition", timeInState);
}

void GrazingBehavior::InitializeState() {
    if (still) {
        timeInState = timeStill.NextValue();
        StopLookingAround();
        // The last walk's target is left in place: an actor still short of it walks on.
        if (lookAround && movementController) {
            Routine look = movementController->LookAround(kSecondsBetweenLooks, timeInState);
            if (look.valid()) {
                look_routine_ = start_routine("LookAround", std::move(look));
            }
        }
        return;
    }
    StopLookingAround();
    timeInState = timeMoving.NextValue();
    // Not normalised: diagonal walks reach farther.
    const glm::vec3 direction{Random::Range(-1.0f, 1.0f), 0.0f, Random::Range(-1.0f, 1.0f)};
    if (movementController) {
        movementController->set_TargetPosition(object().position() +
                                               direction * distancePerMovement.NextValue());
    }
}

void GrazingBehavior::StopLookingAround() {
    if (look_routine_ == 0) {
        return;
    }
    stop_routine(look_routine_);
    look_routine_ = 0;
    if (movementController) {
        movementController->ResetMovement();
    }
}

}  // namespace triform
