// Rigid bodies: forces, explosions, gravity.
#include <glm/geometric.hpp>

#include "physics_fixture.h"
#include "platform/physics/rigid_body.h"

namespace triform {
namespace {

// Fills the scene with bodies whose gravity is off, so any speed a test reads comes from the
// forces that it applied itself.
class ExplosionTest : public PhysicsFixture {
  protected:
    // The fields are set before start() runs. The sphere is small, at radius 0.25, so bodies
    // placed a few units apart do not touch one another.
    RigidBody& body(std::string name, glm::vec3 position, float mass = 1.0f) {
        SphereCollider& c = sphere(std::move(name), position, 0.25f);
        auto& rb = c.object().add_component<RigidBody>();
        rb.mass = mass;
        rb.use_gravity = false;
        return rb;
    }
};

TEST_F(ExplosionTest, ImpulsePushesAwayAndUpFallingOffToTheRadius) {
    RigidBody& right = body("right", {2, 0, 0});
    RigidBody& heavy = body("heavy", {0, 0, -4}, 4.0f);
    RigidBody& outside = body("outside", {6, 0, 0});
    start();

    const glm::vec3 centre(0.0f);
    for (RigidBody* rb : {&right, &heavy, &outside}) {
        // The falloff uses the distance to the true centre, while the direction uses the centre
        // lowered by 1. For `right` that gives 1 - 2/5 = 0.6; measuring from the lowered centre
        // would give about 0.55. `heavy` gets 1 - 4/5 = 0.2, divided by its mass of 4, and
        // `outside` at distance 6 is beyond the radius of 5.
        rb->add_explosion_force(10.0f, centre, 5.0f, 1.0f, ForceMode::Impulse);
    }
    // Along (body - (centre - up)), at 1 - distance / radius of the force, over the mass.
    const glm::vec3 expected_right = glm::normalize(glm::vec3(2, 1, 0)) * (10.0f * 0.6f);
    const glm::vec3 expected_heavy = glm::normalize(glm::vec3(0, 1, -4)) * (10.0f * 0.2f / 4.0f);
    EXPECT_NEAR(glm::length(right.velocity() - expected_right), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(heavy.velocity() - expected_heavy), 0.0f, 1e-4f);
    EXPECT_EQ(outside.velocity(), glm::vec3(0.0f));

    // Ten steps are 0.2 seconds, in which `right` covers roughly 1.07 along x, so 2.5 is a loose
    // lower bound.
    step(10);
    EXPECT_GT(right.object().position().x, 2.5f);
    EXPECT_GT(right.object().position().y, 0.2f);
    EXPECT_LT(heavy.object().position().z, -4.0f);
    EXPECT_EQ(outside.object().position(), glm::vec3(6, 0, 0));
}

TEST_F(ExplosionTest, ForceActsOverOneStep) {
    RigidBody& rb = body("rb", {3, 0, 0}, 2.0f);
    start();
    rb.add_explosion_force(100.0f, {0, 0, 0}, 0.0f);  // no radius: full strength everywhere
    // The force becomes speed only when a step runs: 100 / 2 * 0.02 = 1.
    step();
    const float dt = engine.time().fixed_delta;
    EXPECT_NEAR(rb.velocity().x, 100.0f / 2.0f * dt, 1e-4f);
    step();
    EXPECT_NEAR(rb.velocity().x, 100.0f / 2.0f * dt, 1e-4f);  // forces do not linger
}

TEST_F(ExplosionTest, ForceModesAndDrag) {
    RigidBody& rb = body("rb", {0, 0, 0}, 2.0f);
    start();
    rb.add_force({4, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb.velocity().x, 2.0f, 1e-5f);
    // VelocityChange skips the division by mass: 2 + 1 = 3, where an impulse would have added only
    // 0.5.
    rb.add_force({1, 0, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(rb.velocity().x, 3.0f, 1e-5f);
    rb.set_velocity({0, 0, 5});
    rb.drag = 1.0f;
    step();
    EXPECT_NEAR(rb.velocity().z, 5.0f * (1.0f - 0.02f), 1e-4f);
}

TEST_F(PhysicsFixture, GravityPullsOnlyBodiesThatUseIt) {
    auto& falls = sphere("falls", {0, 10, 0}, 0.5f).object().add_component<RigidBody>();
    auto& floats = sphere("floats", {5, 10, 0}, 0.5f).object().add_component<RigidBody>();
    floats.use_gravity = false;
    auto& carried = sphere("carried", {10, 10, 0}, 0.5f).object().add_component<RigidBody>();
    carried.is_kinematic = true;
    start();
    EXPECT_NEAR(world->gravity().y, -9.81f, 1e-6f);
    step(50);  // one second
    EXPECT_NEAR(falls.velocity().y, -9.81f, 0.01f);
    // The tolerance leaves room for stepwise integration: updating velocity before position in 50
    // steps falls about 5.00, not the exact 4.905.
    EXPECT_NEAR(falls.object().position().y, 10.0f - 0.5f * 9.81f, 0.15f);
    EXPECT_EQ(floats.object().position().y, 10.0f);
    EXPECT_EQ(carried.object().position().y, 10.0f);

    // A kinematic body follows its object.
    carried.object().set_position({5, 12, 0});
    // `floats` hangs at (5, 10, 0), right under the new place of `carried`. If the kinematic body
    // had stayed behind, this ray would reach `floats` instead, which is why the name is checked.
    const auto hit = world->raycast({5, 20, 0}, {0, -1, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->name(), "carried");
}

}  // namespace
}  // namespace triform
