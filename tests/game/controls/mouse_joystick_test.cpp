// The joysticks a mouse drives: the mouse button on a desktop, the finger on the knob on a
// phone, each variant's speed rule, turn and release steps.
#include <gtest/gtest.h>

#include "game/controls/joystickmouse.h"
#include "game/controls/player_joy_stick_mouse1.h"
#include "game/controls/submarinejoystickmouse.h"
#include "joystick_rig.h"
#include "platform/physics/character_motor.h"

namespace triform {
namespace {

class MouseJoystickTest : public JoystickRig {
  protected:
    joystickmouse& robot_stick() {
        auto& stick = knob->add_component<joystickmouse>();
        stick.player = {body->ref()};
        return stick;
    }
    void press_at(glm::vec2 pixel) {
        input().mouse_move(pixel);
        input().mouse_button_event(0, true);
    }
    void release_mouse() { input().mouse_button_event(0, false); }
};

TEST_F(MouseJoystickTest, AMousePressOutsideTheKnobDoesNothingAndAPressOnItDrives) {
    add_knob(kRobotRest);
    auto& stick = robot_stick();
    start();
    tick();

    press_at({900.0f, 900.0f});
    tick(5);
    EXPECT_FALSE(stick.isJoyStickTouched);
    release_mouse();
    tick();

    // A press on the knob and a drag up into the walk band: forward at 0.1 x 10.5.
    press_at(at_knob(kRobotRest, {0.0f, 0.0f}));
    tick();
    EXPECT_TRUE(stick.isJoyStickTouched);
    input().mouse_move(at_knob(kRobotRest, {0.0f, 0.05f}));
    tick();  // the knob is read where it stood: still low, backing at -0.13
    EXPECT_FLOAT_EQ(stick.speed, -0.13f);
    tick(10);
    EXPECT_FLOAT_EQ(stick.speed, 0.1f);
    EXPECT_GT(body->position().z, 0.0f);
    EXPECT_NEAR(knob_position().y, kRobotRest + 0.05f, 1e-5);

    // Releasing anywhere returns the knob to rest.
    input().mouse_move({900.0f, 100.0f});
    release_mouse();
    tick();
    EXPECT_FALSE(stick.isJoyStickTouched);
    EXPECT_EQ(knob_position(), glm::vec2(kKnobX, kRobotRest));
}

TEST_F(MouseJoystickTest, AButtonLetGoWhileTheStickWasOffLetsTheKnobGoWhenItIsBack) {
    add_knob(kRobotRest);
    auto& stick = robot_stick();
    start();
    tick();
    press_at(at_knob(kRobotRest, {0.0f, 0.0f}));
    tick();
    input().mouse_move(at_knob(kRobotRest, {0.0f, 0.05f}));
    tick(5);
    ASSERT_TRUE(stick.isJoyStickTouched);

    stick.set_enabled(false);  // a punch or a jump
    release_mouse();
    tick();
    stick.set_enabled(true);
    tick();
    EXPECT_FALSE(stick.isJoyStickTouched);
    EXPECT_EQ(knob_position(), glm::vec2(kKnobX, kRobotRest));
    const glm::vec3 stood = body->position();
    tick(10);
    EXPECT_EQ(body->position(), stood) << "the knob followed a pointer no button held";
}

TEST_F(MouseJoystickTest, RunningSoundFollowsTheWalkBandAndOnlyTheButtonSwitchesItOff) {
    add_knob(kRobotRest, 80.0f);
    auto& stick = robot_stick();
    SceneObject& sound = create("runingsound");
    sound.set_active(false);
    stick.runingsound = sound.ref();
    start();
    tick();

    press_at(at_knob(kRobotRest, {0.0f, 0.0f}));
    input().mouse_move(at_knob(kRobotRest, {0.0f, 0.05f}));
    tick(3);
    EXPECT_TRUE(sound.active_self());
    release_mouse();
    tick();
    EXPECT_FALSE(sound.active_self());

    // Released by the half-screen line: the knob goes back, the sound stays on.
    press_at(at_knob(kRobotRest, {0.0f, 0.0f}));
    input().mouse_move(at_knob(kRobotRest, {0.0f, 0.05f}));
    tick(3);
    ASSERT_TRUE(sound.active_self());
    input().mouse_move({600.0f, 300.0f});
    tick();
    EXPECT_FALSE(stick.isJoyStickTouched);
    EXPECT_EQ(knob_position(), glm::vec2(kKnobX, kRobotRest));
    EXPECT_TRUE(sound.active_self());
}

TEST_F(MouseJoystickTest, OnAPhoneTheFingerOnTheKnobDrivesAndSlidingOffFreezesIt) {
    input().set_platform(RuntimePlatform::Android);
    add_knob(kRobotRest, 80.0f);
    auto& stick = robot_stick();
    start();
    tick();

    input().finger_down(7, at_knob(kRobotRest, {0.0f, 0.0f}));
    tick();
    input().finger_move(7, at_knob(kRobotRest, {0.0f, 0.05f}));
    tick(5);
    EXPECT_TRUE(stick.isJoyStickTouched);
    EXPECT_EQ(stick.fingerId, 7);
    const glm::vec2 pushed = knob_position();
    EXPECT_NEAR(pushed.y, kRobotRest + 0.05f, 1e-5);

    // Off the knob's image: not held, the knob stays where it was, the body stops.
    input().finger_move(7, {400.0f, 800.0f});
    tick();
    const glm::vec3 stopped = body->position();
    tick(5);
    EXPECT_FALSE(stick.isJoyStickTouched);
    EXPECT_EQ(knob_position(), pushed);
    EXPECT_EQ(body->position(), stopped);

    // Lifting that finger returns the knob to rest and plays idle.
    input().finger_up(7, {400.0f, 800.0f});
    tick();
    EXPECT_EQ(knob_position(), glm::vec2(kKnobX, kRobotRest));
    EXPECT_EQ(stick.fingerId, -1);
    EXPECT_TRUE(anim_probe::clip_playing(*titan, "idle"));
}

TEST_F(MouseJoystickTest, ACancelledFingerLetsGoLikeALiftedOne) {
    input().set_platform(RuntimePlatform::IPhone);
    add_knob(kRobotRest, 80.0f);
    auto& stick = robot_stick();
    start();
    tick();
    input().finger_down(3, at_knob(kRobotRest, {0.0f, 0.03f}));
    tick(3);
    ASSERT_TRUE(stick.isJoyStickTouched);
    input().finger_cancel(3);
    tick();
    EXPECT_FALSE(stick.isJoyStickTouched);
    EXPECT_EQ(knob_position(), glm::vec2(kKnobX, kRobotRest));
}

TEST_F(MouseJoystickTest, JumpPlaysTheClipAndTheMotorLetsGoOfItsJumpAfterIt) {
    add_knob(kRobotRest);
    auto& stick = robot_stick();
    auto& motor = body->add_component<CharacterMotor>();
    start();
    tick();
    motor.jump = true;
    stick.JumpButtonClickListener();
    EXPECT_FLOAT_EQ(stick.speed, 5.0f);
    EXPECT_TRUE(anim_probe::clip_playing(*titan, "Jump"));
    tick(static_cast<int>(0.5f / kStep) + 2);  // the probe's "Jump" lasts 0.5 s
    EXPECT_FALSE(motor.jump);
}

TEST_F(MouseJoystickTest, ArmedWalkRunsOnZUntilTheKnobIsDrawnBack) {
    add_knob(kRobotRest, 80.0f);
    auto& stick = knob->add_component<PlayerJoyStickMouse1>();
    stick.player = body->ref();
    stick.playerSpeed = 2.0f;
    start();
    tick();

    input().key_event(Key::Z, true);
    press_at(at_knob(kRobotRest, {0.0f, 0.0f}));
    input().mouse_move(at_knob(kRobotRest, {0.0f, 0.05f}));
    tick(3);
    EXPECT_TRUE(stick.isrunning);
    EXPECT_FLOAT_EQ(stick.speed, 3.0f);
    EXPECT_TRUE(PlayerJoyStickMouse1::isJoyStickTouched);

    // Drawn back under 0.04: backing, and the run ends though Z is still held.
    input().mouse_move(at_knob(kRobotRest, {0.0f, 0.02f}));
    tick(2);
    EXPECT_FLOAT_EQ(stick.speed, -0.5f);
    EXPECT_FALSE(stick.isrunning);
    input().mouse_move(at_knob(kRobotRest, {0.0f, 0.05f}));
    tick(2);
    EXPECT_FLOAT_EQ(stick.speed, 1.0f);
    EXPECT_FALSE(stick.isrunning);
    // Pressing Z again runs again.
    input().key_event(Key::Z, false);
    tick();
    input().key_event(Key::Z, true);
    tick(2);
    EXPECT_FLOAT_EQ(stick.speed, 3.0f);
}

TEST_F(MouseJoystickTest, SubmarineBacksWheneverItsKnobIsInTheLowBand) {
    add_knob(kSubmarineRest, 400.0f);  // a wide image: any drag stays on it
    auto& stick = knob->add_component<submarinejoystickmouse>();
    stick.player = body->ref();
    stick.maxJoyDelta = 0.2f;
    auto& motor = add_sound("Motor", false);
    stick.submotor = &motor;
    start();
    tick();
    EXPECT_FALSE(motor.enabled());  // at rest height

    struct Case {
        const char* what;
        glm::vec2 offset;
        float expected;
    };
    const Case cases[] = {
        {"pushed up", {0.0f, 0.1f}, 2.0f},
        {"low band, far to the side", {0.15f, -0.04f}, -1.0f},
        {"near rest", {0.0f, 0.02f}, -1.0f},
        {"below the low band", {0.0f, -0.15f}, 2.0f},
    };
    press_at(at_knob(kSubmarineRest, {0.0f, 0.0f}));
    tick();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        input().mouse_move(at_knob(kSubmarineRest, c.offset));
        tick(2);  // the second frame reads the knob where the first put it
        EXPECT_FLOAT_EQ(stick.speed, c.expected);
    }
    EXPECT_TRUE(motor.enabled());
}

}  // namespace
}  // namespace triform
