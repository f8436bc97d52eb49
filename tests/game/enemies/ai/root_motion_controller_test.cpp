// The animator kind of movement controller: gaits, directions and the move switch become the
// state animator's parameters, and the actor turns to face where it goes.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <string>
#include <vector>

#include "ai_scene.h"
#include "game/enemies/ai/root_motion_movement_controller.h"
#include "platform/anim/animator.h"

namespace triform::ai_test {
namespace {

// Drives the root-motion movement controller through its setters and reads the results from the
// state animator's parameters. The fixture builds one actor carrying the animator, its two float
// and two bool parameters and the controller, and keeps a pointer to the animator, so add_actor
// has to run before a test reads it. Each test starts the scene, runs one frame and then
// alternates setters and checks with no frame between them, so the controller has to write its
// parameters inside the setter call.
class RootMotionControllerTest : public AiScene {
  protected:
    RootMotionMovementController& add_actor(const glm::vec3& position) {
        SceneObject& actor = create("Actor");
        actor.set_position(position);
        animator_ = &actor.add_component<Animator>();
        for (const char* name : {"Input X", "Input Z"}) {
            animator_->parameters.push_back({name, ParameterType::Float, false, 0.0f});
        }
        for (const char* name : {"Moving", "Running"}) {
            animator_->parameters.push_back({name, ParameterType::Bool, false, 0.0f});
        }
        auto& controller = actor.add_component<RootMotionMovementController>();
        return controller;
    }
    Animator* animator_ = nullptr;
};

struct GaitCase {
    MovementState state;
    bool moving;
    bool running;
    float input_z;
};

TEST_F(RootMotionControllerTest, EachGaitSetsTheAnimatorParameters) {
    // The order matters: the stealth row expects 0.9 and Running only because it follows the
    // running row. Placed straight after walking it would have to expect 0.5 and false.
    const std::vector<GaitCase> cases = {
        {MovementState::Walking, true, false, 0.5f},
        {MovementState::Running, true, true, 0.9f},
        {MovementState::Stealth, true, true, 0.9f},  // left as the gait before it
        {MovementState::None, false, false, 0.0f},
    };
    auto& controller = add_actor({0.0f, 0.0f, 0.0f});
    start();
    step();
    // Seeded with a non-zero value so that the zero read in the first case proves the controller
    // writes this parameter, rather than leaving it at its default.
    animator_->set_float("Input X", 0.7f);
    for (const GaitCase& c : cases) {
        controller.set_MovementState(c.state);
        const std::string label = std::to_string(static_cast<int>(c.state));
        EXPECT_EQ(animator_->get_bool("Moving"), c.moving) << label;
        EXPECT_EQ(animator_->get_bool("Running"), c.running) << label;
        EXPECT_FLOAT_EQ(animator_->get_float("Input Z"), c.input_z) << label;
        EXPECT_FLOAT_EQ(controller.ForwardSpeed(), c.input_z) << label;
        EXPECT_FLOAT_EQ(animator_->get_float("Input X"), 0.0f) << label;
    }
}

TEST_F(RootMotionControllerTest, ATargetTurnsTheActorOnTheGroundAndDrivesTheInputs) {
    auto& controller = add_actor({1.0f, 0.0f, 1.0f});
    start();
    step();
    controller.set_MovementState(MovementState::Running);
    // The offset from (1, 0, 1) is (3, 2, 0). TargetDirection keeps it whole, neither normalised
    // nor flattened, while the facing drops the height and becomes +x.
    controller.set_TargetPosition({4.0f, 2.0f, 1.0f});  // to +x, and above
    const glm::vec3 forward = controller.object().forward();
    EXPECT_NEAR(forward.x, 1.0f, 1e-4f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-4f);
    EXPECT_EQ(controller.TargetDirection(), glm::vec3(3.0f, 2.0f, 0.0f));
    EXPECT_TRUE(animator_->get_bool("Moving"));
    EXPECT_FLOAT_EQ(animator_->get_float("Input Z"), 0.9f);

    // The switch may only mask the movement: turning it back on restores 0.9 with no new gait or
    // target, so the controller has to remember both.
    controller.set_CanMove(false);
    EXPECT_FALSE(animator_->get_bool("Moving"));
    EXPECT_FLOAT_EQ(animator_->get_float("Input Z"), 0.0f);
    controller.set_CanMove(true);
    EXPECT_TRUE(animator_->get_bool("Moving"));
    EXPECT_FLOAT_EQ(animator_->get_float("Input Z"), 0.9f);
}

TEST_F(RootMotionControllerTest, TargetAtTheActorOrAtZeroHoldsStill) {
    auto& controller = add_actor({2.0f, 0.0f, 2.0f});
    start();
    step();
    controller.set_MovementState(MovementState::Walking);
    // The first target gives a zero offset. The second is a real (-2, 0, -2) away, yet a target at
    // the world origin counts as no target.
    for (const glm::vec3 target : {glm::vec3(2.0f, 0.0f, 2.0f), glm::vec3(0.0f)}) {
        // A real target first gets the actor moving again, so the second pass cannot succeed on
        // the stopped state left by the first.
        controller.set_TargetPosition({5.0f, 0.0f, 5.0f});
        ASSERT_TRUE(animator_->get_bool("Moving"));
        controller.set_TargetPosition(target);
        EXPECT_EQ(controller.TargetDirection(), glm::vec3(0.0f));
        EXPECT_FALSE(animator_->get_bool("Moving"));
        EXPECT_FLOAT_EQ(animator_->get_float("Input Z"), 0.0f);
    }
}

TEST_F(RootMotionControllerTest, ResetClearsTheDirection) {
    auto& controller = add_actor({0.0f, 0.0f, 0.0f});
    start();
    step();
    controller.set_MovementState(MovementState::Walking);
    // A direction given directly starts the movement without any target position, and the reset
    // has to undo that as well.
    controller.set_TargetDirection({0.0f, 0.0f, -1.0f});
    ASSERT_TRUE(animator_->get_bool("Moving"));
    controller.ResetMovement();
    EXPECT_EQ(controller.TargetDirection(), glm::vec3(0.0f));
    EXPECT_FALSE(animator_->get_bool("Moving"));
}

}  // namespace
}  // namespace triform::ai_test
