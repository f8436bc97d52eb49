/*
 * Checks the Animator state machine with one small character shared by all tests. Each state's
 * clip holds its own x value, so the position alone reveals which state is posing the object.
 * Parameters are set between frames, and the transitions that depend on them are taken when the
 * animator next runs, while play jumps at once. The tests also cover the initial state, exit
 * times, wrong names and a disabled animator.
 */
#include "anim_fixture.h"

namespace triform {
namespace {

// A character: idle <-> run on the "run" bool, attack back to idle at its end, any state to
// "fall" when "height" is above 2 and to "land" when "speed" is below -5.
class AnimatorTest : public AnimFixture {
  public:
    // The members are initialised in the order they are declared, so body exists before animator
    // adds its component to it.
    AnimatorTest() : body(create("hero")), animator(body.add_component<Animator>()) {
        // The third argument is the marker: x is 1 in idle, 2 in run, 3 in attack and 4 in fall.
        // Attack and fall do not ask to loop.
        animator.states = decode<std::vector<AnimatorState>>({
            {{"name", "idle"}, {"clip", clip_json("idle", 1.0f, 1.0f)}, {"loop", true}},
            {{"name", "run"}, {"clip", clip_json("run", 1.0f, 2.0f)}, {"loop", true}},
            {{"name", "attack"}, {"clip", clip_json("attack", 0.5f, 3.0f)}},
            {{"name", "fall"}, {"clip", clip_json("fall", 1.0f, 4.0f)}},
        });
        animator.defaultState = "idle";
        animator.parameters = decode<std::vector<AnimatorParameter>>({
            {{"name", "run"}, {"type", "bool"}},
            {{"name", "height"}, {"type", "float"}, {"default", 0.5}},
        });
        // The order gives each entry its index in error messages, here 0 to 4, so entries a test
        // appends start at 5.
        animator.transitions = decode<std::vector<AnimatorTransition>>({
            {{"from", "idle"},
             {"to", "run"},
             {"conditions", {{{"parameter", "run"}, {"equals", true}}}}},
            {{"from", "run"},
             {"to", "idle"},
             {"conditions", {{{"parameter", "run"}, {"equals", false}}}}},
            {{"from", "attack"}, {"to", "idle"}, {"exitTime", 1.0}},
            {{"from", "Any"},
             {"to", "fall"},
             {"conditions", {{{"parameter", "height"}, {"greater", 2}}}}},
            {{"from", "fall"},
             {"to", "idle"},
             {"conditions", {{{"parameter", "height"}, {"less", 0.1}}}}},
        });
    }

    // A clip that holds x = `marker`, so the pose tells which state plays.
    static nlohmann::json clip_json(const std::string& name, float length, float marker) {
        // Both keys have the same x, so it does not depend on the time within the state; only y
        // changes, from 0 to the clip's length.
        return {{"name", name},
                {"length", length},
                {"tracks",
                 {{{"property", "position"},
                   {"keys",
                    {{{"time", 0}, {"value", {marker, 0, 0}}},
                     {{"time", length}, {"value", {marker, length, 0}}}}}}}}};
    }

    SceneObject& body;
    Animator& animator;
};

TEST_F(AnimatorTest, StartsInDefaultStateWithParameterDefaults) {
    start();
    EXPECT_TRUE(animator.is_in_state("idle"));
    EXPECT_EQ(animator.current_state(), "idle");
    EXPECT_FALSE(animator.get_bool("run"));
    EXPECT_FLOAT_EQ(animator.get_float("height"), 0.5f);
    // The default state's pose is already applied although no frame has been stepped.
    EXPECT_FLOAT_EQ(body.local_position().x, 1.0f);
}

TEST_F(AnimatorTest, BoolParameterDrivesTransitionsBothWays) {
    start();
    step_seconds(0.5);
    animator.set_bool("run", true);
    EXPECT_TRUE(animator.is_in_state("idle")) << "transitions are taken when the animator runs";
    // A single frame is enough to take the transition. The new state begins at time 0 with its
    // first pose, and the frame's own duration is not added to it.
    step_seconds(1.0 / 60);
    EXPECT_TRUE(animator.is_in_state("run"));
    EXPECT_FALSE(animator.is_in_state("idle"));
    EXPECT_FLOAT_EQ(animator.time_in_state(), 0.0f);
    EXPECT_FLOAT_EQ(body.local_position().x, 2.0f);

    step_seconds(0.5);
    EXPECT_TRUE(animator.is_in_state("run")) << "stays while the condition holds";
    EXPECT_NEAR(animator.time_in_state(), 0.5f, 1e-4f);
    animator.set_bool("run", false);
    step_seconds(1.0 / 60);
    EXPECT_TRUE(animator.is_in_state("idle"));
}

TEST_F(AnimatorTest, FloatThresholdsAndAnyStateTransitions) {
    start();
    animator.set_bool("run", true);
    step_seconds(0.1);
    ASSERT_TRUE(animator.is_in_state("run"));

    // Exactly at the threshold of 2, which must not fire; 2.5 does.
    animator.set_float("height", 2.0f);
    step_seconds(0.1);
    EXPECT_TRUE(animator.is_in_state("run")) << "greater is strict";
    animator.set_float("height", 2.5f);
    step_seconds(1.0 / 60);
    EXPECT_TRUE(animator.is_in_state("fall"));
    step_seconds(0.5);
    EXPECT_TRUE(animator.is_in_state("fall")) << "Any does not re-enter the state it is in";
    // The height still satisfies the condition during these 30 frames. Entering "fall" again would
    // have reset the time, so 0.5 proves that it was entered once.
    EXPECT_NEAR(animator.time_in_state(), 0.5f, 1e-4f);

    // 0 is below the limit of 0.1 for leaving "fall" and no longer above 2, so the Any transition
    // does not pull the state back.
    animator.set_float("height", 0.0f);
    step_seconds(1.0 / 60);
    EXPECT_TRUE(animator.is_in_state("idle"));
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheFractionOfTheClip) {
    start();
    animator.play("attack");
    EXPECT_TRUE(animator.is_in_state("attack")) << "play jumps at once";
    EXPECT_FLOAT_EQ(body.local_position().x, 3.0f);
    // The exit time is a fraction of the clip: 1.0 of a 0.5 second clip is 30 frames. After 29 the
    // attack still plays, and the 30th leaves for idle.
    step_seconds(0.5 - 1.0 / 60);
    EXPECT_TRUE(animator.is_in_state("attack"));
    step_seconds(1.0 / 60);
    EXPECT_TRUE(animator.is_in_state("idle"));
}

TEST_F(AnimatorTest, UnknownNamesAreErrorsAndChangeNothing) {
    start();
    // Moves away from the default state, so that a failed play which wrongly reset the animator
    // would be noticed.
    animator.set_bool("run", true);
    step_seconds(0.1);
    forget_errors();

    animator.play("swim");
    EXPECT_EQ(errors_containing({"hero", "swim"}), 1);
    EXPECT_TRUE(animator.is_in_state("run"));

    animator.set_bool("jump", true);
    EXPECT_EQ(errors_containing({"hero", "jump"}), 1);
    // The parameter exists but holds a bool. The call is reported with that type and leaves the
    // stored value true.
    animator.set_float("run", 3.0f);
    EXPECT_EQ(errors_containing({"hero", "run", "bool parameter"}), 1);
    EXPECT_TRUE(animator.get_bool("run"));
    // Reading an unknown parameter gives 0 and also logs an error, which the next line counts.
    EXPECT_FLOAT_EQ(animator.get_float("nothing"), 0.0f);
    EXPECT_EQ(errors_containing({"hero", "nothing"}), 1);
}

TEST_F(AnimatorTest, TransitionsNamingUnknownStatesOrParametersAreReportedAndIgnored) {
    // With an exit time of 0 and no conditions, this would fire at once if it were accepted, so
    // remaining in idle shows that it was ignored.
    animator.transitions.push_back(
        decode<AnimatorTransition>({{"from", "idle"}, {"to", "swim"}, {"exitTime", 0}}));
    // "equals" makes this a bool condition, while "height" is a float; the mismatch is reported as
    // a missing bool parameter.
    animator.transitions.push_back(decode<AnimatorTransition>(
        {{"from", "idle"},
         {"to", "attack"},
         {"conditions", {{{"parameter", "height"}, {"equals", true}}}}}));
    start();
    // Both reports exist right after start, before any frame has run, so the checks do not wait
    // for a transition to be tried.
    EXPECT_EQ(errors_containing({"hero", "transitions[5]", "swim"}), 1);
    EXPECT_EQ(errors_containing({"hero", "transitions[6]", "bool parameter 'height'"}), 1);
    step_seconds(0.5);
    EXPECT_TRUE(animator.is_in_state("idle"));
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsPoseAndDoesNotAdvance) {
    start();
    step_seconds(0.5);
    const glm::vec3 pose = body.local_position();
    animator.set_enabled(false);
    // Parameters can still be set while the animator is disabled. The change is remembered but has
    // no effect until the animator runs again.
    animator.set_bool("run", true);
    step_seconds(1.0);
    EXPECT_TRUE(animator.is_in_state("idle"));
    EXPECT_EQ(body.local_position(), pose);
    EXPECT_NEAR(animator.time_in_state(), 0.5f, 1e-4f);

    animator.set_enabled(true);
    // The first frame after enabling acts on the value set in the meantime.
    step_seconds(1.0 / 60);
    EXPECT_TRUE(animator.is_in_state("run"));
}

}  // namespace
}  // namespace triform
