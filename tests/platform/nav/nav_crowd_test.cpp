/*
 * Drives NavCrowd over the shared wall level: agents are added, given destinations and moved along
 * by fixed updates of 1/60 s, then their position, velocity, facing and path status are read back.
 * Each fixture test gets its own crowd, so agents and ids do not carry over. A new destination is
 * first answered as pending and only gets its path during later updates, so tests that need the
 * path step time before they look at it. Stepping stops on a condition or a time limit, and the
 * tests check the condition again afterwards to tell the two apart. The capacity test at the end
 * builds its own crowds instead.
 */
#include "platform/nav/nav_crowd.h"

#include "platform/core/log.h"
#include "platform/nav/nav_test_level.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace triform::nav {
namespace {

using test::inside_wall;
using test::wall_level;

constexpr float kDt = 1.0f / 60.0f;

// Leaves y out, so small height changes along the mesh do not count as walking speed.
float horizontal_speed(const glm::vec3& v) {
    return std::hypot(v.x, v.z);
}

// Takes off whole turns with fmod, then folds the longer way round onto the shorter one: 350 and
// 10 differ by 340, which becomes 20, and 270 and -90 give 0. The result lies between 0 and 180
// and carries no direction.
float angle_between(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

class NavCrowdTest : public ::testing::Test {
  protected:
    // A failed ASSERT in SetUp makes GoogleTest skip the test body, so the tests can use `crowd`
    // without checking it for null.
    void SetUp() override {
        ASSERT_TRUE(wall_level());
        crowd = NavCrowd::create(wall_level());
        ASSERT_TRUE(crowd);
    }

    // Steps at 60 Hz until `done` says so or `seconds` pass; returns the simulated time used.
    float run_until(float seconds, const std::function<bool()>& done,
                    const std::function<void()>& each_step = {}) {
        // `done` is tested before each update, so a condition that already holds costs no time,
        // and the last step may run past `seconds` by less than one update. A timeout is not
        // reported separately, which is why callers test their condition again.
        float time = 0.0f;
        while (time < seconds && !done()) {
            crowd->update(kDt);
            time += kDt;
            // The default `each_step` is an empty std::function, and calling that would throw. An
            // ASSERT inside a callback only leaves the callback, so the stepping itself goes on.
            if (each_step) {
                each_step();
            }
        }
        return time;
    }
    // Passes a condition that never holds, so only the time limit ends the loop.
    void run_for(float seconds) {
        run_until(seconds, [] { return false; });
    }

    std::unique_ptr<NavCrowd> crowd;
};

TEST_F(NavCrowdTest, WalksAroundTheWallToItsDestination) {
    const glm::vec3 start{-10.0f, 0.0f, -10.0f};
    const glm::vec3 goal{-10.0f, 0.0f, 10.0f};
    AgentId agent = crowd->add_agent(start, {});
    ASSERT_TRUE(agent.valid());
    ASSERT_TRUE(crowd->set_destination(agent, goal));
    // Checked before any update: a fresh request must not count as arrived while its path is still
    // unknown.
    EXPECT_FALSE(crowd->has_reached_destination(agent));

    // Both values are gathered after every update, because the end position alone cannot show
    // which way the agent went round.
    float furthest_x = start.x;
    float walked = 0.0f;
    glm::vec3 last = crowd->position(agent);
    const float time = run_until(
        60.0f, [&] { return crowd->has_reached_destination(agent); },
        [&] {
            const glm::vec3 p = crowd->position(agent);
            // The agent's centre keeps its radius (less voxel rounding) from the wall.
            ASSERT_FALSE(inside_wall(p, 0.3f)) << "at " << p.x << ", " << p.z;
            furthest_x = std::max(furthest_x, p.x);
            walked += glm::distance(last, p);
            last = p;
        });

    ASSERT_TRUE(crowd->has_reached_destination(agent)) << "after " << time << " s";
    // The distance is taken in 3D, so the slack also has to cover the height difference between
    // the mesh and the floor at y = 0.
    EXPECT_LT(glm::distance(crowd->position(agent), goal), 0.25f);
    EXPECT_GT(furthest_x, test::kWallMaxX);  // went through the gap
    // The shortest way bends round the wall end at x = 10. Each half is 20 m across and 10 m
    // along, sqrt(400 + 100) = 22.4 m, so about 44.7 m in all, against 20 m straight through.
    EXPECT_GT(walked, 44.0f);
    // The agent may not cover ground faster than its speed setting on average, so the time has a
    // lower bound.
    EXPECT_GE(time, walked / crowd->params(agent).speed);
    // Arrival and remaining distance have to agree: reached means no more than the stopping
    // distance is left.
    EXPECT_LE(crowd->remaining_distance(agent), crowd->params(agent).stopping_distance);
}

TEST_F(NavCrowdTest, RemainingDistanceFollowsThePathAndShrinks) {
    AgentId agent = crowd->add_agent({-10.0f, 0.0f, -10.0f});
    // Without a destination the distance is exactly 0, not infinity, so a caller has to read the
    // path status as well to tell "nowhere to go" from "arrived".
    EXPECT_EQ(crowd->path_status(agent), PathStatus::None);
    EXPECT_EQ(crowd->remaining_distance(agent), 0.0f);

    ASSERT_TRUE(crowd->set_destination(agent, {-10.0f, 0.0f, 10.0f}));
    EXPECT_EQ(crowd->path_status(agent), PathStatus::Pending);
    // While the path is pending its length is unknown. Infinity keeps a test such as "remaining <
    // limit" from passing too early.
    EXPECT_TRUE(std::isinf(crowd->remaining_distance(agent)));

    // The one second limit is only a guard; the assertion on the status below catches a request
    // that never gets resolved.
    run_until(1.0f, [&] { return crowd->path_status(agent) != PathStatus::Pending; });
    ASSERT_EQ(crowd->path_status(agent), PathStatus::Complete);
    const float first = crowd->remaining_distance(agent);
    EXPECT_GT(first, 43.0f);  // around the wall, not the 20 m straight line
    EXPECT_LT(first, 50.0f);
    run_for(2.0f);
    const float later = crowd->remaining_distance(agent);
    // Two seconds at full speed should use up 2 * speed metres of path. The 1.5 m of slack leaves
    // room for speeding up from rest.
    EXPECT_NEAR(first - later, 2.0f * crowd->params(agent).speed, 1.5f);
}

TEST_F(NavCrowdTest, UnreachableDestinationGivesAPartialPathThatNeverArrives) {
    AgentId agent = crowd->add_agent({10.0f, 0.0f, -10.0f});
    ASSERT_TRUE(crowd->set_destination(agent, test::kIslandCenter));
    // The agent starts at x = 10 and must get past x = 18, so the eight seconds have to cover more
    // than 8 m of walking.
    run_for(8.0f);
    EXPECT_EQ(crowd->path_status(agent), PathStatus::Partial);
    // Standing at the end of a partial path is not arrival, or callers would believe the agent had
    // got to the island.
    EXPECT_FALSE(crowd->has_reached_destination(agent));
    EXPECT_GT(crowd->position(agent).x, 18.0f);  // waits at the edge nearest the island
}

TEST_F(NavCrowdTest, OffMeshDestinationIsRefusedAndTheOldOneKept) {
    AgentId agent = crowd->add_agent({0.0f, 0.0f, -10.0f});
    const glm::vec3 goal{0.0f, 0.0f, -15.0f};
    ASSERT_TRUE(crowd->set_destination(agent, goal));

    const glm::vec3 refused[] = {
        {100.0f, 0.0f, 100.0f},         // beyond the floor
        {0.0f, 10.0f, -10.0f},          // high above it
        {0.0f, std::nanf(""), -10.0f},  // not a point at all
    };
    // The loop runs while a good destination is set, so each refusal must leave that one
    // untouched, which the checks after it confirm.
    for (const glm::vec3& target : refused) {
        EXPECT_FALSE(crowd->set_destination(agent, target));
    }
    // The result is empty when there is no destination, so this has to hold before it is
    // dereferenced.
    ASSERT_TRUE(crowd->destination(agent));
    EXPECT_NEAR(crowd->destination(agent)->z, goal.z, 1e-3f);
    // Walking the 5 m to the first goal shows that its path survived too, and not just the stored
    // point.
    run_until(10.0f, [&] { return crowd->has_reached_destination(agent); });
    EXPECT_TRUE(crowd->has_reached_destination(agent));
}

TEST_F(NavCrowdTest, WarpMovesAtOnceAndTheNextUpdateContinuesFromThere) {
    AgentId agent = crowd->add_agent({-10.0f, 0.0f, -10.0f});
    const glm::vec3 goal{15.0f, 0.0f, 10.0f};
    ASSERT_TRUE(crowd->set_destination(agent, goal));
    run_for(1.0f);
    // The agent must be moving here, otherwise the zero velocity expected after the warp would
    // prove nothing.
    ASSERT_GT(horizontal_speed(crowd->velocity(agent)), 1.0f);

    const glm::vec3 warp_point{15.0f, 0.0f, -5.0f};
    ASSERT_TRUE(crowd->warp(agent, warp_point));
    const glm::vec3 landed = crowd->position(agent);
    EXPECT_NEAR(landed.x, warp_point.x, 1e-3f);
    EXPECT_NEAR(landed.z, warp_point.z, 1e-3f);
    EXPECT_NEAR(landed.y, 0.0f, 0.25f);
    EXPECT_EQ(crowd->velocity(agent), glm::vec3(0.0f));

    crowd->update(kDt);
    // One update can move the agent by speed * dt at most. A larger jump would mean that the
    // update carried on from the place before the warp.
    const float step_limit = crowd->params(agent).speed * kDt + 1e-3f;
    EXPECT_LT(glm::distance(crowd->position(agent), landed), step_limit);

    // The new path starts at the warp point: straight up through the gap, about 15 m.
    run_until(1.0f, [&] { return crowd->path_status(agent) != PathStatus::Pending; });
    // From the first start at (-10, -10) the goal is 32 m away even in a straight line, so a
    // length below 16 m shows that the path was planned again from the warp point.
    EXPECT_LT(crowd->remaining_distance(agent), 16.0f);
    const float time = run_until(20.0f, [&] { return crowd->has_reached_destination(agent); });
    EXPECT_TRUE(crowd->has_reached_destination(agent));
    // Timing starts once the path is ready. The 2 s on top of distance / speed allow for speeding
    // up and slowing down.
    EXPECT_LT(time, 15.0f / crowd->params(agent).speed + 2.0f);
}

TEST_F(NavCrowdTest, WarpOfAStandingAgentKeepsItThereAndOffMeshWarpIsRefused) {
    AgentId agent = crowd->add_agent({-10.0f, 0.0f, -10.0f});
    const glm::vec3 before = crowd->position(agent);
    EXPECT_FALSE(crowd->warp(agent, {100.0f, 0.0f, 0.0f}));
    // Compared exactly: a refused warp must not even snap the agent to a nearby point.
    EXPECT_EQ(crowd->position(agent), before);

    ASSERT_TRUE(crowd->warp(agent, {5.0f, 0.0f, 5.0f}));
    // Stepping on after the warp shows that it does not leave behind a target or a leftover
    // velocity for an agent that had no destination.
    run_for(1.0f);
    EXPECT_NEAR(crowd->position(agent).x, 5.0f, 1e-3f);
    EXPECT_NEAR(crowd->position(agent).z, 5.0f, 1e-3f);
    EXPECT_EQ(crowd->path_status(agent), PathStatus::None);
}

TEST_F(NavCrowdTest, HigherSpeedArrivesSooner) {
    // An open 20 m straight walk south of the wall; time should follow distance / speed.
    const glm::vec3 start{-15.0f, 0.0f, -10.0f};
    const glm::vec3 goal{5.0f, 0.0f, -10.0f};
    const float speeds[] = {1.5f, 3.0f, 6.0f, 12.0f};
    // Infinity lets the first and slowest speed pass the "sooner than before" check.
    float previous_time = std::numeric_limits<float>::infinity();
    for (float speed : speeds) {
        SCOPED_TRACE(testing::Message() << "speed " << speed);
        AgentParams params;
        params.speed = speed;
        // Scaling acceleration with speed gives each case the same ramp of speed / (4 * speed) =
        // 0.25 s, so the times differ through speed and not through how long the agent takes to
        // get going.
        params.acceleration = 4.0f * speed;
        AgentId agent = crowd->add_agent(start, params);
        ASSERT_TRUE(crowd->set_destination(agent, goal));
        const float time = run_until(60.0f, [&] { return crowd->has_reached_destination(agent); });
        ASSERT_TRUE(crowd->has_reached_destination(agent));
        EXPECT_GE(time, 20.0f / speed);
        // The limits for 1.5 m/s are 13.3 s and 16.3 s, and for 12 m/s 1.7 s and 2.9 s. The fixed
        // extra second matters most for the fast agents, whose ramps take up more of the trip.
        EXPECT_LE(time, 20.0f / speed * 1.15f + 1.0f);
        EXPECT_LT(time, previous_time);
        previous_time = time;
        // Without this the arrived agent would still stand on the goal and be in the way of the
        // next one.
        crowd->remove_agent(agent);
    }
}

TEST_F(NavCrowdTest, SpeedChangesWhileWalking) {
    AgentParams params;
    params.speed = 2.0f;
    AgentId agent = crowd->add_agent({-15.0f, 0.0f, -10.0f}, params);
    // The goal is 30 m off, while 1.5 s at 2 m/s and 1.5 s at 5 m/s use up at most 10.5 m, so
    // neither speed reading falls into the slowing down near the end.
    ASSERT_TRUE(crowd->set_destination(agent, {15.0f, 0.0f, -10.0f}));
    run_for(1.5f);
    EXPECT_NEAR(horizontal_speed(crowd->velocity(agent)), 2.0f, 0.1f);
    ASSERT_TRUE(crowd->set_speed(agent, 5.0f));
    run_for(1.5f);
    EXPECT_NEAR(horizontal_speed(crowd->velocity(agent)), 5.0f, 0.2f);
    EXPECT_FALSE(crowd->set_speed(agent, -1.0f));
    // A refused speed leaves the last accepted value in force, hence the exact comparison with 5.
    EXPECT_EQ(crowd->params(agent).speed, 5.0f);
}

TEST_F(NavCrowdTest, StopBrakesAndHolds) {
    AgentId agent = crowd->add_agent({-15.0f, 0.0f, -10.0f});
    ASSERT_TRUE(crowd->set_destination(agent, {15.0f, 0.0f, -10.0f}));
    run_for(2.0f);
    ASSERT_TRUE(crowd->stop(agent));
    EXPECT_EQ(crowd->path_status(agent), PathStatus::None);
    EXPECT_FALSE(crowd->destination(agent));
    const AgentParams params = crowd->params(agent);
    // Braking from full speed takes speed / acceleration seconds; the extra 0.1 s gives about six
    // more updates.
    run_for(params.speed / params.acceleration + 0.1f);
    EXPECT_LT(horizontal_speed(crowd->velocity(agent)), 0.01f);
    const glm::vec3 stopped_at = crowd->position(agent);
    // A second reading one second later separates an agent that holds its place from one that
    // still creeps.
    run_for(1.0f);
    EXPECT_LT(glm::distance(crowd->position(agent), stopped_at), 1e-3f);
}

// The expected turn after one second is the angular speed itself, capped at 180 because that
// completes the reversal. A speed of 0 means that the facing never changes.
struct TurnCase {
    float angular_speed;
    float turned_after_one_second;
};

TEST_F(NavCrowdTest, AngularSpeedLimitsHowFastTheFacingTurns) {
    // Walking +x (yaw 90), then a destination straight behind: a 180 degree reversal.
    const TurnCase cases[] = {{0.0f, 0.0f}, {45.0f, 45.0f}, {90.0f, 90.0f}, {360.0f, 180.0f}};
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angular_speed << " deg/s");
        AgentParams params;
        params.speed = 3.0f;
        params.acceleration = 100.0f;  // reverses within a few updates
        // Turning is fast and the facing already points along the walk, so the agent is settled at
        // yaw 90 before the speed under test is set.
        params.angular_speed_degrees = 720.0f;
        params.facing_yaw_degrees = 90.0f;
        AgentId agent = crowd->add_agent({0.0f, 0.0f, -10.0f}, params);
        ASSERT_TRUE(crowd->set_destination(agent, {19.0f, 0.0f, -10.0f}));
        run_for(1.0f);
        ASSERT_NEAR(crowd->facing_yaw_degrees(agent), 90.0f, 1.0f);

        ASSERT_TRUE(crowd->set_angular_speed(agent, c.angular_speed));
        // Far enough that it is still walking when even the slowest turn completes.
        ASSERT_TRUE(crowd->set_destination(agent, {-19.0f, 0.0f, -10.0f}));
        // The limit applies to each single update: 45 degrees per second allow 0.75 degrees per
        // step. The small addition absorbs float rounding.
        const float max_step = c.angular_speed * kDt + 1e-3f;
        float previous = crowd->facing_yaw_degrees(agent);
        run_until(
            1.0f, [] { return false; },
            [&] {
                const float now = crowd->facing_yaw_degrees(agent);
                ASSERT_LE(angle_between(now, previous), max_step);
                previous = now;
            });
        const float turned = angle_between(crowd->facing_yaw_degrees(agent), 90.0f);
        // A few updates pass before the velocity has reversed and turning can start.
        EXPECT_LE(turned, c.turned_after_one_second + 1e-3f);
        // Up to five updates may be lost while the velocity reverses. At 90 degrees per second
        // that is 7.5 degrees, so 82.5 to 90 is accepted.
        EXPECT_GE(turned, c.turned_after_one_second - c.angular_speed * 5.0f * kDt - 1e-3f);
        if (c.angular_speed > 0.0f) {
            // A full half turn at 45 degrees per second takes 4 s more, 5 s in all and so 15 m at
            // 3 m/s, out of roughly 22 m to the goal. The case with 0 is skipped because it would
            // divide by zero and never turns.
            run_for(180.0f / c.angular_speed);
            EXPECT_NEAR(angle_between(crowd->facing_yaw_degrees(agent), -90.0f), 0.0f, 1.0f);
            const glm::vec3 forward = crowd->facing_direction(agent);
            EXPECT_NEAR(forward.x, -1.0f, 1e-2f);
        }
        // Each case begins at the same point, so the previous agent has to be gone first.
        crowd->remove_agent(agent);
    }
}

TEST_F(NavCrowdTest, FacingHoldsWhileStanding) {
    AgentParams params;
    params.facing_yaw_degrees = 30.0f;
    AgentId agent = crowd->add_agent({0.0f, 0.0f, -10.0f}, params);
    run_for(1.0f);
    EXPECT_FLOAT_EQ(crowd->facing_yaw_degrees(agent), 30.0f);
    ASSERT_TRUE(crowd->set_facing(agent, 270.0f));
    // The yaw is handed back one turn lower, as 270 and -90 are the same direction; callers cannot
    // expect to read back the number they set.
    EXPECT_FLOAT_EQ(crowd->facing_yaw_degrees(agent), -90.0f);
}

// `field` is the text that the logged refusal has to contain, so the log must name the rejected
// parameter.
struct BadParamsCase {
    const char* field;
    AgentParams params;
};

// Starts from the default parameters, so a case differs in one field and a refusal can only come
// from that field.
AgentParams with(const std::function<void(AgentParams&)>& change) {
    AgentParams params;
    change(params);
    return params;
}

TEST_F(NavCrowdTest, BadAgentsAreRefusedWithTheReason) {
    const BadParamsCase cases[] = {
        {"radius", with([](AgentParams& p) { p.radius = 0.0f; })},
        {"radius", with([](AgentParams& p) { p.radius = 5.0f; })},  // above max_agent_radius
        {"height", with([](AgentParams& p) { p.height = -1.0f; })},
        {"speed", with([](AgentParams& p) { p.speed = std::nanf(""); })},
        {"acceleration", with([](AgentParams& p) { p.acceleration = 0.0f; })},
        {"angular_speed_degrees", with([](AgentParams& p) { p.angular_speed_degrees = -1.0f; })},
        {"stopping_distance", with([](AgentParams& p) { p.stopping_distance = -0.5f; })},
    };
    for (const BadParamsCase& c : cases) {
        SCOPED_TRACE(c.field);
        // Empties the record first, so that the last line read below belongs to this attempt and
        // not to an earlier case.
        log::drain_recorded();
        EXPECT_FALSE(crowd->add_agent({0.0f, 0.0f, -10.0f}, c.params).valid());
        const auto lines = log::drain_recorded();
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().text.find(c.field), std::string::npos) << lines.back().text;
    }

    // The parameters are fine this time and the position is at fault, which must give a different
    // reason.
    log::drain_recorded();
    EXPECT_FALSE(crowd->add_agent({100.0f, 0.0f, 100.0f}).valid());
    const auto lines = log::drain_recorded();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().text.find("no nav mesh"), std::string::npos);
    // Refused agents must not take up places in the crowd.
    EXPECT_EQ(crowd->agent_count(), 0);
}

TEST_F(NavCrowdTest, RemovedAgentsAreGoneForGood) {
    AgentId first = crowd->add_agent({0.0f, 0.0f, -10.0f});
    AgentId second = crowd->add_agent({2.0f, 0.0f, -10.0f});
    ASSERT_TRUE(first.valid());
    ASSERT_TRUE(second.valid());
    EXPECT_NE(first, second);
    EXPECT_TRUE(crowd->remove_agent(first));
    // Removing twice is reported as false and does no harm, so callers may use the return value to
    // see whether the agent was still there.
    EXPECT_FALSE(crowd->remove_agent(first));
    EXPECT_FALSE(crowd->contains(first));
    EXPECT_FALSE(crowd->set_destination(first, {0.0f, 0.0f, -15.0f}));
    EXPECT_FALSE(crowd->warp(first, {0.0f, 0.0f, -15.0f}));
    EXPECT_FALSE(crowd->stop(first));
    // Reading a removed agent gives the zero vector, which is also a real place in the level;
    // `contains` is what tells them apart.
    EXPECT_EQ(crowd->position(first), glm::vec3(0.0f));
    EXPECT_FALSE(crowd->has_reached_destination(first));

    // A new agent may reuse the Detour slot but never the id.
    AgentId third = crowd->add_agent({4.0f, 0.0f, -10.0f});
    EXPECT_NE(third, first);
    EXPECT_TRUE(crowd->contains(second));
    // These two checks show that the new agent has its own position and that the neighbour is left
    // alone when a slot is freed and taken again.
    EXPECT_NEAR(crowd->position(third).x, 4.0f, 1e-3f);
    EXPECT_NEAR(crowd->position(second).x, 2.0f, 1e-3f);
}

TEST(NavCrowdConfig, CapacityIsConfigurable) {
    ASSERT_TRUE(wall_level());
    // Creation reports failure through an empty pointer, both for a crowd without room and for a
    // missing mesh.
    EXPECT_FALSE(NavCrowd::create(wall_level(), {.max_agents = 0}));
    EXPECT_FALSE(NavCrowd::create(nullptr));

    auto small = NavCrowd::create(wall_level(), {.max_agents = 2});
    ASSERT_TRUE(small);
    EXPECT_TRUE(small->add_agent({0.0f, 0.0f, -10.0f}).valid());
    EXPECT_TRUE(small->add_agent({2.0f, 0.0f, -10.0f}).valid());
    // The spot itself is fine; the third agent is refused only because both places are taken.
    EXPECT_FALSE(small->add_agent({4.0f, 0.0f, -10.0f}).valid());

    auto large = NavCrowd::create(wall_level(), {.max_agents = 300});
    ASSERT_TRUE(large);
    // Lays the agents out in 10 rows of 30, 1.2 m apart. The last one, i = 299, lands at x = 16.8
    // and z = -7.2, so the whole block stays on the floor south of the wall.
    for (int i = 0; i < 300; ++i) {
        const glm::vec3 spot{-18.0f + static_cast<float>(i % 30) * 1.2f, 0.0f,
                             -18.0f + static_cast<float>(i / 30) * 1.2f};
        ASSERT_TRUE(large->add_agent(spot).valid()) << i;
    }
    EXPECT_EQ(large->agent_count(), 300);
    // One update with the crowd full; there is nothing to compare, it only has to get through.
    large->update(kDt);
}

}  // namespace
}  // namespace triform::nav
