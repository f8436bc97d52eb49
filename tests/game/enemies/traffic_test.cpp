// Traffic: waypoint loops, bumps, missiles, and the forward mover.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "game/enemies/agent_trafficc.h"
#include "game/enemies/forwod.h"
#include "game/enemies/path_trafficc.h"
#include "platform/audio/audio_runtime.h"
#include "platform/core/scene_object.h"
#include "platform/physics/primitive_colliders.h"
#include "support/game_fixture.h"

namespace triform {
namespace {

// Drives one vehicle along a route of waypoints and checks its waypoint index, pauses and removal.
// The constructor wires the vehicle to an empty route and an inactive explosion; a test then adds
// nodes, calls start() and steps frames. Collisions are not simulated: bump() makes an object with
// the wanted tag and calls the vehicle's handler directly. The last test uses an object of its own
// and leaves the vehicle without nodes.
class TrafficTest : public GameFixture {
  protected:
    TrafficTest() {
        route = &create("Street").add_component<PathTrafficc>();
        car_object = &create("Car");
        car = &car_object->add_component<AgentTrafficc>();
        car->path = route;
        blast = &create("Explosion");
        blast->set_active(false);
        car->explosion = blast->ref();
    }
    // Call order is driving order, because each node goes to the end of the route's list and
    // CurrNodeID is an index into it.
    void add_node(glm::vec3 at) {
        SceneObject& node = create("Node", &route->object());
        node.set_position(at);
        route->nodes.push_back(node.ref());
    }
    // The other side of a collision, as the physics reports it.
    void bump(std::string_view tag, bool begin) {
        SceneObject& other = create(std::string(tag));
        other.set_tag(std::string(tag));
        CollisionInfo info;
        info.other = other.ref();
        if (begin) {
            car->on_collision_begin(info);
        } else {
            car->on_collision_end(info);
        }
    }

    PathTrafficc* route = nullptr;
    SceneObject* car_object = nullptr;
    AgentTrafficc* car = nullptr;
    SceneObject* blast = nullptr;
};

TEST_F(TrafficTest, DrivesItsLoopAndWrapsFromTheLastWaypointToTheFirst) {
    add_node({10.0f, 0.0f, 0.0f});
    add_node({10.0f, 0.0f, 10.0f});
    add_node({0.0f, 0.0f, 0.0f});
    start();
    std::vector<int> visited;
    // Twelve seconds of frames at 60 a second. Comparing the index before and after each step
    // records changes only, not one entry per frame.
    for (int frame = 0; frame < 60 * 12; ++frame) {
        const int before = car->CurrNodeID;
        step();
        if (car->CurrNodeID != before) {
            visited.push_back(car->CurrNodeID);
        }
    }
    // This has to stop the test when it fails: begin() + 4 below would run past the end of a
    // shorter vector.
    ASSERT_GE(visited.size(), 4u);
    EXPECT_EQ((std::vector<int>{visited.begin(), visited.begin() + 4}),
              (std::vector<int>{1, 2, 0, 1}));
    // It faces the way it drives.
    const glm::vec3 to_node = route->GetNodepos(car->CurrNodeID) - car_object->position();
    // The dot product of two unit vectors is the cosine of the angle between them, so 0.9 allows
    // about 25 degrees of turning still to do.
    EXPECT_GT(glm::dot(glm::normalize(to_node), car_object->forward()), 0.9f);
}

TEST_F(TrafficTest, ReachDistanceIsComparedWithTheSquaredDistance) {
    add_node({0.0f, 0.0f, 0.0f});
    add_node({50.0f, 0.0f, 0.0f});
    car->speed = 0.0f;  // stands still: only the reach test decides
    start();
    struct Case {
        float reach;
        float distance;
        bool reached;
    };
    // A reach of 4 is met at distance 2.0, whose square is exactly 4, but not at 2.01 (4.0401). A
    // reach of 1 is missed at 1.5 (2.25). The limit itself counts as reached.
    const Case cases[] = {
        {4.0f, 1.99f, true}, {4.0f, 2.0f, true}, {4.0f, 2.01f, false},
        {1.0f, 1.5f, false}, {1.0f, 1.0f, true},
    };
    for (const Case& c : cases) {
        car->ReachDistance = c.reach;
        // An earlier row may have moved the index to 1. Node 0 lies at the origin, so the z
        // coordinate set next is the whole distance.
        car->CurrNodeID = 0;
        car_object->set_position({0.0f, 0.0f, c.distance});
        step();
        EXPECT_EQ(car->CurrNodeID, c.reached ? 1 : 0) << c.reach << " at " << c.distance;
    }
}

TEST_F(TrafficTest, OneWaypointIsReachedAgainEveryFrameAndNoneLeavesTheVehicleWhereItIs) {
    add_node({3.0f, 0.0f, 0.0f});
    start();
    step_seconds(3.0);
    EXPECT_LT(glm::distance(car_object->position(), glm::vec3(3.0f, 0.0f, 0.0f)), 1.0f);
    // With a single node, the one after index 0 is index 0 again.
    EXPECT_EQ(car->CurrNodeID, 0);

    route->nodes.clear();
    const glm::vec3 still = car_object->position();
    step_seconds(1.0);
    EXPECT_EQ(car_object->position(), still);
    std::vector<std::string> problems;
    route->check(problems);
    EXPECT_EQ(problems, std::vector<std::string>{"nodes: a path needs at least one waypoint"});
}

TEST_F(TrafficTest, ABumpWithThePlayerOrAnEnemyPausesThreeSeconds) {
    add_node({100.0f, 0.0f, 0.0f});
    start();
    step();
    for (const char* tag : {"Player", "enemy"}) {
        SCOPED_TRACE(tag);
        bump(tag, true);
        EXPECT_TRUE(car->stop);
        const glm::vec3 held = car_object->position();
        // The two steps bracket the pause: still held at 2.9 s, free again by 3.1 s.
        step_seconds(2.9);
        EXPECT_EQ(car_object->position(), held);  // still together or not, it waits
        step_seconds(0.2);
        EXPECT_FALSE(car->stop);
    }
    // Another tag changes nothing.
    bump("Untagged", true);
    EXPECT_FALSE(car->stop);

    // The end of a bump starts its own wait: an earlier one may let go sooner.
    bump("Player", true);
    step_seconds(2.0);
    bump("Player", false);
    // This is 3.1 s after the first bump but only 1.1 s after its end. The wait begun by the bump
    // has run out and frees the vehicle, although the later wait would last until 5 s.
    step_seconds(1.1);
    EXPECT_FALSE(car->stop);
}

TEST_F(TrafficTest, AMissileExplodesTheVehicleAndTwoSecondsLaterItIsGone) {
    add_node({100.0f, 0.0f, 0.0f});
    start();
    step();
    bump("missle", true);
    EXPECT_TRUE(blast->active_self());
    EXPECT_TRUE(car->stop);
    // Checked at 1.9 s and again at 2.1 s after the hit, either side of the two seconds.
    step_seconds(1.9);
    EXPECT_TRUE(car_object->active_self());
    step_seconds(0.2);
    EXPECT_FALSE(car_object->active_self());
    EXPECT_FALSE(blast->active_self());
}

TEST_F(TrafficTest, TheFirstFrameOfAVehicleSwitchesTheGlobalAudioPauseOff) {
    add_node({1.0f, 0.0f, 0.0f});
    // The pause is set through a static call and belongs to no scene, so it is in force before the
    // vehicle's first frame.
    Audio::set_paused(true);
    start();
    step();
    EXPECT_FALSE(Audio::paused());
}

TEST_F(TrafficTest, TheForwardMoverDrivesAlongItsOwnForwardAxis) {
    SceneObject& runner = create("Runner");
    // A yaw of 90 degrees turns forward onto +x, so 2 units a second for 1.5 s gives x = 3 and
    // leaves z at 0.
    runner.set_euler_angles({0.0f, 90.0f, 0.0f});
    runner.add_component<Forwod>().speed = 2.0f;
    start();
    step_seconds(1.5);
    EXPECT_NEAR(runner.position().x, 3.0f, 1e-3);
    EXPECT_NEAR(runner.position().z, 0.0f, 1e-3);
}

}  // namespace
}  // namespace triform
