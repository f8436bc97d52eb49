#pragma once
// Turns what an AI behaviour asks for (a target position, a gait, may it move or turn) into
// motion. Every setter stores its value and raises PropertyChanged with the property's name,
// even when the value is the same; MovementState alone stays quiet when unchanged. The
// physics step measures the actor's ground motion and raises StartMoving at once and
// StopMoving only after 0.25 s of stillness.
#include <glm/vec3.hpp>

#include <string_view>

#include "game/enemies/ai/movement_state.h"
#include "game/enemies/ai/signal.h"
#include "platform/core/behaviour.h"
#include "platform/core/type_builder.h"

namespace triform {

class ActorMovementController : public Behaviour {
  public:
    ~ActorMovementController() override = 0;

    static void reflect(TypeBuilder<ActorMovementController>& t);

    // How long the actor must stand still before the stop is reported.
    static constexpr double kStopConfirmSeconds = 0.25;
    // Ground speeds up to this count as standing: an arriving nav agent creeps on at a few
    // millimetres a second for a long while, which would otherwise never end the motion.
    static constexpr float kStillSpeed = 0.05f;

    // (sender, property name)
    Signal<ActorMovementController&, std::string_view> PropertyChanged;
    Signal<> StartMoving;
    Signal<> StopMoving;

    glm::vec3 TargetPosition() const { return targetPosition; }
    void set_TargetPosition(glm::vec3 value);
    glm::vec3 TargetDirection() const { return targetDirection; }
    void set_TargetDirection(glm::vec3 value);
    bool CanMove() const { return canMove; }
    void set_CanMove(bool value);
    bool CanTurn() const { return canTurn; }
    void set_CanTurn(bool value);
    bool IsMoving() const { return isMoving; }
    void set_IsMoving(bool value);
    triform::MovementState MovementState() const { return movementState; }
    void set_MovementState(triform::MovementState value);

    // Measured ground speed at the last physics step, units per second.
    float measured_speed() const { return speed; }

    void on_created() override;
    void on_physics_step() override;
    void on_destroyed() override;

    // Holds the actor where it stands: target = its position, free to move and turn.
    virtual void ResetMovement();
    // A routine that looks about for `totalSeconds`; kinds that cannot look return none.
    virtual Routine LookAround(float secondsBetweenLooks, float totalSeconds);

    // The delayed stop check (invoked by name).
    void VerifyMovementStopped();

  protected:
    void notify(std::string_view property) { PropertyChanged.emit(*this, property); }

    glm::vec3 targetPosition{0.0f};
    glm::vec3 targetDirection{0.0f};
    bool canMove = true;
    bool canTurn = true;
    bool isMoving = false;
    // Ground-plane position at the last physics step.
    glm::vec3 previousPosition{0.0f};
    float speed = 0.0f;
    // A stop check is pending.
    bool speedVerification = false;
    triform::MovementState movementState = triform::MovementState::None;

  private:
    void SpeedCheck();
    glm::vec3 ground_position() const;
};

}  // namespace triform
