// The Robot's joystick: claiming and releasing the knob, the knob following its finger, the
// speed bands, driving the body through its mover, a knob pushed without a touch, footsteps,
// animations, run and jump.
#include <gtest/gtest.h>

#include "joystick_rig.h"

namespace triform {
namespace {

// Tests build their stick and set its fields first, call start(), then alternate finger input with
// tick() and read back the stick, the knob and the body. Because a frame is one physics step, a
// tick count doubles as the number of driven steps in the distance and yaw sums below.
class RobotJoystick : public JoystickRig {
  protected:
    // The default 30 pixels reach 0.03 in normalized units, less than the knob's 0.05 travel, so a
    // finger can follow the knob to places where it could not have claimed it. Tests that put a
    // finger straight down at 0.05 pass 60, or that touch would miss.
    joystick& add_stick(float half_size = 30.0f) {
        add_knob(kRobotRest, half_size);
        auto& stick = knob->add_component<joystick>();
        stick.player = {body->ref()};
        return stick;
    }
    // Takes normalized units and returns pixels: {0, 0.02} becomes (0.2, 0.1967) and then (200,
    // 196.7).
    static glm::vec2 on_knob(glm::vec2 offset = {0.0f, 0.0f}) {
        return at_knob(kRobotRest, offset);
    }
    // Exact comparison on purpose: letting go must write back the stored rest position, not bring
    // the knob close to it.
    void expect_at_rest() const { EXPECT_EQ(knob_position(), glm::vec2(kKnobX, kRobotRest)); }
};

TEST_F(RobotJoystick, FingerOnTheKnobClaimsIt) {
    joystick& stick = add_stick();
    start();
    tick();
    input().finger_down(3, on_knob({0.0f, 0.02f}));
    tick();
    EXPECT_TRUE(joystick::isJoyStickTouched);
    // touchToWatch is a position in the touch list, not a finger id: finger 3 is the sole touch,
    // so its index is 0.
    EXPECT_EQ(stick.touchToWatch, 0);
    EXPECT_NEAR(knob_position().y, kRobotRest + 0.02f, 1e-5f);
}

TEST_F(RobotJoystick, FingerElsewhereLeavesTheStickAlone) {
    joystick& stick = add_stick();
    start();
    // Pixel (400, 600), far outside the 30 pixels around the knob at (200, 176.7).
    input().finger_down(0, px({0.4f, 0.6f}));
    tick(10);
    EXPECT_FALSE(joystick::isJoyStickTouched);
    EXPECT_EQ(stick.touchToWatch, -1);
    expect_at_rest();
    EXPECT_EQ(body->position(), glm::vec3(0.0f));
}

TEST_F(RobotJoystick, FingerSlidingOntoTheKnobClaimsItAtTheNextStep) {
    add_stick();
    start();
    // 100 pixels to the right of the knob, outside its 30 pixel reach. The later move shows that a
    // claim does not depend on the touch having begun on the knob.
    input().finger_down(0, on_knob({0.1f, 0.0f}));
    tick();
    EXPECT_FALSE(joystick::isJoyStickTouched);
    input().finger_move(0, on_knob());
    tick();
    EXPECT_TRUE(joystick::isJoyStickTouched);
}

TEST_F(RobotJoystick, KnobWithoutOverlayElementNeverClaims) {
    // Bypasses add_stick(), so the knob has no ScreenElement and the finger has no touch area to
    // hit, although it lands where the knob would rest.
    auto& stick = knob->add_component<joystick>();
    stick.player = {body->ref()};
    start();
    input().finger_down(0, on_knob());
    tick(5);
    EXPECT_FALSE(joystick::isJoyStickTouched);
    EXPECT_EQ(body->position(), glm::vec3(0.0f));
}

TEST_F(RobotJoystick, LowerIndexWinsWhenTwoFingersLandOnTheKnob) {
    joystick& stick = add_stick();
    start();
    // Both fingers lie 10 pixels from the centre, inside the touch area. The list is in order of
    // arrival, so finger 7 takes index 0 and finger 2 index 1; the knob ending at x 0.21 rather
    // than 0.19 tells which one won.
    input().finger_down(7, on_knob({0.01f, 0.0f}));
    input().finger_down(2, on_knob({-0.01f, 0.0f}));
    tick();
    EXPECT_EQ(stick.touchToWatch, 0);
    EXPECT_NEAR(knob_position().x, kKnobX + 0.01f, 1e-5f);
}

// The two ways a touch can end. The release tests run once with each and expect the same outcome.
enum class LetGo { Lift, Cancel };

class RobotJoystickRelease : public RobotJoystick, public testing::WithParamInterface<LetGo> {
  protected:
    // A lift reports the point where it happened, while a cancel carries no position, so `where`
    // is ignored for Cancel.
    void let_go(int finger, glm::vec2 where) {
        if (GetParam() == LetGo::Lift) {
            input().finger_up(finger, where);
        } else {
            input().finger_cancel(finger);
        }
    }
};

TEST_P(RobotJoystickRelease, LettingGoReturnsTheKnobToRestAndStopsTheBody) {
    joystick& stick = add_stick(60.0f);
    start();
    input().finger_down(0, on_knob({0.0f, 0.05f}));
    tick(5);
    ASSERT_TRUE(joystick::isJoyStickTouched);
    let_go(0, on_knob({0.0f, 0.05f}));
    tick(2);
    EXPECT_FALSE(joystick::isJoyStickTouched);
    EXPECT_EQ(stick.touchToWatch, -1);
    expect_at_rest();
    // Sampled after the release steps, then compared exactly ten steps later, so even a small
    // leftover drive would show.
    const glm::vec3 stopped = body->position();
    tick(10);
    EXPECT_EQ(body->position(), stopped);
}

// The stick remembers its finger by index. When a lower finger lifts, the list shrinks under
// it: the stick lets go instead of reading past the end of the list.
TEST_P(RobotJoystickRelease, LowerFingerLeavingReleasesInsteadOfReadingPastTheList) {
    joystick& stick = add_stick();
    start();
    // The left half matters, because a first finger on the right half makes the stick let go in
    // every step. This one takes index 0, which leaves index 1 for the finger on the knob.
    input().finger_down(1, px({0.05f, 0.8f}));  // resting on the left half, off the knob
    tick();
    input().finger_down(2, on_knob());
    tick();
    ASSERT_EQ(stick.touchToWatch, 1);
    // 45 pixels up against a reach of 30. When finger 1 leaves, finger 2 becomes index 0; were it
    // still over the resting knob, it could claim it anew and hide the release.
    input().finger_move(2, on_knob({0.0f, 0.045f}));  // beyond the knob's touch area at rest
    tick();
    let_go(1, px({0.05f, 0.8f}));
    tick(2);
    EXPECT_FALSE(joystick::isJoyStickTouched);
    EXPECT_EQ(stick.touchToWatch, -1);
    expect_at_rest();
    const glm::vec3 stopped = body->position();
    tick(5);
    EXPECT_EQ(body->position(), stopped);
}

// A finger that lifts or is cancelled lets the stick go at once: the next finger in the list
// does not inherit the stick through the index.
TEST_P(RobotJoystickRelease, WatchedFingerLeavingDoesNotHandTheStickToAnother) {
    joystick& stick = add_stick();
    start();
    input().finger_down(1, on_knob());
    tick();
    // Finger 2 waits at index 1, off the knob. When finger 1 leaves, it slides down to index 0,
    // the very number the stick is watching, so the index alone cannot reveal that the finger
    // changed.
    input().finger_down(2, px({0.05f, 0.8f}));
    tick();
    ASSERT_EQ(stick.touchToWatch, 0);
    let_go(1, on_knob());
    // A single step, so the release has to come in the step that sees the finger leave. The five
    // further steps then rule out a late claim by finger 2.
    tick();
    EXPECT_FALSE(joystick::isJoyStickTouched);
    tick(5);
    EXPECT_FALSE(joystick::isJoyStickTouched);
    expect_at_rest();
}

INSTANTIATE_TEST_SUITE_P(LiftAndCancel, RobotJoystickRelease,
                         testing::Values(LetGo::Lift, LetGo::Cancel));

// Finger and knob differ once the finger is farther from rest than the radius: the knob then stops
// on the circle, in the finger's direction.
struct FollowCase {
    glm::vec2 finger;  // offset from rest
    glm::vec2 knob;    // expected offset from rest
};

class RobotJoystickFollow : public RobotJoystick, public testing::WithParamInterface<FollowCase> {};

// The finger lands at the centre first, since most of the offsets would miss the touch area, and
// then moves. joyDelta holds the knob's offset with its axes swapped: x is minus the vertical part
// and z is the horizontal part. A finger at (0.15, 0.2) is 0.25 away, so it is scaled by 0.05 /
// 0.25 = 0.2 to (0.03, 0.04), giving joyDelta x -0.04, z 0.03 and distanceSpeed 0.05.
TEST_P(RobotJoystickFollow, KnobFollowsTheFingerWithinItsRadius) {
    joystick& stick = add_stick();
    start();
    input().finger_down(0, on_knob());
    tick();
    input().finger_move(0, on_knob(GetParam().finger));
    tick();
    const glm::vec2 offset = knob_position() - glm::vec2(kKnobX, kRobotRest);
    EXPECT_NEAR(offset.x, GetParam().knob.x, 1e-5f);
    EXPECT_NEAR(offset.y, GetParam().knob.y, 1e-5f);
    EXPECT_NEAR(stick.joyDelta.x, -GetParam().knob.y, 1e-5f);
    EXPECT_NEAR(stick.joyDelta.z, GetParam().knob.x, 1e-5f);
    EXPECT_NEAR(stick.distanceSpeed, glm::length(GetParam().knob), 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Offsets, RobotJoystickFollow,
                         testing::Values(FollowCase{{0.03f, 0.02f}, {0.03f, 0.02f}},
                                         FollowCase{{0.15f, 0.2f},
                                                    {0.03f, 0.04f}},  // far: on the circle
                                         FollowCase{{-0.2f, 0.0f}, {-0.05f, 0.0f}},
                                         FollowCase{{0.0f, -0.15f}, {0.0f, -0.05f}}));

// The object's name, the radius and the running flag are inputs beside the finger, because the
// factor depends on all of them; speed and backward are the expected results.
struct SpeedCase {
    const char* name;
    float radius;
    glm::vec2 finger;  // offset from rest
    bool running;
    float speed;
    bool backward;
};

class RobotJoystickSpeed : public RobotJoystick, public testing::WithParamInterface<SpeedCase> {};

// The name and radius are set before start(). The finger claims at the centre before moving, as
// offsets such as 0.2 lie outside the touch area.
TEST_P(RobotJoystickSpeed, SpeedFactorFollowsTheKnob) {
    const SpeedCase& c = GetParam();
    knob->set_name(c.name);
    joystick& stick = add_stick();
    stick.maxJoyDelta = c.radius;
    start();
    input().finger_down(0, on_knob());
    tick();
    // Written directly instead of through run(), which would also switch runn.
    stick.isrunning = c.running;
    input().finger_move(0, on_knob(c.finger));
    tick(3);  // the band reads the knob where the previous step left it
    EXPECT_FLOAT_EQ(stick.speed, c.speed);
    EXPECT_EQ(stick.isMovingBackWard, c.backward);
}

// With radius 0.05 a finger at 0.2 leaves the knob at 0.05, giving 6, or 2 under the name "front",
// or 5 while running. Height is judged before distance: a knob 0.05 to the side is as far out as a
// full push, yet gets -0.5. The radius 0.1 rows let the knob go past 0.05 and show the factor
// dropping from 6 at 0.06 to 2 at 0.09.
INSTANTIATE_TEST_SUITE_P(
    Bands, RobotJoystickSpeed,
    testing::Values(SpeedCase{"joystickRobot", 0.05f, {0.0f, 0.2f}, false, 6.0f, false},
                    SpeedCase{"front", 0.05f, {0.0f, 0.2f}, false, 2.0f, false},
                    SpeedCase{"joystickRobot", 0.05f, {0.0f, 0.02f}, false, -0.5f, true},
                    // off to the side at rest height: low, so the body backs up
                    SpeedCase{"joystickRobot", 0.05f, {0.2f, 0.0f}, false, -0.5f, true},
                    SpeedCase{"joystickRobot", 0.05f, {0.0f, -0.2f}, false, -0.5f, true},
                    SpeedCase{"joystickRobot", 0.05f, {0.0f, 0.2f}, true, 5.0f, false},
                    SpeedCase{"joystickRobot", 0.1f, {0.0f, 0.06f}, false, 6.0f, false},
                    SpeedCase{"joystickRobot", 0.1f, {0.0f, 0.09f}, false, 2.0f, false}));

// units_per_second is playerSpeed times the factor for that knob name: 3.5 * 6 = 21 and 3.5 * 2 =
// 7.
struct DriveCase {
    const char* name;
    float units_per_second;
};

class RobotJoystickDrive : public RobotJoystick, public testing::WithParamInterface<DriveCase> {};

// The first driven step still reads the knob at rest height and backs up; then the body walks
// forward on the ground at playerSpeed 3.5 times the band's factor, with no vertical motion.
TEST_P(RobotJoystickDrive, FullPushBacksOneStepThenWalksForward) {
    knob->set_name(GetParam().name);
    joystick& stick = add_stick(60.0f);
    start();
    input().finger_down(0, on_knob({0.0f, 0.05f}));
    tick();
    EXPECT_FLOAT_EQ(stick.playerSpeed, 3.5f);
    // One step back at factor -0.5: 0.02 * 3.5 * 0.5 = 0.035 units.
    EXPECT_NEAR(body->position().z, -kStep * 3.5f * 0.5f, 1e-4f);
    // Fifty steps of 0.02 s make one second, so the forward distance equals units_per_second. The
    // first step's 0.035 stays subtracted: the "joystickRobot" case ends at 20.965.
    tick(50);
    EXPECT_NEAR(body->position().z, -kStep * 3.5f * 0.5f + GetParam().units_per_second, 1e-3f);
    EXPECT_NEAR(body->position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(body->position().y, 0.0f, 0.02f);
    EXPECT_NEAR(body_yaw(), 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Names, RobotJoystickDrive,
                         testing::Values(DriveCase{"joystickRobot", 21.0f},
                                         DriveCase{"front", 7.0f}));

TEST_F(RobotJoystick, KnobRightAtRestHeightTurnsRightWhileBackingUp) {
    add_stick(60.0f);
    start();
    input().finger_down(0, on_knob({0.05f, 0.0f}));
    tick(10);
    // Every step turns the body by 30 times the sideways offset, 30 * 0.05 = 1.5 degrees, so ten
    // steps give 15.
    EXPECT_NEAR(body_yaw(), 10 * 30.0f * 0.05f, 1e-3f);
    EXPECT_GT(body->forward().x, 0.0f);
    EXPECT_LT(glm::dot(body->position(), body->forward()), 0.0f);
    // The path is 10 * 0.035 = 0.35 units long but slightly curved. The straight distance back to
    // the origin is about 0.001 shorter, which the tolerance has to cover.
    EXPECT_NEAR(glm::length(body->position()), 10 * kStep * 3.5f * 0.5f, 2e-3f);
}

TEST_F(RobotJoystick, MoverStopsTheBodyAtAWall) {
    SceneObject& wall = create("Wall");
    // One unit thick and centred at z 3, so the near face is at 2.5. Unblocked, a hundred steps at
    // 21 units per second would carry the body about 42 units; the lower bound of 1.5 shows that
    // it did walk up to the wall.
    wall.set_position({0.0f, 1.0f, 3.0f});
    wall.add_component<BoxCollider>().size = {10.0f, 4.0f, 1.0f};
    add_stick(60.0f);
    start();
    input().finger_down(0, on_knob({0.0f, 0.05f}));
    tick(100);
    EXPECT_LT(body->position().z, 2.5f);
    EXPECT_GT(body->position().z, 1.5f);
}

// The held flag is shared by every Robot joystick. One that holds it without a finger of its
// own has nothing to follow: it neither drives its body nor ends the other's hold.
TEST_F(RobotJoystick, SecondRobotJoystickSharesTheHeldFlagWithoutAFingerOfItsOwn) {
    joystick& first = add_stick(60.0f);
    SceneObject& other_body = create("Robot 2");
    other_body.set_position({10.0f, 0.0f, 0.0f});
    other_body.add_component<CharacterController>().center = {0.0f, 1.0f, 0.0f};
    SceneObject& other_knob = create("joystickRobot 2", level);
    // 0.2 to the right of the first knob, which is 200 pixels, so the finger is on the first knob
    // alone and the second stick keeps touchToWatch at -1.
    other_knob.add_component<ScreenElement>().position = {0.4f, kRobotRest};
    auto& second = other_knob.add_component<joystick>();
    second.player = {other_body.ref()};
    start();
    input().finger_down(0, on_knob({0.0f, 0.05f}));
    tick(10);
    EXPECT_TRUE(joystick::isJoyStickTouched);
    EXPECT_EQ(first.touchToWatch, 0);
    EXPECT_EQ(second.touchToWatch, -1);
    EXPECT_GT(body->position().z, 0.5f);
    EXPECT_EQ(other_body.position(), glm::vec3(10.0f, 0.0f, 0.0f));
    EXPECT_EQ(other_knob.get_component<ScreenElement>()->position, glm::vec2(0.4f, kRobotRest));
    input().finger_up(0, on_knob({0.0f, 0.05f}));
    tick(2);
    EXPECT_FALSE(joystick::isJoyStickTouched);
}

TEST_F(RobotJoystick, FingerOnTheRightHalfFirstKeepsTheRobotStill) {
    add_stick(60.0f);
    start();
    // Arrives first and so takes index 0; the finger on the knob gets index 1. Swapping the two
    // calls would test a different case.
    input().finger_down(0, px({0.8f, 0.5f}));
    tick();
    input().finger_down(1, on_knob({0.0f, 0.05f}));
    tick(10);
    EXPECT_FALSE(joystick::isJoyStickTouched);  // claimed and let go again in every step
    expect_at_rest();
    EXPECT_EQ(body->position(), glm::vec3(0.0f));
}

TEST_F(RobotJoystick, APushedKnobSteersAsAFingerWouldUntilLetGo) {
    joystick& stick = add_stick(60.0f);
    start();
    tick();
    // A non-touch player (keys, a gamepad) pushes the knob up by the whole radius.
    stick.push_knob({0.0f, 0.08f});
    // The push moves the knob during this step, but the factor was taken from its rest height,
    // just as on the first step under a finger.
    tick();  // the knob is read where it stood: low, backing at -0.5
    EXPECT_FLOAT_EQ(stick.speed, -0.5f);
    tick(10);
    EXPECT_FLOAT_EQ(stick.speed, 6.0f);
    EXPECT_NEAR(knob_position().y, kRobotRest + 0.05f, 1e-5f);  // kept within the radius
    EXPECT_FALSE(joystick::isJoyStickTouched);
    const float pushed_z = body->position().z;
    // One step back and ten forward come to about -0.035 + 10 * 0.42 = 4.165, so the body moves
    // although the held flag stays false.
    EXPECT_GT(pushed_z, 0.5f);

    // A finger on the knob takes over: the knob follows the finger, not the push.
    input().finger_down(0, on_knob({0.02f, 0.04f}));
    // The finger is 0.045 from rest, inside the radius, so the knob sits exactly under it. x tells
    // the two sources apart: the push has no sideways part.
    tick(3);
    EXPECT_TRUE(joystick::isJoyStickTouched);
    EXPECT_NEAR(knob_position().x, kKnobX + 0.02f, 1e-5f);
    input().finger_up(0, on_knob({0.02f, 0.04f}));
    tick();
    // Still pushed: the push steers again once the finger is gone.
    tick(3);
    // The push was not repeated, so the stick must have kept it throughout the finger's hold.
    EXPECT_NEAR(knob_position().x, kKnobX, 1e-5f);
    EXPECT_NEAR(knob_position().y, kRobotRest + 0.05f, 1e-5f);

    // Ends the push; without this call the knob would stay up and the body would keep walking.
    stick.let_go_of_knob();
    tick();
    expect_at_rest();
    const glm::vec3 stood = body->position();
    tick(5);
    EXPECT_EQ(body->position(), stood);
}

TEST_F(RobotJoystick, DisabledStickKeepsItsStateAndDrivesNothing) {
    joystick& stick = add_stick(60.0f);
    start();
    input().finger_down(0, on_knob({0.0f, 0.05f}));
    tick(3);
    const glm::vec2 knob_held = knob_position();
    // The finger lifts while the stick is disabled, so the release goes unnoticed and flag, knob
    // and body stay as they were. The first step after enabling finds the finger gone and lets go.
    stick.set_enabled(false);
    const glm::vec3 frozen = body->position();
    input().finger_up(0, on_knob({0.0f, 0.05f}));
    tick(5);
    EXPECT_TRUE(joystick::isJoyStickTouched);
    EXPECT_EQ(knob_position(), knob_held);
    EXPECT_EQ(body->position(), frozen);
    stick.set_enabled(true);
    tick();
    EXPECT_FALSE(joystick::isJoyStickTouched);
    expect_at_rest();
}

// pushed, runn and jumping set up the case; walk, run and running_sound are the expected states,
// and label just names the case in a failure message.
struct FootstepCase {
    const char* label;
    bool pushed;
    bool runn;
    bool jumping;
    bool walk;
    bool run;
    bool running_sound;
};

class RobotJoystickFootsteps : public RobotJoystick,
                               public testing::WithParamInterface<FootstepCase> {};

TEST_P(RobotJoystickFootsteps, FootstepSoundFollowsTheStick) {
    const FootstepCase& c = GetParam();
    joystick& stick = add_stick(60.0f);
    // Both sources start enabled, so a case that expects silence proves that the stick switched
    // them off.
    AudioSource& walk = add_sound("waalk");
    AudioSource& run = add_sound("run");
    SceneObject& running_sound = create("runing sound");
    stick.walksound = &walk;
    stick.runsound = &run;
    stick.runingsound = &running_sound;
    stick.runn = c.runn;
    start();
    if (c.pushed) {
        input().finger_down(0, on_knob({0.0f, 0.05f}));
    }
    // A static flag, set here for every case, false included, so one case's value does not carry
    // into the next.
    RobotHandler::fazooltareen = c.jumping;
    tick(3);
    EXPECT_EQ(walk.enabled(), c.walk) << c.label;
    EXPECT_EQ(run.enabled(), c.run) << c.label;
    EXPECT_EQ(running_sound.active_self(), c.running_sound) << c.label;
}

// runn picks which of the two sources sounds, and running_sound is on with either. Jumping
// silences everything even though the knob is pushed.
INSTANTIATE_TEST_SUITE_P(
    Cases, RobotJoystickFootsteps,
    testing::Values(FootstepCase{"released", false, false, false, false, false, false},
                    FootstepCase{"walking", true, false, false, true, false, true},
                    FootstepCase{"running", true, true, false, false, true, true},
                    FootstepCase{"jumping", true, false, true, false, false, false}));

TEST_F(RobotJoystick, FootstepsFallSilentWhenTheFingerLifts) {
    joystick& stick = add_stick(60.0f);
    // Starts disabled, unlike in the cases above, so the assertion before the lift proves that the
    // stick turned it on.
    AudioSource& walk = add_sound("waalk", false);
    stick.walksound = &walk;
    start();
    input().finger_down(0, on_knob({0.0f, 0.05f}));
    tick(3);
    ASSERT_TRUE(walk.enabled());
    input().finger_up(0, on_knob({0.0f, 0.05f}));
    tick(3);
    EXPECT_FALSE(walk.enabled());
}

TEST_F(RobotJoystick, IdleAtRestRunWhenPushedOnActiveModelsOnly) {
    add_stick(60.0f);
    start();
    tick();
    // The titan is checked through its playing clip and the defender through its animator state,
    // because the rig builds the two models with different animation systems.
    EXPECT_TRUE(anim_probe::clip_playing(*titan, "idle"));
    EXPECT_EQ(anim_probe::state(*defender), "Idle");
    EXPECT_EQ(anim_probe::state(*destroyer), "");  // inactive: left alone

    input().finger_down(0, on_knob({0.0f, 0.05f}));
    tick(2);
    EXPECT_TRUE(anim_probe::clip_playing(*titan, "run"));
    EXPECT_FALSE(anim_probe::clip_playing(*titan, "idle"));
    EXPECT_EQ(anim_probe::state(*defender), "Run");

    input().finger_up(0, on_knob({0.0f, 0.05f}));
    tick(2);
    EXPECT_TRUE(anim_probe::clip_playing(*titan, "idle"));
    EXPECT_EQ(anim_probe::state(*defender), "Idle");
}

TEST_F(RobotJoystick, OtherFormsLeaveTheRobotModelsAlone) {
    add_stick(60.0f);
    TransformScript::n = 2;
    start();
    input().finger_down(0, on_knob({0.0f, 0.05f}));
    tick(3);
    EXPECT_FALSE(anim_probe::clip_playing(*titan, "run"));
    // "Start" is where the defender was before any stick work; a pushed Robot stick would have
    // moved it to "Run".
    EXPECT_EQ(anim_probe::state(*defender), "Start");
}

// At rest height off to one side: the stick drives (backing up and turning) while the frame
// work treats the knob as at rest.
TEST_F(RobotJoystick, KnobSidewaysAtRestHeightPlaysIdleInSilence) {
    joystick& stick = add_stick(60.0f);
    // Enabled from the beginning, so silence here has to come from the stick.
    AudioSource& walk = add_sound("waalk");
    stick.walksound = &walk;
    start();
    input().finger_down(0, on_knob({0.05f, 0.0f}));
    tick(3);
    EXPECT_FLOAT_EQ(stick.speed, -0.5f);
    EXPECT_TRUE(anim_probe::clip_playing(*titan, "idle"));
    EXPECT_FALSE(walk.enabled());
}

TEST_F(RobotJoystick, RunButtonTogglesTheFastRunEffect) {
    joystick& stick = add_stick(60.0f);
    SceneObject& effect = create("fast run");
    AudioSource& effect_sound = effect.add_component<AudioSource>();
    // The source is disabled and its object inactive beforehand, so both being on later is the
    // work of the run toggle.
    effect_sound.playOnAwake = false;
    effect_sound.set_enabled(false);
    effect.set_active(false);
    stick.fastruuning = &effect;
    start();
    input().finger_down(0, on_knob({0.0f, 0.05f}));
    tick(2);
    EXPECT_FLOAT_EQ(stick.speed, 6.0f);

    stick.run();
    EXPECT_TRUE(stick.isrunning);
    EXPECT_TRUE(stick.runn);
    tick();
    EXPECT_FLOAT_EQ(stick.speed, 5.0f);
    EXPECT_TRUE(effect.active_self());
    EXPECT_TRUE(effect_sound.enabled());

    stick.run();
    EXPECT_FALSE(stick.isrunning);
    EXPECT_FALSE(stick.runn);
    // Read before any tick: switching off happens inside run() itself, while the factor is read
    // again after the next step.
    EXPECT_FALSE(effect.active_self());
    EXPECT_FALSE(effect_sound.enabled());
    tick();
    EXPECT_FLOAT_EQ(stick.speed, 6.0f);
}

TEST_F(RobotJoystick, JumpRaisesTheMoverAndKeepsSpeedFiveInTheHoldBand) {
    joystick& stick = add_stick(60.0f);
    auto* mover = body->get_component<CharacterController>();
    start();
    // In this band a step leaves the factor as it is, so the 5 set by the jump survives. At a full
    // push the next step would write 6 over it, as the end of the test shows.
    input().finger_down(0, on_knob({0.0f, 0.035f}));  // 0.03 <= d < 0.04, not low
    tick(3);
    stick.JumpButtonClickListener();
    EXPECT_FLOAT_EQ(stick.speed, 5.0f);
    // The jump lifts the collider's centre from y 1 to 2.
    EXPECT_EQ(mover->center, glm::vec3(0.0f, 2.0f, 0.0f));
    const float z = body->position().z;
    tick(10);
    EXPECT_FLOAT_EQ(stick.speed, 5.0f);
    // Ten steps at factor 5 cover 10 * 0.02 * 3.5 * 5 = 3.5 units.
    EXPECT_NEAR(body->position().z - z, 10 * kStep * 3.5f * 5.0f, 1e-3f);
    // With the ten steps before, 30 * 0.02 = 0.6 s have passed, so the clip is over and the centre
    // is back at 1.
    tick(20);  // past the 0.5 s of clip "Jump"
    EXPECT_EQ(mover->center, glm::vec3(0.0f, 1.0f, 0.0f));
    input().finger_move(0, on_knob({0.0f, 0.05f}));
    tick(2);
    EXPECT_FLOAT_EQ(stick.speed, 6.0f);
}

TEST_F(RobotJoystick, FirstFrameFindsTheModelsAndSetsTheClipLists) {
    joystick& stick = add_stick();
    start();
    tick();
    EXPECT_EQ(stick.player1.get(), titan);
    EXPECT_EQ(stick.player2.get(), defender);
    // Found even though the rig made it inactive, so the lookup must not skip inactive models.
    EXPECT_EQ(stick.player3.get(), destroyer);
    EXPECT_EQ(stick.controller.get(), body->get_component<CharacterController>());
    EXPECT_EQ(stick.joystickOrigionalpos, glm::vec3(kKnobX, kRobotRest, 0.0f));
    EXPECT_EQ(stick.AnimationClipsWalk, (std::vector<std::string>{"walk", "run", "Jump"}));
}

TEST_F(RobotJoystick, IdleClipOperationCyclesItsIndex) {
    joystick& stick = add_stick();
    start();
    tick();
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        // No tick between calls, so the index moves once per call: first to 2, then back and forth
        // between 1 and 2.
        stick.runIdleAnim();
        seen.push_back(stick.animIndex);
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 1, 2, 1}));
    EXPECT_TRUE(anim_probe::clip_playing(*titan, "idle"));
}

}  // namespace
}  // namespace triform
