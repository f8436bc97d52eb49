// Grazing on a nav mesh: pauses and walks alternate at their drawn lengths, the first phase
// a pause; walks move the actor, pauses hold it; looking around runs only during pauses.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <vector>

#include "ai_scene.h"
#include "game/enemies/ai/grazing_behavior.h"
#include "game/enemies/ai/nav_mesh_movement_controller.h"
#include "game/enemies/ai/root_motion_movement_controller.h"
#include "platform/app/random.h"
#include "platform/nav/nav_mesh_agent.h"

namespace triform::ai_test {
namespace {

class GrazingTest : public AiScene {
  protected:
    GrazingBehavior& add_grazer(bool look_around) {
        add_floor();
        SceneObject& actor = create("Grazer");
        actor.add_component<NavMeshAgent>();
        controller_ = &actor.add_component<NavMeshMovementController>();
        auto& grazing = actor.add_component<GrazingBehavior>();
        grazing.timeStill = {1.0f, 1.0f};
        grazing.timeMoving = {2.0f, 2.0f};
        grazing.distancePerMovement = {4.0f, 4.0f};
        grazing.lookAround = look_around;
        return grazing;
    }
    static float ground_distance(const glm::vec3& a, const glm::vec3& b) {
        return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
    }
    NavMeshMovementController* controller_ = nullptr;
};

TEST_F(GrazingTest, PausesAndWalksAlternateStartingWithAPause) {
    Random::seed(3);
    GrazingBehavior& grazing = add_grazer(false);
    start();
    step();
    EXPECT_FALSE(grazing.still) << "nothing before the first transition at 0.1 s";
    // Phase boundaries: pause 0.1..1.1, walk 1.1..3.1, pause 3.1..4.1, walk 4.1..6.1, ...
    struct Phase {
        double at;
        bool still;
        float length;
    };
    const Phase phases[] = {{0.15, true, 1.0f},
                            {1.15, false, 2.0f},
                            {3.15, true, 1.0f},
                            {4.15, false, 2.0f},
                            {6.15, true, 1.0f}};
    int walks_that_moved = 0;
    for (const Phase& phase : phases) {
        step_seconds(phase.at - engine().time().time);
        EXPECT_EQ(grazing.still, phase.still) << "at " << phase.at;
        EXPECT_FLOAT_EQ(grazing.timeInState, phase.length) << "at " << phase.at;
        const glm::vec3 before = grazing.object().position();
        const glm::vec3 target = controller_->TargetPosition();
        step_seconds(0.8);
        const float moved = ground_distance(before, grazing.object().position());
        if (!phase.still) {
            // A step of up to 4 units along each axis from where the walk began.
            EXPECT_LE(std::abs(target.x - before.x), 4.0f + 1e-3f);
            EXPECT_LE(std::abs(target.z - before.z), 4.0f + 1e-3f);
            walks_that_moved += moved > 0.5f ? 1 : 0;
        }
    }
    EXPECT_EQ(walks_that_moved, 2);
}

TEST_F(GrazingTest, LooksAroundOnlyDuringPausesAndStopsForTheWalk) {
    GrazingBehavior& grazing = add_grazer(true);
    grazing.timeStill = {3.0f, 3.0f};
    int look_starts = 0;
    start();
    controller_->StartLookInPlace.connect([&] { ++look_starts; });
    step_seconds(0.2);
    ASSERT_TRUE(grazing.still);
    EXPECT_EQ(look_starts, 1);
    EXPECT_TRUE(grazing.looking_around());
    EXPECT_FALSE(controller_->CanMove()) << "looking in place";
    // Looks take 2 s each: the routine is still going when the walk begins at 3.1 s.
    step_seconds(3.0);
    ASSERT_FALSE(grazing.still);
    EXPECT_FALSE(grazing.looking_around());
    EXPECT_TRUE(controller_->CanMove());
    EXPECT_EQ(look_starts, 1);

    // Leaving the state during a pause's look resets the movement.
    step_seconds(2.0);
    ASSERT_TRUE(grazing.still);
    ASSERT_TRUE(grazing.looking_around());
    grazing.set_enabled(false);
    EXPECT_FALSE(grazing.looking_around());
    EXPECT_TRUE(controller_->CanMove());
    EXPECT_FALSE(grazing.is_invoking("Transition"));
}

TEST_F(GrazingTest, AControllerThatCannotLookOnlyPauses) {
    SceneObject& actor = create("Animal");
    actor.add_component<RootMotionMovementController>();
    auto& grazing = actor.add_component<GrazingBehavior>();
    grazing.timeStill = {1.0f, 1.0f};
    grazing.lookAround = true;
    start();
    step_seconds(0.2);
    EXPECT_TRUE(grazing.still);
    EXPECT_FALSE(grazing.looking_around());
}

}  // namespace
}  // namespace triform::ai_test
