// The joystick family: what differs between the Robot, Shark, Submarine, constant-speed
// Submarine and armed-walk joysticks, table-driven where the rule is shared, and each
// member's own extras.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "joystick_rig.h"
#include "platform/ui/text.h"

namespace triform {
namespace {

// One member of the family attached to the rig's knob, steering the rig's body.
struct Member {
    // Also becomes the suffix of the generated test names, so it must be unique and hold only
    // characters that googletest accepts there.
    const char* name;
    // Knob offsets in the shared tests are taken from this height, so one offset means the same
    // push for every member.
    float rest_y;
    // Returns the base type because the members are unrelated component classes; the other two
    // callbacks cast it back. The knob must exist before this runs.
    std::function<Component&(SceneObject& knob, SceneObject& body)> attach;
    // Takes the component even where the flag is a static of the class, since one member keeps it
    // per instance.
    std::function<bool(Component&)> held;
    // A signed factor: it is multiplied by the body's base speed, and a negative value drives the
    // body backward.
    std::function<float(Component&)> speed;
    float player_speed;     // what the body's base speed is once started
    float turn_right_low;   // degrees per update with the knob right by 0.05 at rest height
    float speed_right_low;  // the speed factor then
    float speed_full_up;    // the speed factor with the knob pushed straight up by 0.05
    bool releases_at_half;  // a first touch on the right half releases it
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of Member.
// Without it a failure would print the struct's raw bytes.
void PrintTo(const Member& member, std::ostream* os) {
    *os << member.name;
}

template <typename T>
T& as(Component& c) {
    // Unchecked: it holds only because each table row casts to the very type that its own attach
    // callback added.
    return static_cast<T&>(c);
}

// One row per joystick, and the shared tests below run once for each. The expected rates sit next
// to the set-up they belong to, so a new member needs a row here and no new test body.
std::vector<Member> members() {
    return {
        {"joystick", kRobotRest,
         [](SceneObject& knob, SceneObject& body) -> Component& {
             auto& j = knob.add_component<joystick>();
             j.player = {body.ref()};
             return j;
         },
         [](Component&) { return joystick::isJoyStickTouched; },
         [](Component& c) { return as<joystick>(c).speed; }, 3.5f, 1.5f, -0.5f, 6.0f, true},
        {"joystickSharkk", kRobotRest,
         [](SceneObject& knob, SceneObject& body) -> Component& {
             auto& j = knob.add_component<joystickSharkk>();
             j.player = {body.ref()};
             return j;
         },
         [](Component&) { return joystickSharkk::isJoyStickTouched; },
         [](Component& c) { return as<joystickSharkk>(c).speed; }, 10.0f, 0.5f, -0.5f, 0.1f, false},
        {"subjoystick", kSubmarineRest,
         [](SceneObject& knob, SceneObject& body) -> Component& {
             auto& j = knob.add_component<subjoystick>();
             j.player = {body.ref()};
             return j;
         },
         [](Component&) { return subjoystick::isJoyStickTouched; },
         [](Component& c) { return as<subjoystick>(c).speed; }, 1.5f, 0.85f, -4.0f, 6.0f, false},
        {"submarinejoystck", kSubmarineRest,
         [](SceneObject& knob, SceneObject& body) -> Component& {
             auto& j = knob.add_component<submarinejoystck>();
             j.player = body.ref();
             return j;
         },
         [](Component&) { return submarinejoystck::isJoyStickTouched; },
         [](Component& c) { return as<submarinejoystck>(c).speed; }, 1.5f, 0.25f, 1.2f, 1.2f,
         false},
        // Low and 0.05 away matches none of the armed-walk rules: the initial factor 1 stays.
        {"PlayerJoyStick", kRobotRest,
         [](SceneObject& knob, SceneObject& body) -> Component& {
             auto& j = knob.add_component<PlayerJoyStick>();
             j.player = body.ref();
             // Set by hand to match the 2.0 expected in this row; the other rows leave the base
             // speed to the component.
             j.playerSpeed = 2.0f;
             return j;
         },
         [](Component& c) { return as<PlayerJoyStick>(c).isJoyStickTouched; },
         [](Component& c) { return as<PlayerJoyStick>(c).speed; }, 2.0f, 1.75f, 1.0f, 1.0f, false},
    };
}

// JoystickRig is already a googletest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class FamilyJoystick : public JoystickRig, public testing::WithParamInterface<Member> {
  protected:
    // Call it before start() and before on_knob() positions are used: it places the knob at the
    // member's rest height first, then adds the stick that steers the body.
    Component& attach() {
        add_knob(GetParam().rest_y, 60.0f);
        return GetParam().attach(*knob, *body);
    }
    glm::vec2 on_knob(glm::vec2 offset = {0.0f, 0.0f}) const {
        return at_knob(GetParam().rest_y, offset);
    }
};

// Pushing sideways leaves the knob low, which for several members is the reversing band, so
// turning and backing up are checked together. For the first row, ten ticks turn 10 x 1.5 = 15
// degrees.
TEST_P(FamilyJoystick, KnobRightAtRestHeightTurnsAndMovesByTheMembersRates) {
    const Member& m = GetParam();
    Component& stick = attach();
    start();
    input().finger_down(0, on_knob({0.05f, 0.0f}));
    tick(10);
    EXPECT_TRUE(m.held(stick));
    EXPECT_FLOAT_EQ(m.speed(stick), m.speed_right_low);
    EXPECT_NEAR(body_yaw(), 10 * m.turn_right_low, 1e-3f);
    // The absolute value is used because a length has no sign; the direction is checked separately
    // below. First row: 10 x 0.02 s x 3.5 x 0.5 = 0.35 units.
    const float travelled = 10 * kStep * m.player_speed * std::abs(m.speed_right_low);
    // The body turns while it moves, so the straight distance is slightly shorter than the path:
    // about 0.3% for a 15 degree arc, well within the 1% allowed.
    EXPECT_NEAR(glm::length(body->position()), travelled, travelled * 0.01f);
    // Forward for a positive factor, backward for a negative one.
    EXPECT_EQ(glm::dot(body->position(), body->forward()) > 0.0f, m.speed_right_low > 0.0f);
}

// With no sideways offset the body does not turn, so all of its travel shows in z. For the first
// row, ten ticks give 10 x 0.02 x 3.5 x 6 = 4.2 units.
TEST_P(FamilyJoystick, FullPushUpPicksTheMembersSpeedFactor) {
    const Member& m = GetParam();
    Component& stick = attach();
    start();
    input().finger_down(0, on_knob({0.0f, 0.05f}));
    tick(3);
    EXPECT_FLOAT_EQ(m.speed(stick), m.speed_full_up);
    // Sampled only after the factor has been checked, so the start-up ticks do not count towards
    // the distance.
    const float z = body->position().z;
    tick(10);
    EXPECT_NEAR(body->position().z - z, 10 * kStep * m.player_speed * m.speed_full_up, 1e-3f);
}

TEST_P(FamilyJoystick, LiftingReturnsTheKnobToRest) {
    const Member& m = GetParam();
    Component& stick = attach();
    start();
    // An offset on both axes, 0.05 long (0.03 and 0.04), so the return to rest is proved for x as
    // well as y.
    input().finger_down(0, on_knob({0.03f, 0.04f}));
    tick(3);
    ASSERT_TRUE(m.held(stick));
    input().finger_up(0, on_knob({0.03f, 0.04f}));
    tick(2);
    EXPECT_FALSE(m.held(stick));
    EXPECT_EQ(knob_position(), glm::vec2(kKnobX, m.rest_y));
}

// The finger on the right half comes first in the touch list, ahead of the one on the knob. A
// member that releases at half must then ignore the knob finger completely: the body stays exactly
// at the origin. The others hold the stick and move.
TEST_P(FamilyJoystick, ReleaseLineDecidesWhetherARightHandFingerStopsTheStick) {
    const Member& m = GetParam();
    Component& stick = attach();
    start();
    input().finger_down(0, px({0.8f, 0.5f}));  // first in the list, on the right half
    // The tick between the two touches fixes their order in the list.
    tick();
    input().finger_down(1, on_knob({0.0f, 0.05f}));
    tick(10);
    EXPECT_EQ(m.held(stick), !m.releases_at_half);
    EXPECT_EQ(body->position() == glm::vec3(0.0f), m.releases_at_half);
}

// The finger on the knob is second in the touch list. When the first finger lifts, the list
// shrinks to one entry and the remembered index points past its end; the stick must let go
// although its own finger is still down.
TEST_P(FamilyJoystick, StaleFingerIndexReleases) {
    const Member& m = GetParam();
    Component& stick = attach();
    start();
    // On the left half and away from the knob, so this finger neither grabs the stick nor triggers
    // the release rule for the right half.
    input().finger_down(1, px({0.05f, 0.8f}));
    tick();
    input().finger_down(2, on_knob({0.0f, 0.05f}));
    tick();
    // Without this move the finger would still lie on the resting knob after the release and could
    // grab it again, hiding the result.
    input().finger_move(2, on_knob({0.0f, 0.1f}));  // outside the knob's area at rest
    tick();
    ASSERT_TRUE(m.held(stick));
    input().finger_up(1, px({0.05f, 0.8f}));
    tick(2);
    EXPECT_FALSE(m.held(stick));
    EXPECT_EQ(knob_position(), glm::vec2(kKnobX, m.rest_y));
}

INSTANTIATE_TEST_SUITE_P(Members, FamilyJoystick, testing::ValuesIn(members()),
                         [](const testing::TestParamInfo<Member>& info) {
                             // Gives names such as
                             // Members/FamilyJoystick.StaleFingerIndexReleases/subjoystick instead
                             // of a bare row number.
                             return std::string(info.param.name);
                         });

// ---- the Shark ----

class SharkJoystick : public JoystickRig {
  protected:
    joystickSharkk& add_stick() {
        add_knob(kRobotRest, 60.0f);
        auto& stick = knob->add_component<joystickSharkk>();
        stick.player = {body->ref()};
        stick.player1 = titan;
        return stick;
    }
};

// The base speed is 60 here against the 10 in the family table. Clearing the flag after the first
// tick changes nothing, so a test must set it before that tick.
TEST_F(SharkJoystick, SpeedInWaterIsDecidedOnTheFirstFrame) {
    joystickSharkk& stick = add_stick();
    WaterTrigger::activesunbtn = true;
    start();
    tick();
    EXPECT_FLOAT_EQ(stick.playerSpeed, 60.0f);
    WaterTrigger::activesunbtn = false;
    tick(5);
    EXPECT_FLOAT_EQ(stick.playerSpeed, 60.0f);
    stick.fastmove();
    stick.fastmove();
    // One normalmove after two fastmove calls does not lead back to 60: the speed stays 100 above
    // it, so the calls add up rather than switch between two values.
    stick.normalmove();
    EXPECT_FLOAT_EQ(stick.playerSpeed, 160.0f);
}

TEST_F(SharkJoystick, InWaterBackingUpIsFiveTimesFasterThanSwimming) {
    add_stick();
    WaterTrigger::activesunbtn = true;
    start();
    input().finger_down(0, at_knob(kRobotRest, {0.0f, 0.05f}));
    tick(2);
    float z = body->position().z;
    tick(50);
    EXPECT_NEAR(body->position().z - z, 6.0f, 1e-3f);  // 0.1 x 60 per second
    input().finger_move(0, at_knob(kRobotRest, {0.0f, -0.05f}));
    // Lets the reversed factor take hold before z is sampled, so that the 50 ticks, one second in
    // all, run at a single speed.
    tick(2);
    z = body->position().z;
    tick(50);
    EXPECT_NEAR(body->position().z - z, -30.0f, 1e-2f);  // -0.5 x 60 per second
}

TEST_F(SharkJoystick, WalkListClipFollowsTheBandAndReleasePlaysIdle) {
    joystickSharkk& stick = add_stick();
    start();
    // A finger resting exactly on the knob already counts as holding it low, so the body backs up
    // and the "Jump" clip plays without any jump.
    input().finger_down(0, at_knob(kRobotRest, {0.0f, 0.0f}));
    tick(2);
    EXPECT_TRUE(anim_probe::clip_playing(*titan, "Jump"));  // low: backing up
    input().finger_move(0, at_knob(kRobotRest, {0.0f, 0.05f}));
    tick(3);
    EXPECT_TRUE(anim_probe::clip_playing(*titan, "walk"));
    input().finger_up(0, at_knob(kRobotRest, {0.0f, 0.05f}));
    tick(2);
    EXPECT_TRUE(anim_probe::clip_playing(*titan, "idle"));
    EXPECT_EQ(stick.animIndex, 2);
}

TEST_F(SharkJoystick, JumpPlaysItsClipAndRaisesTheMoverForItsLength) {
    joystickSharkk& stick = add_stick();
    auto* mover = body->get_component<CharacterController>();
    start();
    tick();
    // The factor, the clip and the raised centre are all checked before another tick, so the call
    // itself must set them.
    stick.JumpButtonClickListener();
    EXPECT_FLOAT_EQ(stick.speed, 5.0f);
    EXPECT_TRUE(anim_probe::clip_playing(*titan, "Jump"));
    EXPECT_EQ(mover->center, glm::vec3(0.0f, 2.0f, 0.0f));
    // 30 ticks are 0.6 s, after which the mover's centre must be back at its normal height of 1.
    tick(30);
    EXPECT_EQ(mover->center, glm::vec3(0.0f, 1.0f, 0.0f));
}

// ---- the Submarine ----

class SubmarineJoystick : public JoystickRig {
  protected:
    subjoystick& add_stick() {
        add_knob(kSubmarineRest, 60.0f);
        auto& stick = knob->add_component<subjoystick>();
        stick.player = {body->ref()};
        return stick;
    }
};

// The motor is switched through its enabled flag and the running sound through its object's active
// flag. At rest the motor's volume is 1.0 but the component is disabled; driving enables it at
// 0.4.
TEST_F(SubmarineJoystick, MotorSoundAndRunningSoundFollowTheKnob) {
    subjoystick& stick = add_stick();
    AudioSource& motor = add_sound("motor");
    SceneObject& running_sound = create("runing sound");
    stick.submotor = &motor;
    stick.runingsound = &running_sound;
    start();
    tick();
    EXPECT_FALSE(motor.enabled());
    EXPECT_FLOAT_EQ(motor.volume(), 1.0f);
    EXPECT_FALSE(running_sound.active_self());
    input().finger_down(0, at_knob(kSubmarineRest, {0.0f, 0.05f}));
    tick();
    EXPECT_TRUE(motor.enabled());
    EXPECT_FLOAT_EQ(motor.volume(), 0.4f);
    EXPECT_TRUE(running_sound.active_self());
    input().finger_up(0, at_knob(kSubmarineRest, {0.0f, 0.05f}));
    tick(2);
    EXPECT_FALSE(motor.enabled());
    EXPECT_FALSE(running_sound.active_self());
}

TEST_F(SubmarineJoystick, SpeedBands) {
    subjoystick& stick = add_stick();
    // Above 0.09, the largest offset tried below.
    stick.maxJoyDelta = 0.1f;
    start();
    input().finger_down(0, at_knob(kSubmarineRest, {0.0f, 0.0f}));
    // The factor does not grow with the push: near rest it reverses, the middle band is the
    // fastest and the outermost one drops to 1.
    const std::vector<std::pair<glm::vec2, float>> bands = {
        {{0.0f, 0.02f}, -4.0f}, {{0.0f, 0.05f}, 6.0f}, {{0.0f, 0.09f}, 1.0f}};
    for (const auto& [offset, factor] : bands) {
        input().finger_move(0, at_knob(kSubmarineRest, offset));
        tick(3);
        EXPECT_FLOAT_EQ(stick.speed, factor) << offset.y;
    }
    // The knob is still held at 0.09, where the factor was 1, so the change to 5 comes from this
    // call alone.
    stick.run();
    tick();
    EXPECT_FLOAT_EQ(stick.speed, 5.0f);
}

TEST_F(SubmarineJoystick, IdleClipOperationCyclesThroughThreeEntries) {
    subjoystick& stick = add_stick();
    stick.player1 = titan;
    stick.AnimationClipsIdle = {"idle", "idle", "walk", "run"};
    start();
    tick();
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        stick.runIdleAnim();
        seen.push_back(stick.animIndex);
    }
    // The index wraps from 3 to 1 and skips entry 0. Each call plays the current entry and then
    // advances: the fourth plays entry 1, "idle", and leaves the index at 2, which is why "idle"
    // is playing below although entry 2 is "walk".
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 1, 2}));
    EXPECT_TRUE(anim_probe::clip_playing(*titan, "idle"));
}

TEST_F(JoystickRig, ConstantSpeedSubmarineCruisesAndShowsTheKnobHeight) {
    add_knob(kSubmarineRest, 60.0f);
    auto& stick = knob->add_component<submarinejoystck>();
    stick.player = body->ref();
    auto& label = create("label").add_component<Text>();
    AudioSource& motor = add_sound("motor");
    stick.text = &label;
    stick.submotor = &motor;
    start();
    tick();
    EXPECT_FALSE(motor.enabled());
    // At this offset the other submarine stick reverses at -4; this one keeps its cruising factor.
    // The label shows the knob's height, rest plus 0.02, with two decimals.
    input().finger_down(0, at_knob(kSubmarineRest, {0.0f, 0.02f}));
    tick(3);
    EXPECT_FLOAT_EQ(stick.speed, 1.2f);  // even close to rest
    EXPECT_EQ(label.text, "0.21");
    EXPECT_TRUE(motor.enabled());
    EXPECT_FLOAT_EQ(motor.volume(), 0.4f);
}

// ---- the armed walk ----

class ArmedJoystick : public JoystickRig {
  protected:
    // Builds a complete stick on any object, so one test can have two. The touch area is a
    // 120-pixel square centred on the rest position.
    PlayerJoyStick& add_stick(SceneObject& on, glm::vec2 rest) {
        auto& element = on.add_component<ScreenElement>();
        element.position = rest;
        element.pixel_inset = {-60.0f, -60.0f, 120.0f, 120.0f};
        auto& stick = on.add_component<PlayerJoyStick>();
        stick.player = body->ref();
        stick.playerSpeed = 2.0f;
        return stick;
    }
    PlayerJoyStick& add_stick() {
        // The gun and the pose marker share a parent, so the marker's local position can be copied
        // to the gun unchanged.
        gun = &create("gun", titan);
        gun->set_local_position({0.1f, 0.2f, 0.3f});
        walking_pose = &create("gun walking pose", titan);
        walking_pose->set_local_position({1.0f, 2.0f, 3.0f});
        PlayerJoyStick& stick = add_stick(*knob, {kKnobX, kRobotRest});
        stick.gun = gun;
        stick.emptygamobj = walking_pose;
        return stick;
    }
    SceneObject* gun = nullptr;
    SceneObject* walking_pose = nullptr;
};

TEST_F(ArmedJoystick, WalkingRaisesTheGunAndReleaseReturnsIt) {
    PlayerJoyStick& stick = add_stick();
    start();
    tick();
    // The test never sets the robot or the gun's start position: the stick finds both by itself
    // once started.
    EXPECT_EQ(stick.robot.get(), titan);
    EXPECT_EQ(stick.gunstartposition, glm::vec3(0.1f, 0.2f, 0.3f));
    input().finger_down(0, at_knob(kRobotRest, {0.0f, 0.05f}));
    tick(3);
    EXPECT_FLOAT_EQ(stick.speed, 1.0f);
    EXPECT_EQ(gun->local_position(), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(anim_probe::clip_playing(*titan, "shootwalk"));
    // The two figures are driven differently, the titan by clip name and the defender by animator
    // state, and both must follow the same walk.
    EXPECT_EQ(anim_probe::state(*defender), "ShootWalk");
    input().finger_up(0, at_knob(kRobotRest, {0.0f, 0.05f}));
    tick(2);
    EXPECT_EQ(gun->local_position(), glm::vec3(0.1f, 0.2f, 0.3f));
    EXPECT_TRUE(anim_probe::clip_playing(*titan, "shootidle"));
    EXPECT_EQ(anim_probe::state(*defender), "ShootIdle");
}

TEST_F(ArmedJoystick, RunningTriplesTheFactorAndPlaysRun) {
    PlayerJoyStick& stick = add_stick();
    start();
    // Called before any touch: the clip index changes at once, while the tripled factor shows only
    // when the stick drives.
    stick.runactive();
    EXPECT_EQ(stick.animIndex, 2);
    input().finger_down(0, at_knob(kRobotRest, {0.0f, 0.05f}));
    tick(3);
    EXPECT_FLOAT_EQ(stick.speed, 3.0f);
    EXPECT_TRUE(anim_probe::clip_playing(*titan, "run"));
    stick.runFalseCheck();
    // The finger stays down, so a single tick must bring the factor from 3 back to 1 without a new
    // touch.
    tick();
    EXPECT_FLOAT_EQ(stick.speed, 1.0f);
}

TEST_F(ArmedJoystick, BacksUpNearRestAndTurnsTheOtherWay) {
    PlayerJoyStick& stick = add_stick();
    start();
    input().finger_down(0, at_knob(kRobotRest, {0.03f, 0.0f}));  // d < 0.04 and low
    tick(10);
    EXPECT_FLOAT_EQ(stick.speed, -0.5f);
    // Knob right while backing: the turn reverses, 35 x -0.5 x 0.03 degrees per frame.
    EXPECT_NEAR(body_yaw(), 10 * 35.0f * -0.5f * 0.03f, 1e-3f);
}

TEST_F(ArmedJoystick, DrivesEveryFrameWithTheFrameTime) {
    add_stick();
    start();
    input().finger_down(0, at_knob(kRobotRest, {0.0f, 0.05f}));
    // This frame also takes the touch, so z is sampled after it.
    step(0.005f);  // shorter than a physics step: none runs this frame
    const float z = body->position().z;
    for (int i = 0; i < 10; ++i) {
        step(0.005f);
    }
    // Ten frames of 0.005 s at speed 2 make 0.1 units. Driving in physics steps of 0.02 s would
    // move the body by multiples of 0.04, which can never give 0.1.
    EXPECT_NEAR(body->position().z - z, 10 * 0.005f * 2.0f * 1.0f, 1e-4f);
}

// The touch flag belongs to each instance here, unlike the static flags of the other members, so
// holding one knob must not mark the second stick as held. Both footstep sources stay disabled
// even while the body walks.
TEST_F(ArmedJoystick, EachStickHoldsOnItsOwnAndFootstepsStaySilent) {
    PlayerJoyStick& first = add_stick();
    SceneObject& other_knob = create("other knob", level);
    PlayerJoyStick& second = add_stick(other_knob, {0.6f, kRobotRest});
    AudioSource& walk = add_sound("waalk");
    AudioSource& run = add_sound("run");
    first.walksound = &walk;
    first.runsound = &run;
    start();
    input().finger_down(0, at_knob(kRobotRest, {0.0f, 0.05f}));
    tick(2);
    EXPECT_TRUE(first.isJoyStickTouched);
    EXPECT_FALSE(second.isJoyStickTouched);
    EXPECT_FALSE(walk.enabled());
    EXPECT_FALSE(run.enabled());
}

}  // namespace
}  // namespace triform
