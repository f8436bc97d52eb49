/*
 * Checks how Animation plays clips, by stepping an engine in 1/60 second frames and comparing the
 * object's transform with values worked out by hand. Most clips slide x from 0 to 10 in one
 * second, so position doubles as a readout of clip time. The tests cover ending, looping, child
 * paths, switching clips and disabling, and go on to extreme speeds, time scales and sample times.
 * Two of them need no scene: one sets the engine's time scale directly and one calls the sampling
 * functions.
 */
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "anim_fixture.h"
#include "platform/core/rotation_math.h"

namespace triform {
namespace {

using AnimationTest = AnimFixture;

// The clip used is one second long, so plays_for is 1 / speed: speed 2 gives 0.5 seconds and speed
// 0.5 gives 2.
struct LengthCase {
    float speed;
    double plays_for;
};

class ClipLengthTest : public AnimFixture, public testing::WithParamInterface<LengthCase> {};

TEST_P(ClipLengthTest, NonLoopingClipPlaysForItsLengthOverSpeedThenHoldsLastPose) {
    SceneObject& door = create("door");
    Animation& animation = door.add_component<Animation>();
    animation.clips = {slide("open", 1.0f, false)};
    // Automatic play is off so that the speed is set before the clip starts and applies to its
    // very first frame.
    animation.playAutomatically = false;
    start();
    animation.set_speed("open", GetParam().speed);
    animation.play("open");

    // Stops one frame short of the end. At speed 2 that is 29 of 30 frames, so x is about 9.67 and
    // the clip must still be playing; the next frame completes it.
    step_seconds(GetParam().plays_for - 1.0 / 60);
    EXPECT_TRUE(animation.is_playing("open"));
    EXPECT_TRUE(animation.is_playing());
    EXPECT_LT(door.local_position().x, 10.0f);

    step_seconds(1.0 / 60);
    EXPECT_FALSE(animation.is_playing("open"));
    EXPECT_FALSE(animation.is_playing());
    EXPECT_FLOAT_EQ(door.local_position().x, 10.0f);

    step_seconds(0.5);
    EXPECT_FLOAT_EQ(door.local_position().x, 10.0f) << "holds its last pose";
}

INSTANTIATE_TEST_SUITE_P(Speeds, ClipLengthTest,
                         testing::Values(LengthCase{1.0f, 1.0}, LengthCase{2.0f, 0.5},
                                         LengthCase{0.5f, 2.0}));

TEST_F(AnimationTest, PoseIsInterpolatedBetweenKeys) {
    SceneObject& root = create("root");
    Animation& animation = root.add_component<Animation>();
    animation.clips = {decode<AnimationClip>(
        {{"name", "swing"},
         {"length", 2},
         {"tracks",
          {{{"property", "position"},
            {"keys",
             {{{"time", 0}, {"value", {0, 0, 0}}},
              {{"time", 1}, {"value", {4, 2, 0}}},
              {{"time", 2}, {"value", {4, 6, 0}}}}}},
           {{"property", "rotation"},
            {"keys", {{{"time", 0}, {"value", {0, 0, 0}}}, {{"time", 2}, {"value", {0, 90, 0}}}}}},
           {{"property", "scale"},
            {"keys",
             {{{"time", 0}, {"value", {1, 1, 1}}}, {{"time", 2}, {"value", {3, 3, 3}}}}}}}}})};
    start();  // plays automatically

    // Halfway through the first segment, from (0, 0) to (4, 2), which gives (2, 1).
    step_seconds(0.5);
    EXPECT_NEAR(root.local_position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(root.local_position().y, 1.0f, 1e-4f);
    // Now at 1.5 seconds, halfway through the second segment: x stays 4 and y is midway between 2
    // and 6. Rotation and scale have only two keys, so they are three quarters through: 0.75 * 90
    // = 67.5 degrees and 1 + 0.75 * 2 = 2.5.
    step_seconds(1.0);
    EXPECT_NEAR(root.local_position().x, 4.0f, 1e-4f) << "second segment";
    EXPECT_NEAR(root.local_position().y, 4.0f, 1e-4f);
    const glm::quat expected = quat_from_euler_degrees({0.0f, 67.5f, 0.0f});
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // ignored.
    EXPECT_NEAR(std::abs(glm::dot(root.local_rotation(), expected)), 1.0f, 1e-5f);
    EXPECT_NEAR(root.local_scale().z, 2.5f, 1e-4f);
}

TEST_F(AnimationTest, LoopingClipWrapsAndKeepsPlaying) {
    SceneObject& root = create("root");
    Animation& animation = root.add_component<Animation>();
    animation.clips = {slide("spin", 1.0f, true)};
    start();

    // A quarter second past the end wraps to 0.25, and the pose follows the wrapped time: x is
    // 2.5.
    step_seconds(1.25);
    EXPECT_TRUE(animation.is_playing("spin"));
    EXPECT_NEAR(animation.time("spin"), 0.25f, 1e-4f);
    EXPECT_NEAR(root.local_position().x, 2.5f, 1e-3f);
    step_seconds(10.0);
    EXPECT_TRUE(animation.is_playing("spin"));
}

TEST_F(AnimationTest, KeyframesMoveTheChildObjectAtTheTrackPath) {
    SceneObject& robot = create("robot");
    SceneObject& arm = create("arm", &robot);
    SceneObject& hand = create("hand", &arm);
    Animation& animation = robot.add_component<Animation>();
    // The path starts below the object that holds the Animation, so it names neither "robot" nor
    // the scene root.
    animation.clips = {slide("wave", 1.0f, false, "arm/hand", 3.0f)};
    start();

    step_seconds(0.5);
    EXPECT_NEAR(hand.local_position().x, 1.5f, 1e-3f);
    // Equal to the local value because arm and robot both stay at the origin.
    EXPECT_NEAR(hand.position().x, 1.5f, 1e-3f) << "visible in world space";
    EXPECT_EQ(arm.local_position(), glm::vec3(0.0f)) << "only the track's object moves";
    EXPECT_EQ(robot.local_position(), glm::vec3(0.0f));
}

TEST_F(AnimationTest, MissingTrackPathIsLoggedOnceNotEveryFrame) {
    SceneObject& robot = create("robot");
    Animation& animation = robot.add_component<Animation>();
    animation.clips = {slide("wave", 1.0f, true, "arm/nothing")};
    start();
    step_seconds(0.5);
    // Playing the clip again must not bring the report back, nor may the loops in between. The
    // clip itself keeps running although its only track has no target.
    animation.play("wave");
    step_seconds(0.5);
    EXPECT_EQ(errors_containing({"robot", "wave", "arm/nothing"}), 1);
    EXPECT_TRUE(animation.is_playing("wave"));
}

TEST_F(AnimationTest, PlayRestartsTheClipAndStopsTheOthers) {
    SceneObject& root = create("root");
    Animation& animation = root.add_component<Animation>();
    // "b" slides the opposite way, so the two clips cannot be mistaken for each other in the pose.
    animation.clips = {slide("a", 1.0f, true), slide("b", 1.0f, false, "", -10.0f)};
    start();
    step_seconds(0.5);
    ASSERT_TRUE(animation.is_playing("a"));

    animation.play("b");
    EXPECT_FALSE(animation.is_playing("a"));
    EXPECT_TRUE(animation.is_playing("b"));
    step_seconds(0.5);
    // By now x is near -5. Restarting must reset both the time and the pose within this call,
    // since no frame is stepped before the checks.
    animation.play("b");
    EXPECT_FLOAT_EQ(animation.time("b"), 0.0f);
    EXPECT_FLOAT_EQ(root.local_position().x, 0.0f) << "restart shows the first pose at once";

    animation.stop("b");
    EXPECT_FALSE(animation.is_playing());
    animation.play("a");
    animation.stop_all();
    EXPECT_FALSE(animation.is_playing());
}

TEST_F(AnimationTest, UnknownClipIsAnErrorNamingObjectAndClipAndChangesNothing) {
    SceneObject& root = create("gate");
    Animation& animation = root.add_component<Animation>();
    animation.clips = {slide("open", 1.0f, true)};
    start();
    step_seconds(0.25);

    // A failed play must not stop the running clip, so "open" is checked for both its state and
    // its time.
    animation.play("close");
    EXPECT_EQ(errors_containing({"gate", "close"}), 1);
    EXPECT_TRUE(animation.is_playing("open"));
    EXPECT_NEAR(animation.time("open"), 0.25f, 1e-4f);
    animation.set_speed("close", 3.0f);
    // Two, because the fixture's count still includes the error from play.
    EXPECT_EQ(errors_containing({"gate", "close"}), 2);
    EXPECT_FLOAT_EQ(animation.length("open"), 1.0f);
}

TEST_F(AnimationTest, TimeScaleZeroFreezesAnimationAndOneResumesIt) {
    SceneObject& root = create("root");
    Animation& animation = root.add_component<Animation>();
    animation.clips = {slide("open", 1.0f, false)};
    start();
    step_seconds(0.25);
    const float x = root.local_position().x;

    engine().set_time_scale(0.0f);
    // Three seconds would be ample to finish the clip if any time leaked through.
    step_seconds(3.0);
    EXPECT_FLOAT_EQ(root.local_position().x, x);
    EXPECT_TRUE(animation.is_playing("open"));

    engine().set_time_scale(1.0f);
    step_seconds(0.25);
    // A quarter second before the freeze and another after it make 0.5, so x is 5.
    EXPECT_NEAR(root.local_position().x, 5.0f, 1e-3f);
}

TEST(TimeScale, IsKeptFiniteAndWithinItsRange) {
    // Too large a value, infinity included, is held at the maximum. Negative values and NaN become
    // 0, which freezes time, and ordinary values pass unchanged.
    const std::pair<float, float> cases[] = {
        {1e30f, Engine::kMaxTimeScale},
        {std::numeric_limits<float>::infinity(), Engine::kMaxTimeScale},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {-2.0f, 0.0f},
        {2.5f, 2.5f},
    };
    for (const auto& [asked, kept] : cases) {
        Engine engine;
        engine.set_time_scale(asked);
        EXPECT_EQ(engine.time().time_scale, kept) << asked;
    }
}

TEST(ClipSampling, AnyTimeGivesAKeyNeverAReadPastTheEnd) {
    const std::vector<Keyframe> keys = {
        {0.0f, glm::vec3(1)}, {1.0f, glm::vec3(2)}, {2.0f, glm::vec3(3)}};
    // One rotation per key, as the two lists are read side by side. All are the identity, so w is
    // 1 for every valid result and anything else would betray a read outside the list.
    const std::vector<glm::quat> rotations(3, glm::quat(1, 0, 0, 0));
    // NaN and negative infinity give the first key, positive infinity the last. 1.5 lies halfway
    // between the keys holding 2 and 3, so it gives 2.5.
    const std::pair<float, float> cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), 1.0f},
        {std::numeric_limits<float>::infinity(), 3.0f},
        {-std::numeric_limits<float>::infinity(), 1.0f},
        {1.5f, 2.5f},
    };
    for (const auto& [time, x] : cases) {
        EXPECT_FLOAT_EQ(sample_vector(keys, time).x, x) << time;
        EXPECT_FLOAT_EQ(sample_rotation(keys, rotations, time).w, 1.0f) << time;
    }
}

TEST_F(AnimationTest, HugeSpeedsAndTimeScalesEndTheClipCleanly) {
    SceneObject& root = create("root");
    Animation& animation = root.add_component<Animation>();
    animation.clips = {slide("open", 1.0f, false), slide("spin", 1.0f, true)};
    // Written straight into the clip's field, so it does not pass through set_speed.
    animation.clips[0].speed = std::numeric_limits<float>::max();
    start();
    engine().set_time_scale(std::numeric_limits<float>::infinity());  // 1e39 as a float
    step_seconds(0.1);
    EXPECT_FLOAT_EQ(root.local_position().x, 10.0f) << "the clip ran to its end";
    EXPECT_FALSE(animation.is_playing("open"));
    animation.clips[1].speed = std::numeric_limits<float>::max();
    // Looping is the harder case: there is no end to stop at, so an enormous time has to be
    // wrapped and must still produce a finite position.
    animation.play("spin");
    step_seconds(0.1);
    EXPECT_TRUE(std::isfinite(root.local_position().x));
    animation.set_speed("spin", std::numeric_limits<float>::infinity());
    // The refused value leaves the earlier one in place. The largest float is extreme but finite,
    // so it had been accepted.
    EXPECT_EQ(animation.speed("spin"), std::numeric_limits<float>::max()) << "refused";
}

TEST_F(AnimationTest, DisabledPlayerDoesNotAdvance) {
    SceneObject& root = create("root");
    Animation& animation = root.add_component<Animation>();
    animation.clips = {slide("open", 1.0f, false)};
    start();
    step_seconds(0.25);
    animation.set_enabled(false);
    step_seconds(1.0);
    // The time is kept while disabled, and enabling carries on from it: 0.25 + 0.25 = 0.5, with no
    // restart and no catching up on the missed second.
    EXPECT_NEAR(animation.time("open"), 0.25f, 1e-4f);
    animation.set_enabled(true);
    step_seconds(0.25);
    EXPECT_NEAR(animation.time("open"), 0.5f, 1e-4f);
}

}  // namespace
}  // namespace triform
