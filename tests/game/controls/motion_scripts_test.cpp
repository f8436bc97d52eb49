// Spinners and the free-look rig.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "game/controls/particlerotate.h"
#include "game/controls/rotate_object.h"
#include "game/controls/rotation.h"
#include "game/controls/simple_fps_controller.h"
#include "platform/core/rotation_math.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/render/camera_component.h"
#include "support/game_fixture.h"

namespace triform {
namespace {

using MotionScriptsTest = GameFixture;

float yaw_of(const SceneObject& o) {
    return euler_degrees_from_quat(o.rotation()).y;
}

TEST_F(MotionScriptsTest, SpinnersTurnAtTheirRate) {
    SceneObject& pickup = create("Pickup");
    pickup.add_component<particlerotate>().speed = {0.0f, 90.0f, 0.0f};
    SceneObject& coin = create("Coin");
    auto& spin = coin.add_component<Rotation>();
    spin.RotateAmount = {0.0f, 2.0f, 0.0f};  // 2 x 25 = 50 degrees a second
    start();
    step_seconds(0.5, 0.05f);
    EXPECT_NEAR(yaw_of(pickup), 45.0f, 1e-2);
    EXPECT_NEAR(yaw_of(coin), 25.0f, 1e-2);
}

TEST_F(MotionScriptsTest, RotateObjectSpinsOnlyWhileHeldInsideItsArea) {
    SceneObject& model = create("Model");
    auto& spinner = model.add_component<RotateObject>();
    start();
    input().mouse_move({100.0f, 100.0f});
    input().mouse_button_event(0, true);
    step();
    input().mouse_move({140.0f, 100.0f});  // the button is down, the area not entered
    step();
    EXPECT_NEAR(yaw_of(model), 0.0f, 1e-3);

    spinner.IsInTouchArea();
    input().mouse_move({180.0f, 100.0f});  // 40 px right: "Mouse X" 4, -60 degrees
    step();
    EXPECT_NEAR(yaw_of(model), 300.0f, 1e-2);

    spinner.IsNotInTouchArea();
    input().mouse_move({260.0f, 100.0f});
    step();
    EXPECT_NEAR(yaw_of(model), 300.0f, 1e-2);
}

TEST_F(MotionScriptsTest, FreeLookYawsTheRigPitchesTheCameraAndWalksByTheAxes) {
    SceneObject& rig = create("FreeLook");
    auto& look = rig.add_component<SimpleFPSController>();
    look.speed = 4.0f;
    look.mouseXSensitivity = 1.0f;
    look.mouseYSensitivity = 1.0f;
    SceneObject& eye = create("Eye", &rig);
    eye.add_component<Camera>().is_main = true;
    start();
    step();

    // Looking works with the movement axes idle, and the pitch has no limit.
    input().mouse_move({0.0f, 0.0f});
    step();
    input().mouse_move({300.0f, 1200.0f});  // "Mouse X" 30, "Mouse Y" 120
    step();
    EXPECT_NEAR(yaw_of(rig), 30.0f, 1e-2);
    EXPECT_EQ(rig.position(), glm::vec3(0.0f));
    // Pitched up by 120 degrees: over the top, looking up and backwards.
    EXPECT_GT(eye.forward().y, 0.8f);
    EXPECT_LT(glm::dot(eye.forward(), rig.forward()), 0.0f);

    look.SetForward({0.0f, 0.0f, 1.0f});
    EXPECT_NEAR(glm::distance(eye.forward(), glm::vec3(0.0f, 0.0f, 1.0f)), 0.0f, 1e-4);

    // Straight and diagonal walks: the diagonal is longer by the length of (1, 1).
    input().key_event(Key::W, true);
    step_seconds(0.5);
    const float straight = glm::length(rig.position());
    EXPECT_NEAR(straight, 2.0f, 1e-3);
    input().key_event(Key::D, true);
    const glm::vec3 before = rig.position();
    step_seconds(0.5);
    EXPECT_NEAR(glm::length(rig.position() - before), straight * std::sqrt(2.0f), 1e-3);
}

}  // namespace
}  // namespace triform
