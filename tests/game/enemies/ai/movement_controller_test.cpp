// The movement controllers' property notifications and the physics-step motion measurement
// that reports StartMoving at once and StopMoving only after 0.25 s of stillness.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ai_scene.h"
#include "game/enemies/ai/nav_mesh_movement_controller.h"
#include "game/enemies/ai/root_motion_movement_controller.h"

namespace triform::ai_test {
namespace {

// Creates actors with a movement controller, calls setters or moves the actor by hand, and
// compares what a NotificationLog has gathered with the expected counts and order. Actors are
// built before start() and the log is attached after it, which keeps anything raised during
// startup out of the counts. The motion tests give the actor no agent: displacement comes from
// translate() followed by a step, and the controller has to infer starting and stopping from
// position alone.
class MovementControllerTest : public AiScene {};

// One setter under test: the name its notification is counted under, and a call that passes a
// fixed value, so that running it twice repeats the value for certain.
struct SetterCase {
    std::string property;
    std::function<void(NavMeshMovementController&)> set_same_value;
};

TEST_F(MovementControllerTest, EverySetterNotifiesEvenWhenTheValueIsUnchanged) {
    const std::vector<SetterCase> cases = {
        {"TargetPosition",
         [](auto& c) {
             c.set_TargetPosition({1.0f, 0.0f, 2.0f});
         }},
        {"TargetDirection",
         [](auto& c) {
             c.set_TargetDirection({0.0f, 0.0f, 1.0f});
         }},
        {"CanMove", [](auto& c) { c.set_CanMove(true); }},
        {"CanTurn", [](auto& c) { c.set_CanTurn(false); }},
        {"MovementSpeed", [](auto& c) { c.set_MovementSpeed(4.0f); }},
        {"TurningSpeed", [](auto& c) { c.set_TurningSpeed(1.5f); }},
    };
    auto& controller = create("Actor").add_component<NavMeshMovementController>();
    start();
    NotificationLog log(controller);
    for (const SetterCase& c : cases) {
        // The first call may or may not change the value, depending on the default; the second
        // surely does not. A count of 2 therefore shows that an unchanged value is announced too.
        c.set_same_value(controller);
        c.set_same_value(controller);
        EXPECT_EQ(log.count(c.property), 2) << c.property;
    }
    // One name per case in the log means that no setter announced a second property along with its
    // own.
    EXPECT_EQ(log.by_name.size(), cases.size()) << log.order;
}

TEST_F(MovementControllerTest, AnimatorKindSpeedsNotifyEvenWhenUnchanged) {
    auto& controller = create("Actor").add_component<RootMotionMovementController>();
    start();
    NotificationLog log(controller);
    controller.set_ForwardSpeed(0.0f);
    controller.set_ForwardSpeed(0.0f);
    controller.set_LateralSpeed(0.3f);
    controller.set_LateralSpeed(0.3f);
    EXPECT_EQ(log.count("ForwardSpeed"), 2);
    EXPECT_EQ(log.count("LateralSpeed"), 2);
}

TEST_F(MovementControllerTest, TheSameMovementStateTwiceNotifiesOnce) {
    auto& controller = create("Actor").add_component<NavMeshMovementController>();
    start();
    NotificationLog log(controller);
    // Unlike the setters above, this one drops repeats: Running twice counts 1, and the change to
    // None brings the total to 2.
    controller.set_MovementState(MovementState::Running);
    controller.set_MovementState(MovementState::Running);
    EXPECT_EQ(log.count("MovementState"), 1);
    controller.set_MovementState(MovementState::None);
    EXPECT_EQ(log.count("MovementState"), 2);
    EXPECT_EQ(controller.MovementState(), MovementState::None);
}

TEST_F(MovementControllerTest, ResetHoldsTheActorWhereItStands) {
    SceneObject& actor = create("Actor");
    actor.set_position({3.0f, 1.0f, -2.0f});
    auto& controller = actor.add_component<NavMeshMovementController>();
    start();
    // All three properties are moved away from their reset values before the log is attached, so
    // the log holds only what ResetMovement itself raises.
    controller.set_TargetPosition({9.0f, 0.0f, 9.0f});
    controller.set_CanMove(false);
    controller.set_CanTurn(false);
    NotificationLog log(controller);
    controller.ResetMovement();
    EXPECT_EQ(controller.TargetPosition(), glm::vec3(3.0f, 1.0f, -2.0f));
    EXPECT_TRUE(controller.CanMove());
    EXPECT_TRUE(controller.CanTurn());
    // The log appends each name with a trailing space, so this one string checks the order and
    // also that nothing was raised twice or in addition.
    EXPECT_EQ(log.order, "TargetPosition CanMove CanTurn ");
}

// The actor is moved by hand at 3 units/s along x for `moving` seconds, stands still for
// `still`, moves again for `moving`, then stands still for good.
struct StillCase {
    // Length of the pause in seconds, counted after the first stretch of movement.
    double still;
    // 0 when the pause is shorter than the 0.25 s limit, 1 when it is longer.
    int stops_during_the_pause;
};

class MotionMeasurementTest : public AiScene, public testing::WithParamInterface<StillCase> {
  protected:
    void move_for(SceneObject& actor, double seconds, glm::vec3 velocity) {
        // Adding 0.5 before the cast rounds to the nearest frame; plain truncation could lose a
        // frame when the quotient lands just below a whole number.
        const int frames = static_cast<int>(seconds / kFrame + 0.5);
        for (int i = 0; i < frames; ++i) {
            // The actor is moved before the step, so each step finds one frame's worth of new
            // displacement.
            actor.translate(velocity * kFrame);
            step(kFrame);
        }
    }
};

TEST_P(MotionMeasurementTest, StopIsReportedOnlyAfterAQuarterSecondOfStillness) {
    SceneObject& actor = create("Actor");
    actor.set_position({5.0f, 0.0f, 5.0f});
    auto& controller = actor.add_component<NavMeshMovementController>();
    start();
    NotificationLog log(controller);
    step_seconds(0.5);
    EXPECT_EQ(log.starts, 0) << "standing at its spawn point is no motion";

    const glm::vec3 along_x{3.0f, 0.0f, 0.0f};
    move_for(actor, 0.3, along_x);
    EXPECT_EQ(log.starts, 1);
    EXPECT_TRUE(controller.IsMoving());
    EXPECT_NEAR(controller.measured_speed(), 3.0f, 0.5f);

    step_seconds(GetParam().still);
    EXPECT_EQ(log.stops, GetParam().stops_during_the_pause);
    move_for(actor, 0.3, along_x);
    EXPECT_TRUE(controller.IsMoving());
    // A new start is only reported after a reported stop. With a pause of 0.22 s the count stays
    // 1; with 0.4 s it becomes 2.
    EXPECT_EQ(log.starts, 1 + GetParam().stops_during_the_pause);

    // The final stillness is split around the limit: 0.2 s in total is too short for a stop, and
    // the next 0.15 s bring it to 0.35 s, past 0.25 s.
    step_seconds(0.2);
    EXPECT_EQ(log.stops, GetParam().stops_during_the_pause);
    step_seconds(0.15);
    EXPECT_EQ(log.stops, GetParam().stops_during_the_pause + 1);
    EXPECT_FALSE(controller.IsMoving());
}

INSTANTIATE_TEST_SUITE_P(StillPeriods, MotionMeasurementTest,
                         testing::Values(StillCase{0.05, 0}, StillCase{0.15, 0}, StillCase{0.22, 0},
                                         StillCase{0.4, 1}));

TEST_F(MotionMeasurementTest, RisingAndFallingIsNoGroundMotion) {
    SceneObject& actor = create("Actor");
    auto& controller = actor.add_component<NavMeshMovementController>();
    start();
    NotificationLog log(controller);
    // The actor climbs about 2 units in half a second, which would count as motion if height were
    // part of the measurement.
    move_for(actor, 0.5, {0.0f, 4.0f, 0.0f});
    EXPECT_EQ(log.starts, 0);
    EXPECT_FALSE(controller.IsMoving());
}

}  // namespace
}  // namespace triform::ai_test
