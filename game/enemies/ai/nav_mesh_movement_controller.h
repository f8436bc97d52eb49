#pragma once
// A movement controller that walks the actor with the navigation agent on its object: speed,
// turning speed, destination and the agent's position and rotation updates follow the
// controller's properties. Without an agent, or with a disabled one, it changes nothing.
#include <optional>

#include "game/enemies/ai/actor_movement_controller.h"
#include "platform/nav/nav_mesh_agent.h"

namespace triform {

class NavMeshMovementController : public ActorMovementController {
  public:
    static void reflect(TypeBuilder<NavMeshMovementController>& t);

    static constexpr float kRadiansToDegrees = 57.29578f;
    // How far the look-around rays reach to each side.
    static constexpr float kLookRayLength = 5.0f;

    NavMeshMovementController();

    Signal<> StartLookInPlace;
    Signal<> StopLookInPlace;

    Ref<NavMeshAgent> navAgent;

    float MovementSpeed() const { return movementSpeed; }
    void set_MovementSpeed(float value);
    // Radians per second.
    float TurningSpeed() const { return turningSpeed; }
    void set_TurningSpeed(float value);

    void on_created() override;
    void on_destroyed() override;

    void ResetMovement() override;
    Routine LookAround(float secondsBetweenLooks, float totalSeconds) override;
    // Turns towards `point` without walking.
    void LookInPlace(glm::vec3 point);

  private:
    // Finds the agent when it is still unknown (a state may be entered before this controller
    // is created); true when there is one and it is enabled.
    bool agent_usable();
    void apply(std::string_view property);
    Routine look_around(float secondsBetweenLooks, float totalSeconds);

    float movementSpeed = 10.0f;
    float turningSpeed = 2.0f;
    Signal<ActorMovementController&, std::string_view>::Connection subscription_ = 0;
    // The target last handed to the agent: the agent keeps it snapped onto the mesh, so the
    // same target must not count as a new one.
    std::optional<glm::vec3> applied_target_;
};

}  // namespace triform
