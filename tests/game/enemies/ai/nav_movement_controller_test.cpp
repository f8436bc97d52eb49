// The navigation kind of movement controller on a real nav mesh: agent settings follow the
// controller's properties, the same target is not planned twice, and looking around.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <limits>

#include "ai_scene.h"
#include "game/enemies/ai/nav_mesh_movement_controller.h"
#include "platform/nav/nav_mesh_agent.h"

namespace triform::ai_test {
namespace {

// Puts an actor with an agent and a controller on a floor, changes properties on the controller
// and reads the result from the agent, from the actor's position or from the log. The agent tests
// add the floor and the actor before start(). Where a path matters, a step follows the new target,
// because the search finishes only with the next frame. The fixture keeps a pointer to the agent
// of the actor added last, so a test can compare both sides directly.
class NavMovementControllerTest : public AiScene {
  protected:
    // An actor with an agent and a navigation controller on open floor.
    NavMeshMovementController& add_actor(const glm::vec3& position) {
        SceneObject& actor = create("Actor");
        actor.set_position(position);
        agent_ = &actor.add_component<NavMeshAgent>();
        return actor.add_component<NavMeshMovementController>();
    }
    static float ground_distance(const glm::vec3& a, const glm::vec3& b) {
        // Height is left out, so a difference in y between the actor and its target does not count
        // as distance.
        return std::hypot(a.x - b.x, a.z - b.z);
    }
    NavMeshAgent* agent_ = nullptr;
};

TEST_F(NavMovementControllerTest, TurningSpeedInRadiansBecomesDegreesOnTheAgent) {
    add_floor();
    auto& controller = add_actor({0.0f, 0.0f, 0.0f});
    start();
    controller.set_TurningSpeed(5.0f);
    // 5 rad/s times 180/pi is about 286.48 degrees per second; the movement speed below is passed
    // on without conversion.
    EXPECT_NEAR(agent_->angular_speed(), 286.48f, 0.01f);
    controller.set_MovementSpeed(7.0f);
    EXPECT_FLOAT_EQ(agent_->speed(), 7.0f);
}

TEST_F(NavMovementControllerTest, CanMoveAndCanTurnSwitchTheAgentsUpdates) {
    add_floor();
    auto& controller = add_actor({0.0f, 0.0f, 0.0f});
    start();
    controller.set_CanMove(false);
    controller.set_CanTurn(false);
    EXPECT_FALSE(agent_->update_position);
    EXPECT_FALSE(agent_->update_rotation);
    controller.set_CanMove(true);
    controller.set_CanTurn(true);
    EXPECT_TRUE(agent_->update_position);
    EXPECT_TRUE(agent_->update_rotation);
}

TEST_F(NavMovementControllerTest, TheSameTargetTwiceNotifiesTwiceButPlansOnce) {
    add_floor();
    auto& controller = add_actor({-10.0f, 0.0f, 0.0f});
    start();
    ASSERT_TRUE(agent_->is_on_nav_mesh());
    NotificationLog log(controller);
    const glm::vec3 target{10.0f, 0.0f, 0.0f};
    controller.set_TargetPosition(target);
    step();
    ASSERT_TRUE(agent_->has_path());
    ASSERT_FALSE(agent_->path_pending());
    // Taken once the path is complete, as the reference for the repeated target below.
    const float left = agent_->remaining_distance();

    controller.set_TargetPosition(target);
    EXPECT_EQ(log.count("TargetPosition"), 2);
    // A new plan would be searched for until the next frame.
    EXPECT_FALSE(agent_->path_pending());
    EXPECT_FLOAT_EQ(agent_->remaining_distance(), left);

    // A target that differs must get through, or the check for repeats would also swallow real
    // changes.
    controller.set_TargetPosition({10.0f, 0.0f, 5.0f});
    EXPECT_LT(ground_distance(agent_->destination(), {10.0f, 0.0f, 5.0f}), 0.1f);
}

TEST_F(NavMovementControllerTest, WalksToTheTargetAndReportsStartAndStop) {
    add_floor();
    auto& controller = add_actor({-10.0f, 0.0f, -10.0f});
    start();
    NotificationLog log(controller);
    controller.set_MovementSpeed(6.0f);
    controller.set_TargetPosition({0.0f, 0.0f, -10.0f});
    step_seconds(0.5);
    EXPECT_EQ(log.starts, 1);
    // The walk is 10 units at 6 units/s, a little under 2 s. The 4.5 s in total leave room for
    // slowing down and for the 0.25 s of stillness that a stop needs.
    step_seconds(4.0);
    EXPECT_LT(ground_distance(controller.object().position(), {0.0f, 0.0f, -10.0f}), 0.3f);
    EXPECT_EQ(log.starts, 1);
    EXPECT_EQ(log.stops, 1);
    EXPECT_FALSE(controller.IsMoving());
}

TEST_F(NavMovementControllerTest, WithoutAUsableAgentNotificationsChangeNothing) {
    add_floor();
    auto& controller = add_actor({0.0f, 0.0f, 0.0f});
    start();
    const float angular = agent_->angular_speed();
    // Switched off before the setters run; the agent must then keep its old angular speed and its
    // position updates, although the controller's own properties change.
    agent_->set_enabled(false);
    controller.set_TurningSpeed(5.0f);
    controller.set_CanMove(false);
    controller.set_TargetPosition({5.0f, 0.0f, 5.0f});
    EXPECT_FLOAT_EQ(agent_->angular_speed(), angular);
    EXPECT_TRUE(agent_->update_position);

    // With no agent at all the calls must still work. ResetMovement replaces the target (1, 0, 1)
    // by the actor's own position, the origin.
    auto& lonely = create("NoAgent").add_component<NavMeshMovementController>();
    lonely.set_TargetPosition({1.0f, 0.0f, 1.0f});
    lonely.ResetMovement();
    step();
    EXPECT_EQ(lonely.TargetPosition(), glm::vec3(0.0f));
}

TEST_F(NavMovementControllerTest, LookAroundTurnsInPlaceForTheWholeSecondsOfItsBudget) {
    add_floor();
    auto& controller = add_actor({0.0f, 0.0f, 0.0f});
    start();
    step();
    int look_starts = 0;
    int look_stops = 0;
    controller.StartLookInPlace.connect([&] { ++look_starts; });
    controller.StopLookInPlace.connect([&] { ++look_stops; });
    const glm::vec3 standing = controller.object().position();
    // Both sides free: each cycle looks right, then left, 0.5 s each; 2.7 s counts as 2.
    controller.start_routine("look", controller.LookAround(0.5f, 2.7f));
    // No step has run since the routine was started, so its first part, up to the first wait,
    // executes inside start_routine.
    EXPECT_EQ(look_starts, 1);
    EXPECT_FALSE(controller.CanMove());
    // Two cycles of 1 s end at 2.0 s. At 1.9 s the look is still going, at 2.1 s it is over; a
    // budget used to the full 2.7 s would fail the second check.
    step_seconds(1.9);
    EXPECT_EQ(look_stops, 0);
    EXPECT_LT(ground_distance(controller.object().position(), standing), 0.05f);
    step_seconds(0.2);
    EXPECT_EQ(look_stops, 1);
    EXPECT_TRUE(controller.CanMove());
    EXPECT_FALSE(controller.is_routine_running("look"));
}

}  // namespace
}  // namespace triform::ai_test
