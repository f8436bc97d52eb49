// The enemy's patrol with its pursuit of the player: when sensors are checked, how long a
// pursuit lasts, resuming an interrupted pursuit, and node triggers while chasing.
#include <gtest/gtest.h>

#include <functional>

#include "ai_scene.h"
#include "game/enemies/ai/enemy_patrol_behavior.h"
#include "game/enemies/ai/nav_mesh_movement_controller.h"
#include "game/enemies/ai/player.h"
#include "game/enemies/ai/proximity_sensor.h"

namespace triform::ai_test {
namespace {

class EnemyPatrolTest : public AiScene {
  protected:
    // An enemy with a sensor on a child object (set by hand here), a player marker and a
    // two-node route; no agent, so targets are only recorded.
    void build() {
        SceneObject& player = create("Player");
        player.set_position({0.0f, 0.0f, 25.0f});
        player.add_component<Player>();
        player_ = player.ref();
        route_ = &create("Route");
        for (float x : {10.0f, 20.0f}) {
            SceneObject& node = create("Node", route_);
            node.set_position({x, 0.0f, 0.0f});
        }
        SceneObject& enemy = create("Enemy");
        enemy.add_component<NavMeshMovementController>();
        patrol_ = &enemy.add_component<EnemyPatrolBehavior>();
        patrol_->rootTransform = route_->ref();
        sensor_ = &create("Eyes", &enemy).add_component<ProximitySensor>();
    }
    double now() { return engine().time().time; }
    // Steps until `done` holds, up to `limit` seconds; returns the time it first held.
    double time_when(const std::function<bool()>& done, double limit = 30.0) {
        const double until = now() + limit;
        while (!done() && now() < until) {
            step();
        }
        return now();
    }
    ActorMovementController& controller() { return *patrol_->movementController; }
    void touch(SceneObject& other) {
        CollisionInfo contact;
        contact.other = other.ref();
        patrol_->on_trigger_begin(contact);
    }

    ObjectRef player_;
    SceneObject* route_ = nullptr;
    EnemyPatrolBehavior* patrol_ = nullptr;
    ProximitySensor* sensor_ = nullptr;
};

constexpr double kFrameSlack = 1.5 * kFrame;

TEST_F(EnemyPatrolTest, SensorsAreCheckedFrom3sIntoThePatrolAndAPursuitLastsAtLeast8s) {
    build();
    start();
    EXPECT_FALSE(patrol_->curNode) << "the patrol begins 1 s after entry";
    const double patrol_begins = time_when([&] { return bool(patrol_->curNode); });
    EXPECT_NEAR(patrol_begins, 1.0, kFrameSlack);
    EXPECT_EQ(patrol_->curNode.get(), route_->child(0));
    EXPECT_EQ(controller().MovementState(), MovementState::Walking);
    ASSERT_EQ(patrol_->sensors.size(), 1u);

    // A sensor firing early is noticed at the first check, 3 s into the patrol.
    sensor_->set_IsTriggered(true);
    const double pursuit = time_when([&] { return patrol_->inPursuit; });
    EXPECT_NEAR(pursuit, 4.0, kFrameSlack);
    EXPECT_EQ(controller().MovementState(), MovementState::Running);

    // The target follows the player every frame.
    player_->set_position({-5.0f, 0.0f, 12.0f});
    step();
    EXPECT_EQ(controller().TargetPosition(), glm::vec3(-5.0f, 0.0f, 12.0f));

    // Quiet at once, but the pursuit holds 8 s.
    sensor_->set_IsTriggered(false);
    const double back_on_patrol = time_when([&] { return !patrol_->inPursuit; });
    EXPECT_NEAR(back_on_patrol - pursuit, 8.0, kFrameSlack);
    EXPECT_EQ(controller().MovementState(), MovementState::Walking);
    EXPECT_EQ(controller().TargetPosition(), patrol_->curNode->position());

    // The next pursuit: the sensor stays triggered past the first timeout check (8 s) and
    // goes quiet 1.5 s later, so the pursuit ends at the 2 s check after that (10 s).
    sensor_->set_IsTriggered(true);
    const double second = time_when([&] { return patrol_->inPursuit; });
    EXPECT_NEAR(second - back_on_patrol, 3.0, kFrameSlack);
    step_seconds(9.5);
    EXPECT_TRUE(patrol_->inPursuit);
    sensor_->set_IsTriggered(false);
    const double second_ends = time_when([&] { return !patrol_->inPursuit; });
    EXPECT_NEAR(second_ends - second, 10.0, kFrameSlack);
}

TEST_F(EnemyPatrolTest, ReenteringResumesAnInterruptedPursuitAfter1s) {
    build();
    start();
    step_seconds(1.1);
    patrol_->BeginPursuit();
    step();
    ASSERT_TRUE(patrol_->inPursuit);

    patrol_->object().set_position({3.0f, 0.0f, 3.0f});
    patrol_->set_enabled(false);
    EXPECT_EQ(controller().TargetPosition(), glm::vec3(3.0f, 0.0f, 3.0f)) << "leaving stops";
    EXPECT_FALSE(patrol_->is_invoking());
    step_seconds(5.0);

    patrol_->set_enabled(true);
    EXPECT_FALSE(patrol_->inPursuit);
    const double entered = now();
    const double resumed = time_when([&] { return patrol_->inPursuit; });
    EXPECT_NEAR(resumed - entered, 1.0, kFrameSlack);
    EXPECT_EQ(controller().TargetPosition(), player_->position());
    EXPECT_EQ(controller().MovementState(), MovementState::Running);

    // A patrol cut short comes back as a patrol.
    sensor_->set_IsTriggered(false);
    time_when([&] { return !patrol_->inPursuit; });
    patrol_->set_enabled(false);
    patrol_->set_enabled(true);
    step_seconds(1.1);
    EXPECT_FALSE(patrol_->inPursuit);
    EXPECT_EQ(controller().MovementState(), MovementState::Walking);
}

TEST_F(EnemyPatrolTest, NodeTriggersAreIgnoredWhileChasing) {
    build();
    start();
    step_seconds(1.1);
    ASSERT_EQ(patrol_->curNode.get(), route_->child(0));
    patrol_->BeginPursuit();
    touch(*route_->child(0));
    EXPECT_EQ(patrol_->curNode.get(), route_->child(0));
    EXPECT_EQ(controller().TargetPosition(), player_->position());

    patrol_->BeginPatrol();
    touch(*route_->child(0));
    EXPECT_EQ(patrol_->curNode.get(), route_->child(1));
}

}  // namespace
}  // namespace triform::ai_test
