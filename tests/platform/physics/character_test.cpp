// The character mover and motor against static geometry.
#include <glm/geometric.hpp>

#include "physics_fixture.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/character_motor.h"
#include "platform/physics/mesh_collider.h"

namespace triform {
namespace {

// Ground with its top at y = 0 and a wall whose face is at x = 1.5. The capsule (radius 0.5,
// height 2) stands at the origin with its centre 1 up.
class CharacterTest : public PhysicsFixture {
  protected:
    void build(bool mesh_ground = false) {
        if (mesh_ground) {
            auto& ground = create("ground").add_component<MeshCollider>();
            ground.primitive = "Plane";
            ground.object().set_local_scale({4, 1, 4});
        } else {
            box("ground", {0, -0.5f, 0}, {40, 1, 40});
        }
        box("wall", {2, 2, 0}, {1, 4, 40});
        SceneObject& robot = create("robot");
        controller = &robot.add_component<CharacterController>();
        controller->center = {0, 1, 0};
        start();
    }
    glm::vec3 position() const { return controller->object().position(); }

    CharacterController* controller = nullptr;
};

TEST_F(CharacterTest, SlidesAlongAWallHitAtAnAngle) {
    build();
    int flags = 0;
    for (int i = 0; i < 30; ++i) {
        flags |= controller->move({0.1f, 0, 0.1f});
    }
    EXPECT_NEAR(position().x, 1.0f, 0.03f);  // radius plus skin from the face
    EXPECT_LE(position().x, 1.0f);
    EXPECT_GT(position().z, 2.8f);  // kept going along the wall
    EXPECT_NE(flags & CollidedSides, 0);
    EXPECT_NEAR(position().y, 0.0f, 0.02f);
}

TEST_F(CharacterTest, StopsWhenPushedStraightIntoAWall) {
    build();
    for (int i = 0; i < 30; ++i) {
        controller->move({0.1f, 0, 0});
    }
    EXPECT_NEAR(position().x, 1.0f, 0.03f);
    EXPECT_NEAR(position().z, 0.0f, 1e-3f);
    EXPECT_EQ(controller->move({0.1f, 0, 0}), CollidedSides);
    EXPECT_FALSE(controller->is_grounded());
}

class GroundTest : public CharacterTest, public testing::WithParamInterface<bool> {};

TEST_P(GroundTest, StandsOnTheGround) {
    build(GetParam());
    controller->object().set_position({0, 0.5f, 0});
    for (int i = 0; i < 20; ++i) {
        controller->move({0, -0.1f, 0});
    }
    EXPECT_TRUE(controller->is_grounded());
    EXPECT_GE(position().y, -1e-3f);
    EXPECT_LE(position().y, 0.02f);
    // Walking on keeps it on the ground.
    EXPECT_NE(controller->move({0.2f, -0.01f, 0}) & CollidedBelow, 0);
    EXPECT_NEAR(position().x, 0.2f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(BoxAndMesh, GroundTest, testing::Bool());

TEST_F(CharacterTest, CapsuleStaysUprightOnATurnedObject) {
    build();
    controller->object().set_euler_angles({0, 0, 90});  // lying on its side
    for (int i = 0; i < 30; ++i) {
        controller->move({0.1f, 0, 0});
    }
    EXPECT_NEAR(position().x, 1.0f, 0.03f);  // still a radius wide, not half a height
}

TEST_F(CharacterTest, PenetratingStartIsPushedOut) {
    build();
    controller->object().set_position({1.3f, 0.0f, 0});  // capsule 0.3 into the wall
    controller->move({0, 0, 0.01f});
    EXPECT_LE(position().x, 1.0f + 1e-3f);
}

TEST_F(CharacterTest, MotorJumpsAndLandsAgain) {
    build();
    auto& motor = controller->object().add_component<CharacterMotor>();
    step(10);
    ASSERT_TRUE(motor.grounded());
    const float ground_y = position().y;

    motor.jump = true;
    step();
    motor.jump = false;
    EXPECT_FALSE(motor.grounded());
    float highest = ground_y;
    for (int i = 0; i < 100; ++i) {  // two seconds
        step();
        highest = std::max(highest, position().y);
    }
    // v^2 / 2g with the defaults: 8^2 / 40.
    EXPECT_NEAR(highest - ground_y, 1.6f, 0.1f);
    EXPECT_TRUE(motor.grounded());
    EXPECT_NEAR(position().y, ground_y, 0.02f);
}

TEST_F(CharacterTest, MotorWalksWithInputAndIsSeenByTriggers) {
    build();
    auto& motor = controller->object().add_component<CharacterMotor>();
    auto& zone = box("zone", {0, 1, 3}, {2, 2, 1}, true);
    auto& log = zone.object().add_component<ContactLog>();
    motor.input_move_direction = {0, 0, 1};
    step(50);  // six metres at full speed
    EXPECT_NEAR(position().z, 6.0f, 0.05f);
    EXPECT_TRUE(motor.grounded());
    EXPECT_EQ(log.count("trigger_begin:robot"), 1);
    EXPECT_EQ(log.count("trigger_end:robot"), 1);
}

}  // namespace
}  // namespace triform
