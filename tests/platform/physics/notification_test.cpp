// Trigger and collision notifications: exact surface contact, begin/stay/end, disabled and
// destroyed colliders, and callbacks that destroy things.
#include <glm/gtc/quaternion.hpp>

#include "physics_fixture.h"
#include "platform/core/rotation_math.h"
#include "platform/physics/rigid_body.h"

namespace triform {
namespace {

constexpr float kSpeed = 2.5f;  // 0.05 per physics step

class TriggerTest : public PhysicsFixture {
  protected:
    // A trigger box of half-size 1 at the origin and a sphere of radius 0.5 on the x axis
    // moving towards -x.
    void build(float start_x, glm::vec3 direction = {-1, 0, 0}) {
        trigger = &box("gate", {0, 0, 0}, glm::vec3(2.0f), true);
        gate_log = &trigger->object().add_component<ContactLog>();
        ball = &sphere("ball", start_x * -direction, 0.5f);
        ball_log = &ball->object().add_component<ContactLog>();
        ball->object().add_component<Mover>(direction * kSpeed);
        start();
    }

    BoxCollider* trigger = nullptr;
    SphereCollider* ball = nullptr;
    ContactLog* gate_log = nullptr;
    ContactLog* ball_log = nullptr;
};

TEST_F(TriggerTest, BeginsAndEndsWhenTheSphereSurfaceCrossesTheFace) {
    build(3.02f);  // stays clear of landing exactly on a face
    step(120);     // from x = 3.02 to -2.98

    const ContactLog::Entry* begin = ball_log->first("trigger_begin:gate");
    ASSERT_NE(begin, nullptr);
    EXPECT_LE(begin->position.x, 1.5f);          // surface inside the face at x = 1
    EXPECT_GT(begin->position.x, 1.5f - 0.05f);  // within one step of travel
    const ContactLog::Entry* end = ball_log->first("trigger_end:gate");
    ASSERT_NE(end, nullptr);
    EXPECT_LT(end->position.x, -1.5f);
    EXPECT_GE(end->position.x, -1.5f - 0.05f);

    // Both sides hear everything, once per event; stays fill the steps between.
    EXPECT_EQ(ball_log->count("trigger_begin:gate"), 1);
    EXPECT_EQ(gate_log->count("trigger_begin:ball"), 1);
    EXPECT_EQ(gate_log->count("trigger_end:ball"), 1);
    EXPECT_EQ(gate_log->count("trigger_stay:ball"), 59);  // 60 steps inside, the first is begin
    EXPECT_EQ(ball_log->count("collision_begin:gate"), 0);
}

TEST_F(TriggerTest, ContactsListWhatIsTouchingNow) {
    build(1.52f);
    step();
    EXPECT_TRUE(world->contacts_of(ball->object()).empty());
    step();
    ASSERT_EQ(world->contacts_of(ball->object()).size(), 1u);
    EXPECT_EQ(world->contacts_of(ball->object())[0], trigger->object().ref());
    EXPECT_EQ(world->contacts_of(trigger->object())[0], ball->object().ref());
}

TEST_F(TriggerTest, OverlappingBoundingBoxesAloneDoNotBegin) {
    // Turned 45 degrees, the box's bounding box reaches 1.41 along each diagonal axis while
    // its faces stay 1 from the centre. The sphere comes in along the diagonal.
    const glm::vec3 diagonal = glm::normalize(glm::vec3(-1, 0, -1));
    build(3.02f, diagonal);
    trigger->object().set_rotation(quat_from_euler_degrees({0, 45, 0}));
    step(26);  // centre 1.72 from the box centre: bounding boxes overlap, shapes do not
    const float distance = glm::length(ball->object().position());
    ASSERT_NEAR(distance, 1.72f, 1e-3f);
    EXPECT_EQ(ball_log->count("trigger_begin:gate"), 0);
    step(6);  // now 1.42 away: the surface is inside
    EXPECT_EQ(ball_log->count("trigger_begin:gate"), 1);
    EXPECT_LE(glm::length(ball_log->first("trigger_begin:gate")->position), 1.5f);
}

TEST_F(TriggerTest, DisabledColliderReportsNothingAndEndsSilently) {
    build(1.62f);
    step(4);  // inside from x = 1.47
    ASSERT_EQ(ball_log->count("trigger_begin:gate"), 1);
    trigger->set_enabled(false);
    step(10);
    // No end when a collider is disabled, and nothing while it stays disabled.
    EXPECT_EQ(ball_log->count("trigger_end:gate"), 0);
    EXPECT_EQ(ball_log->entries.size(), 2u);  // begin and one stay
    EXPECT_TRUE(world->contacts_of(ball->object()).empty());
    EXPECT_FALSE(world->raycast({0, 5, 0}, {0, -1, 0}).has_value());

    trigger->set_enabled(true);  // still overlapping: a fresh begin
    step();
    EXPECT_EQ(ball_log->count("trigger_begin:gate"), 2);
}

TEST_F(TriggerTest, InactiveObjectReportsNothing) {
    build(1.6f);
    trigger->object().set_active(false);
    step(40);
    EXPECT_TRUE(ball_log->entries.empty());
    EXPECT_TRUE(gate_log->entries.empty());
}

TEST_F(TriggerTest, NotificationsReachDisabledBehaviours) {
    build(1.52f);
    gate_log->set_enabled(false);
    ball_log->set_enabled(false);
    step(3);
    EXPECT_EQ(gate_log->count("trigger_begin:ball"), 1);
    EXPECT_EQ(ball_log->count("trigger_begin:gate"), 1);
}

TEST_F(TriggerTest, StaticCollidersTouchingStaticTriggersReportNothing) {
    box("wall", {1.2f, 0, 0}, glm::vec3(1.0f));
    build(10.0f, {0, 0, 0});
    step(5);
    EXPECT_TRUE(gate_log->entries.empty());
}

// Destroys whatever enters, deferred or at once, and looks for it with a ray right away.
struct Destroyer : Behaviour {
    bool immediate = false;
    int begins = 0;
    bool ray_hit_after = false;
    void on_trigger_begin(const CollisionInfo& info) override {
        ++begins;
        SceneObject* other = info.other.get();
        ASSERT_NE(other, nullptr);
        const glm::vec3 at = other->position();
        if (immediate) {
            scene().destroy_immediate(*other);
        } else {
            scene().destroy(*other);
        }
        ray_hit_after = scene()
                            .system<PhysicsWorld>()
                            ->raycast(at + glm::vec3(0, 0, -5), {0, 0, 1}, 10.0f, kAllLayers, true)
                            .has_value();
    }
};

class DestroyInCallbackTest : public PhysicsFixture, public testing::WithParamInterface<bool> {};

TEST_P(DestroyInCallbackTest, LaterCallbacksSkipTheDestroyedObject) {
    // Two trigger gates that both catch the ball in the same step.
    Destroyer* gates[2];
    for (int i = 0; i < 2; ++i) {
        auto& gate = box(i == 0 ? "gate_a" : "gate_b", {0, 0, 0}, glm::vec3(2.0f), true);
        gates[i] = &gate.object().add_component<Destroyer>();
        gates[i]->immediate = GetParam();
    }
    SphereCollider& ball = sphere("ball", {1.52f, 0, 0}, 0.5f);
    auto& ball_log = ball.object().add_component<ContactLog>();
    ball.object().add_component<Mover>(glm::vec3(-kSpeed, 0, 0));
    const ObjectRef ball_ref = ball.object().ref();
    start();
    step(3);

    EXPECT_EQ(gates[0]->begins + gates[1]->begins, 1);  // the second gate never hears it
    EXPECT_FALSE(gates[0]->ray_hit_after || gates[1]->ray_hit_after);
    EXPECT_FALSE(ball_ref.alive());
    (void)ball_log;
    EXPECT_EQ(world->collider_count(), 2u);
    step(5);  // nothing left over reaches freed components
}

INSTANTIATE_TEST_SUITE_P(DeferredAndImmediate, DestroyInCallbackTest, testing::Bool());

TEST_F(PhysicsFixture, ObjectDestroyedAtFrameEndLeavesTheWorldWithoutEnd) {
    auto& gate = box("gate", {0, 0, 0}, glm::vec3(2.0f), true);
    auto& gate_log = gate.object().add_component<ContactLog>();
    auto& ball = sphere("ball", {0, 0, 0}, 0.5f);
    ball.object().add_component<Mover>(glm::vec3(0.1f, 0, 0));
    start();
    step(2);
    ASSERT_EQ(gate_log.count("trigger_begin:ball"), 1);
    scene->destroy(ball.object());
    step(3);
    EXPECT_EQ(gate_log.count("trigger_end:ball"), 0);
    EXPECT_EQ(world->collider_count(), 1u);
    EXPECT_TRUE(world->contacts_of(gate.object()).empty());
}

TEST_F(PhysicsFixture, FallingBodyCollidesWithStaticGroundAndComesToRest) {
    box("ground", {0, -0.5f, 0}, {20, 1, 20});
    SphereCollider& ball = sphere("ball", {0, 2, 0}, 0.5f);
    auto& body = ball.object().add_component<RigidBody>();
    auto& log = ball.object().add_component<ContactLog>();
    start();
    step(150);

    EXPECT_NEAR(ball.object().position().y, 0.5f, 0.05f);  // pose written back
    EXPECT_NEAR(glm::length(body.velocity()), 0.0f, 0.05f);
    ASSERT_EQ(log.count("collision_begin:ground"), 1);
    const CollisionInfo& hit = log.first("collision_begin:ground")->info;
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);  // towards the ball
    EXPECT_NEAR(hit.point.y, 0.0f, 0.05f);
    EXPECT_LT(hit.relative_velocity.y, -3.0f);  // it was falling onto the ground
    EXPECT_GT(log.count("collision_stay:ground"), 50);
}

TEST_F(PhysicsFixture, KinematicColliderMovedIntoAStaticOneCollides) {
    box("wall", {2, 0, 0}, glm::vec3(1.0f));
    SphereCollider& bullet = sphere("bullet", {0, 0, 0}, 0.25f);
    bullet.object().add_component<Mover>(glm::vec3(5, 0, 0));
    auto& log = bullet.object().add_component<ContactLog>();
    start();
    step(40);
    EXPECT_EQ(log.count("collision_begin:wall"), 1);
    EXPECT_EQ(log.count("collision_end:wall"), 1);  // it passes through: no rigid body
}

}  // namespace
}  // namespace triform
