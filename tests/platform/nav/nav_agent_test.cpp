// NavMeshAgent components walking the wall level through engine frames on a real nav mesh.
#include <gmock/gmock.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "nav_scene_fixture.h"
#include "platform/core/type_registry.h"

namespace triform::nav::test {
namespace {

using testing::HasSubstr;

// Walks nav mesh agents through a level with one wall by stepping the engine, and compares what
// the agents report with where their scene objects end up. Tests build the level, add agents,
// start the scene and then set destinations, since an agent has to be on the mesh to accept one.
// After that they step a fixed time or call run_until with a condition and a time limit, taking a
// positive result as success. The two points below lie on opposite sides of the wall, 10 units
// apart in a straight line.
const glm::vec3 kSouthOfWall{-10.0f, 0.0f, -5.0f};
const glm::vec3 kNorthOfWall{-10.0f, 0.0f, 5.0f};

class NavAgentTest : public NavSceneFixture {};

TEST_F(NavAgentTest, WalksAroundTheWallAndTheObjectFollows) {
    build_wall_level();
    NavMeshAgent& agent = add_agent("Walker", kSouthOfWall);
    start();
    ASSERT_TRUE(agent.is_on_nav_mesh());
    ASSERT_TRUE(agent.set_destination(kNorthOfWall));
    EXPECT_GT(agent.remaining_distance(), 20.0f);  // the way round, not the 10 across

    float furthest_x = -std::numeric_limits<float>::infinity();
    bool went_through_wall = false;
    // The condition also serves as a probe along the way: it records the furthest x and latches
    // any contact with the wall, which the end position alone could not show.
    const float took = run_until(
        [&] {
            const glm::vec3 p = agent.object().position();
            furthest_x = std::max(furthest_x, p.x);
            went_through_wall = went_through_wall || inside_wall(p, 0.2f);
            EXPECT_LT(horizontal_distance(p, agent.next_position()), 1e-4f);
            return arrived(agent);
        },
        30.0f);
    ASSERT_GT(took, 0.0f) << "still " << agent.remaining_distance() << " to go";
    EXPECT_FALSE(went_through_wall);
    // The end point has the same x as the start, so only the furthest x reached tells that the
    // walk went round this end of the wall.
    EXPECT_GT(furthest_x, kWallMaxX);
    EXPECT_LT(horizontal_distance(agent.object().position(), kNorthOfWall), 0.2f);
    EXPECT_NEAR(agent.object().position().y, 0.0f, 0.3f);
    // Arriving does not clear the path; the agent keeps it until something else replaces it.
    EXPECT_TRUE(agent.has_path());
    EXPECT_FALSE(agent.path_pending());
}

TEST_F(NavAgentTest, StoppingDistanceHaltsShortOfTheDestination) {
    build_wall_level();
    NavMeshAgent& agent = add_agent("Walker", {-15.0f, 0.0f, -10.0f});
    agent.stopping_distance = 2.0f;
    start();
    ASSERT_TRUE(agent.set_destination({5.0f, 0.0f, -10.0f}));
    // Speed is also near zero before the agent sets off, so the time condition keeps the wait from
    // ending on the first frames.
    ASSERT_GT(
        run_until(
            [&] { return glm::length(agent.velocity()) < 0.01f && engine_.time().time > 1.0; },
            20.0f),
        0.0f);
    const float left = horizontal_distance(agent.object().position(), {5.0f, 0.0f, -10.0f});
    EXPECT_GT(left, 1.5f);
    EXPECT_LT(left, 2.5f);
    // The remaining distance is measured to the destination itself and not to the stopping point,
    // so it settles near 2 and not near 0.
    EXPECT_NEAR(agent.remaining_distance(), left, 0.2f);
    EXPECT_TRUE(agent.has_path());
}

TEST_F(NavAgentTest, SpeedSetWhileWalkingChangesTheArrivalTime) {
    build_wall_level();
    // Two walkers on open floor, 30 units each; the second speeds up to 7 after a second.
    NavMeshAgent& steady = add_agent("Steady", {-15.0f, 0.0f, -10.0f});
    NavMeshAgent& hurried = add_agent("Hurried", {-15.0f, 0.0f, 10.0f});
    start();
    ASSERT_TRUE(steady.set_destination({15.0f, 0.0f, -10.0f}));
    ASSERT_TRUE(hurried.set_destination({15.0f, 0.0f, 10.0f}));
    step_seconds(1.0f);
    hurried.set_speed(7.0f);
    // Gives the second walker time to gain speed from 3.5 to 7 before its velocity is read.
    step_seconds(0.5f);
    EXPECT_NEAR(glm::length(hurried.velocity()), 7.0f, 0.1f);
    EXPECT_NEAR(glm::length(steady.velocity()), 3.5f, 0.1f);

    float hurried_at = -1.0f;
    const float steady_at = run_until(
        [&] {
            // Keeps only the first arrival time of the faster walker, while the run goes on until
            // the slower one is there.
            if (hurried_at < 0.0f && arrived(hurried)) {
                hurried_at = static_cast<float>(engine_.time().time);
            }
            return arrived(steady);
        },
        20.0f);
    ASSERT_GT(steady_at, 0.0f);
    ASSERT_GT(hurried_at, 0.0f);
    // 30 units at 3.5 take ~8.6 s plus speeding up and braking; the last 26.5 units at 7
    // instead of 3.5 save ~3.8 s.
    EXPECT_GT(steady_at + 1.5f, 30.0f / 3.5f);
    // The run started 1.5 seconds after the destinations were set, hence the added 1.5. The whole
    // walk must take between 30 / 3.5 = 8.57 and 10.17 seconds.
    EXPECT_LT(steady_at + 1.5f, 30.0f / 3.5f + 1.6f);
    // hurried_at is engine time while steady_at counts from the start of the run, so the 1.5
    // brings both to nearly the same origin. The expected gap is 7.57 - 3.79 = 3.79 seconds.
    EXPECT_NEAR(steady_at + 1.5f - hurried_at, 26.5f / 3.5f - 26.5f / 7.0f, 0.8f);
}

class NavAgentTurnTest : public NavSceneFixture, public testing::WithParamInterface<float> {};

TEST_P(NavAgentTurnTest, TurnsTheObjectAtItsAngularSpeed) {
    const float degrees_per_second = GetParam();
    build_wall_level();
    NavMeshAgent& agent = add_agent("Turner", {0.0f, 0.0f, -10.0f});
    agent.set_angular_speed(degrees_per_second);
    start();
    ASSERT_TRUE(agent.set_destination({12.0f, 0.0f, -10.0f}));  // due +x: a 90 degree turn

    // Starts with the yaw before any step, so that the first frame also has a predecessor to
    // compare with.
    std::vector<float> yaws{yaw_of(agent.object())};
    for (int i = 0; i < 120; ++i) {
        engine_.step(kFrame);
        yaws.push_back(yaw_of(agent.object()));
    }
    const float per_frame = degrees_per_second * kFrame;
    int turning_frames = 0;
    // Stops one full step short of 90 degrees, because the last step only covers the angle that is
    // left and would fail the rate check.
    for (std::size_t i = 1; i < yaws.size() && yaws[i] < 90.0f - per_frame; ++i) {
        const float turned = yaws[i] - yaws[i - 1];
        // Frames without any turn are passed over, such as those before the agent begins to move.
        if (turned > 0.0f) {
            EXPECT_NEAR(turned, per_frame, 0.02f) << "frame " << i;
            ++turning_frames;
        }
    }
    // Guards against an empty loop: an object that snapped to 90 degrees in one frame would leave
    // no step to check. The 2 allows for the shortened last step and for rounding.
    EXPECT_GE(turning_frames, static_cast<int>(90.0f / per_frame) - 2);
    EXPECT_NEAR(yaws.back(), 90.0f, 1.0f);
}

// 286.48 degrees per second is 5 radians per second.
INSTANTIATE_TEST_SUITE_P(Rates, NavAgentTurnTest, testing::Values(286.48f, 90.0f));

TEST_F(NavAgentTest, WarpTeleportsAndWalksOnFromThere) {
    build_wall_level();
    NavMeshAgent& agent = add_agent("Walker", kSouthOfWall);
    start();
    ASSERT_TRUE(agent.set_destination(kNorthOfWall));
    step_seconds(1.0f);

    ASSERT_TRUE(agent.warp({-10.0f, 0.0f, 15.0f}));  // already past the wall
    EXPECT_LT(horizontal_distance(agent.object().position(), {-10.0f, 0.0f, 15.0f}), 1e-3f);
    // Read before any frame is stepped: a warp drops the speed at once and does not let the agent
    // brake.
    EXPECT_EQ(glm::length(agent.velocity()), 0.0f);
    step_frames(2);
    // From z = 15 to the destination at z = 5 is 10 units. No new destination was set, so the warp
    // must have kept the old one.
    EXPECT_LT(agent.remaining_distance(), 10.5f);  // planned again from the new point
    EXPECT_GT(run_until([&] { return arrived(agent); }, 10.0f), 0.0f);

    const glm::vec3 before = agent.object().position();
    // A failed warp returns false and leaves the object exactly where it was, hence the comparison
    // without tolerance.
    EXPECT_FALSE(agent.warp({100.0f, 0.0f, 100.0f}));
    EXPECT_EQ(agent.object().position(), before);
}

TEST_F(NavAgentTest, GameCodeMovingAFollowedObjectMovesTheAgent) {
    build_wall_level();
    NavMeshAgent& agent = add_agent("Walker", kSouthOfWall);
    start();
    step_frames(2);
    // The agent has no destination here, so nothing walks it away from the new place and a tight
    // tolerance can be used after the frame.
    agent.object().set_position({-10.0f, 0.0f, 12.0f});
    step_frames(1);
    EXPECT_LT(horizontal_distance(agent.next_position(), {-10.0f, 0.0f, 12.0f}), 1e-3f);
    EXPECT_LT(horizontal_distance(agent.object().position(), {-10.0f, 0.0f, 12.0f}), 1e-3f);
}

TEST_F(NavAgentTest, WithoutUpdatePositionTheAgentWalksAloneAndIsNotDragged) {
    build_wall_level();
    NavMeshAgent& agent = add_agent("Walker", {-15.0f, 0.0f, -10.0f});
    agent.update_position = false;
    start();
    ASSERT_TRUE(agent.set_destination({15.0f, 0.0f, -10.0f}));
    step_seconds(1.0f);
    // With update_position off the agent does not write to the object at all, so the position must
    // be equal to the last bit.
    EXPECT_EQ(agent.object().position(), glm::vec3(-15.0f, 0.0f, -10.0f));
    const glm::vec3 walked = agent.next_position();
    EXPECT_GT(walked.x, -13.5f);

    // Game code puts the object somewhere else; the agent carries on from where it was.
    agent.object().set_position({-15.0f, 0.0f, 10.0f});
    step_seconds(1.0f);
    EXPECT_NEAR(agent.next_position().z, -10.0f, 0.1f);
    // At 3.5 units per second another second adds about 3.5 units. A pull back to the object would
    // show in x here and in z above.
    EXPECT_GT(agent.next_position().x, walked.x + 3.0f);
    EXPECT_EQ(agent.object().position(), glm::vec3(-15.0f, 0.0f, 10.0f));
}

TEST_F(NavAgentTest, TimeScaleZeroFreezesAgents) {
    build_wall_level();
    NavMeshAgent& agent = add_agent("Walker", {-15.0f, 0.0f, -10.0f});
    start();
    ASSERT_TRUE(agent.set_destination({15.0f, 0.0f, -10.0f}));
    step_seconds(1.0f);
    const glm::vec3 frozen_at = agent.object().position();
    engine_.set_time_scale(0.0f);
    step_seconds(2.0f);
    // Exact equality is meant: two seconds of frames at scale zero must not add even a tiny
    // movement.
    EXPECT_EQ(agent.object().position(), frozen_at);
    EXPECT_EQ(agent.next_position(), frozen_at);
    engine_.set_time_scale(1.0f);
    step_seconds(0.5f);
    // Half a second at 3.5 units per second is 1.75 units, so one unit leaves room for speeding up
    // again.
    EXPECT_GT(agent.object().position().x, frozen_at.x + 1.0f);
}

TEST_F(NavAgentTest, StopHoldsTheAgentAndResumeWalksOn) {
    build_wall_level();
    NavMeshAgent& agent = add_agent("Walker", {-15.0f, 0.0f, -10.0f});
    start();
    ASSERT_TRUE(agent.set_destination({15.0f, 0.0f, -10.0f}));
    step_seconds(1.0f);
    agent.stop();
    step_seconds(1.0f);  // brakes at 8 units/s^2: still well within the second
    const glm::vec3 held = agent.object().position();
    step_seconds(1.0f);
    EXPECT_LT(horizontal_distance(agent.object().position(), held), 1e-3f);
    EXPECT_TRUE(agent.is_stopped());
    EXPECT_TRUE(agent.has_path());
    // The way is straight along x to 15, so the distance left is simply 15 minus the current x.
    // Stopping holds the agent but keeps its path and destination.
    EXPECT_NEAR(agent.remaining_distance(), 15.0f - held.x, 0.1f);

    agent.resume();
    EXPECT_GT(run_until([&] { return arrived(agent); }, 15.0f), 0.0f);
}

TEST_F(NavAgentTest, AnAgentSpawnedMidGameJoinsTheCrowd) {
    build_wall_level();
    start();
    step_frames(5);
    NavMeshAgent& late = add_agent("Late", kSouthOfWall);
    // Asked before any further frame: adding the component to a running scene puts the agent on
    // the mesh straight away.
    EXPECT_TRUE(late.is_on_nav_mesh());
    ASSERT_TRUE(late.set_destination(kNorthOfWall));
    EXPECT_GT(run_until([&] { return arrived(late); }, 30.0f), 0.0f);
}

TEST_F(NavAgentTest, DisablingLeavesTheCrowdAndEnablingRejoinsAtTheObject) {
    build_wall_level();
    NavMeshAgent& agent = add_agent("Walker", kSouthOfWall);
    start();
    ASSERT_EQ(navigation().crowd()->agent_count(), 1);

    agent.set_enabled(false);
    EXPECT_FALSE(agent.is_on_nav_mesh());
    EXPECT_EQ(navigation().crowd()->agent_count(), 0);
    // An agent outside the crowd refuses a destination and reports it by returning false.
    EXPECT_FALSE(agent.set_destination(kNorthOfWall));

    // Moved while the agent is out of the crowd, so that joining again has to take its place from
    // the object and not from where it last walked.
    agent.object().set_position({5.0f, 0.0f, 10.0f});
    agent.set_enabled(true);
    EXPECT_TRUE(agent.is_on_nav_mesh());
    EXPECT_LT(horizontal_distance(agent.next_position(), {5.0f, 0.0f, 10.0f}), 1e-3f);

    // Switching the object off and on has the same effect on the crowd as disabling and enabling
    // the component.
    agent.object().set_active(false);
    EXPECT_EQ(navigation().crowd()->agent_count(), 0);
    agent.object().set_active(true);
    EXPECT_EQ(navigation().crowd()->agent_count(), 1);
}

TEST_F(NavAgentTest, DestroyingAWalkingAgentsObjectIsSafe) {
    build_wall_level();
    NavMeshAgent& doomed = add_agent("Doomed", kSouthOfWall);
    NavMeshAgent& other = add_agent("Other", {-12.0f, 0.0f, -5.0f});
    start();
    ASSERT_TRUE(doomed.set_destination(kNorthOfWall));
    ASSERT_TRUE(other.set_destination(kNorthOfWall));
    step_seconds(1.0f);
    scene_->destroy(doomed.object());
    step_frames(1);
    // Two counts are checked because the crowd and the navigation each keep their own; the
    // destroyed agent must be gone from both after one frame.
    EXPECT_EQ(navigation().crowd()->agent_count(), 1);
    EXPECT_EQ(navigation().agent_count(), 1);
    EXPECT_GT(run_until([&] { return arrived(other); }, 30.0f), 0.0f);

    // Taken before the destruction, since the object itself can no longer be asked afterwards.
    // Here the reference must be dead without a frame in between.
    ObjectRef other_ref = other.object().ref();
    scene_->destroy_immediate(other.object());
    EXPECT_FALSE(other_ref.alive());
    step_frames(3);
    EXPECT_EQ(navigation().crowd()->agent_count(), 0);
}

TEST_F(NavAgentTest, FieldsAndOperationsWorkThroughReflection) {
    build_wall_level();
    NavMeshAgent& agent = add_agent("Walker", {-15.0f, 0.0f, -10.0f});
    start();
    const TypeInfo* type = TypeRegistry::instance().find("NavMeshAgent");
    ASSERT_NE(type, nullptr);
    // A context that resolves nothing is enough, because the fields written here are plain numbers
    // and hold no references.
    struct NoRefs : RefContext {
        bool resolve(const nlohmann::json&, ObjectRef&, std::string&) const override {
            return false;
        }
        bool template_exists(std::string_view) const override { return false; }
    } refs;
    std::string error;
    ASSERT_TRUE(type->find_field("speed")->write(&agent, 6.0, refs, error)) << error;
    EXPECT_EQ(agent.speed(), 6.0f);
    // A value of the wrong type is refused, and the error names the type that was expected.
    EXPECT_FALSE(type->find_field("angularSpeed")->write(&agent, "fast", refs, error));
    EXPECT_THAT(error, HasSubstr("float"));
    for (const char* name : {"speed", "angularSpeed", "acceleration", "stoppingDistance", "radius",
                             "height", "updatePosition", "updateRotation", "enabled"}) {
        EXPECT_NE(type->find_field(name), nullptr) << name;
    }

    ASSERT_TRUE(agent.set_destination({15.0f, 0.0f, -10.0f}));
    type->find_op("Stop")->call(agent, nullptr);
    EXPECT_TRUE(agent.is_stopped());
    type->find_op("Resume")->call(agent, nullptr);
    EXPECT_FALSE(agent.is_stopped());
    step_seconds(1.0f);
    // One second is enough to reach 6 from rest, so this shows that the speed written through the
    // field also drives the walking.
    EXPECT_NEAR(glm::length(agent.velocity()), 6.0f, 0.1f);
}

}  // namespace
}  // namespace triform::nav::test
