// The form switcher in simulated time: the start in Robot form, the three-second sequence,
// where each new body is placed, and the published form number and transforming flag.
#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>

#include "game/player/transform_script.h"
#include "platform/audio/audio_source.h"
#include "platform/core/rotation_math.h"
#include "platform/render/mini_map.h"
#include "support/game_fixture.h"

namespace triform {
namespace {

// Compares per axis with an absolute tolerance of 0.001 units, so float error from nested
// transforms passes but a misplaced body does not.
bool near(const glm::vec3& a, const glm::vec3& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-3f));
}
// Same orientation: q and -q are one rotation.
bool same_rotation(const glm::quat& a, const glm::quat& b) {
    // For unit quaternions the dot product is the cosine of half the angle between them. The limit
    // 0.9999 therefore accepts about 1.6 degrees of difference, and the absolute value makes q and
    // -q count as equal.
    return std::abs(glm::dot(a, b)) > 1.0f - 1e-4f;
}

// These match the numbers published in TransformScript::n. The minimap index is one less, so Shark
// is 3 here and 2 there.
constexpr int kRobot = 1;
constexpr int kSubmarine = 2;
constexpr int kShark = 3;

// Builds a full switcher scene for each test: one controller with three form roots, a body under
// each, two effects, a sound, a minimap and the controls. Tests ask for a form, advance simulated
// time and read back the scene.
class TransformScriptTest : public GameFixture {
  protected:
    void SetUp() override {
        // n is static and outlives a test. Zeroing it means that the 1 seen after start() was
        // written by this scene's creation, not left by an earlier test.
        TransformScript::n = 0;
        SceneObject& controller = create("TransformController");
        forms_ = &controller.add_component<TransformScript>();
        // Each form root sits somewhere else, so local and world poses of the bodies differ.
        auto root = [&](const char* name, glm::vec3 at) {
            SceneObject& r = create(name, &controller);
            r.set_position(at);
            return &r;
        };
        forms_->robot = root("Robot", {10, 0, 0});
        forms_->submarine = root("submarine", {0, -5, 20});
        forms_->shark = root("robotShark", {-10, 0, 0});
        auto body = [&](const char* name, SceneObject* parent, glm::vec3 local, glm::vec3 euler) {
            SceneObject& b = create(name, parent);
            b.set_local_position(local);
            b.set_local_euler_angles(euler);
            return &b;
        };
        // The roots are moved but not turned, so local (1, 0, 2) under the Robot root at (10, 0,
        // 0) gives world (11, 0, 2). Three different rotations let a test tell whose pose was
        // copied.
        forms_->rob = body("RobotBody", forms_->robot.get(), {1, 0, 2}, {0, 30, 0});
        forms_->sub = body("SubBody", forms_->submarine.get(), {3, 0, -1}, {0, -45, 0});
        forms_->sh = body("SharkBody", forms_->shark.get(), {-2, 1, 4}, {10, 60, 0});
        forms_->transformcompo = &create("TransformEffect");
        forms_->transcompsunmarine = &create("SubmarineEffect");
        // Both effects begin off, so finding one on later shows that a switch turned it on.
        forms_->transformcompo->set_active(false);
        forms_->transcompsunmarine->set_active(false);
        SceneObject& sound = create("TransformSound");
        sound_ = &sound.add_component<AudioSource>();
        // With no automatic start, a playing source can only mean that the switch played it.
        sound_->playOnAwake = false;
        sound_->clip = "transform";
        forms_->transsound = &sound;
        forms_->canvas = &create("Canvas");
        SceneObject& minimap = create("MiniMapCircle");
        minimap_ = &minimap.add_component<MiniMap>();
        // Starts on a value other than the Robot's 0, so the start test fails if creation does not
        // write the index.
        minimap_->form_index = 2;
        forms_->map = &minimap;
        forms_->zoomjiystick = &create("zoomjiystick");
        forms_->canvass = {&create("ExtraCanvas")};
        forms_->joys = {&create("joystickRobot"), &create("joysticck")};
        // The editor left every form on: creation must fix that.
        start();
        step();
    }

    // Asks for a form as its button does: 1 Robot, 2 Submarine, 3 Shark.
    void request(int form) {
        // Any number other than 1, 2 or 3 requests nothing.
        if (form == kRobot)
            forms_->RoboTrans();
        if (form == kSubmarine)
            forms_->SubmTrans();
        if (form == kShark)
            forms_->SharkTrans();
    }
    // Requests a switch and lets its three seconds run out.
    void switch_to(int form) {
        request(form);
        // The extra 0.1 s carries the sequence past its three-second end, so callers get a
        // finished switch with the new form shown.
        step_seconds(3.1);
    }
    SceneObject* body_of(int form) {
        // Any number other than 1 or 2 yields the Shark body, so callers must pass a valid form.
        return form == kRobot       ? forms_->rob.get()
               : form == kSubmarine ? forms_->sub.get()
                                    : forms_->sh.get();
    }
    // Gathers what a switch hides and then brings back. zoomjiystick is left out because it ends a
    // switch turned off, so tests check it separately.
    std::vector<SceneObject*> controls() {
        std::vector<SceneObject*> all = {forms_->map.get(), forms_->canvas.get()};
        for (const ObjectRef& o : forms_->canvass)
            all.push_back(o.get());
        for (const ObjectRef& o : forms_->joys)
            all.push_back(o.get());
        return all;
    }
    // True only if all controls agree with the argument. With a mix of shown and hidden controls,
    // both controls_shown(true) and controls_shown(false) are false.
    bool controls_shown(bool shown) {
        for (SceneObject* o : controls()) {
            if (o->active_self() != shown)
                return false;
        }
        return true;
    }
    // Which form roots are on, as 1 Robot, 2 Submarine, 3 Shark.
    int shown_form() {
        const bool r = forms_->robot->active_self();
        const bool s = forms_->submarine->active_self();
        const bool k = forms_->shark->active_self();
        // The bools add up as integers. A sum of 0 (nothing shown) or of 2 or 3 (forms
        // overlapping) gives -1, which matches no form, so comparing with a form number also
        // checks that exactly one root is on.
        if (r + s + k != 1)
            return -1;
        return r ? 1 : s ? 2 : 3;
    }

    // Set in SetUp to components of the scene's objects; the fixture does not free them.
    TransformScript* forms_ = nullptr;
    AudioSource* sound_ = nullptr;
    MiniMap* minimap_ = nullptr;
};

TEST_F(TransformScriptTest, LevelStartsInRobotForm) {
    EXPECT_EQ(shown_form(), 1);
    EXPECT_EQ(TransformScript::n, 1);
    EXPECT_FALSE(TransformScript::transforming);
    EXPECT_EQ(minimap_->form_index, 0) << "the minimap follows the Robot";
    EXPECT_TRUE(input().keep_screen_awake());
}

TEST_F(TransformScriptTest, SwitchRunsThreeSecondsAndShowsTheNewFormAtTheEnd) {
    // Turned on first so that finding it off at the end proves the sequence did it.
    forms_->zoomjiystick->set_active(true);
    forms_->SubmTrans();
    EXPECT_EQ(TransformScript::n, 2) << "published when the switch begins";
    EXPECT_EQ(minimap_->form_index, 1);
    EXPECT_TRUE(TransformScript::transforming);
    EXPECT_TRUE(controls_shown(false));
    EXPECT_TRUE(sound_->is_playing());
    EXPECT_TRUE(forms_->transformcompo->active_self());

    step_seconds(2.9);
    EXPECT_TRUE(TransformScript::transforming);
    EXPECT_EQ(shown_form(), 1) << "the old form stays until the end";
    EXPECT_TRUE(controls_shown(false));

    // Total time is now 3.1 s. The checks at 2.9 s and 3.1 s bracket the three-second end.
    step_seconds(0.2);
    EXPECT_FALSE(TransformScript::transforming);
    EXPECT_EQ(shown_form(), 2);
    EXPECT_TRUE(controls_shown(true)) << "every joystick and canvas comes back";
    EXPECT_FALSE(forms_->zoomjiystick->active_self());
    EXPECT_FALSE(forms_->transformcompo->active_self());
    EXPECT_FALSE(forms_->transcompsunmarine->active_self());
}

TEST_F(TransformScriptTest, RobotToSubmarineEffectFollowsTheRobotForTwoSeconds) {
    // Saved before the request because the Robot moves during the sequence, while the Submarine
    // must keep this pose.
    const glm::vec3 requested_at = forms_->rob->position();
    const glm::quat requested_facing = forms_->rob->rotation();
    forms_->SubmTrans();
    EXPECT_TRUE(near(forms_->sub->position(), requested_at));
    EXPECT_TRUE(same_rotation(forms_->sub->rotation(), requested_facing));

    forms_->rob->translate({0, 0, 5}, Space::World);
    step_seconds(1.0);
    EXPECT_TRUE(near(forms_->transformcompo->position(), forms_->rob->position()));

    // Reaches 2.1 s, just past the end of following. The next move of the Robot must then leave
    // the effect where it is.
    step_seconds(1.1);
    const glm::vec3 left_at = forms_->transformcompo->position();
    forms_->rob->translate({0, 0, 5}, Space::World);
    step_seconds(0.5);
    EXPECT_TRUE(near(forms_->transformcompo->position(), left_at)) << "stopped following at 2 s";
    EXPECT_FALSE(forms_->robotStop);

    step_seconds(0.5);
    EXPECT_EQ(shown_form(), 2);
    // By now the test has moved the Robot 10 units along z in two steps, so a pose taken at the
    // end instead of at the request would fail here.
    EXPECT_TRUE(near(forms_->sub->position(), requested_at))
        << "the Submarine shows where the Robot stood at the request";
}

TEST_F(TransformScriptTest, PlacementDependsOnTheFormSwitchedFrom) {
    struct Case {
        const char* name;
        int from;
        int to;
    };
    const Case cases[] = {
        {"Submarine to Robot", kSubmarine, kRobot}, {"Shark to Robot", kShark, kRobot},
        {"Robot to Shark", kRobot, kShark},         {"Submarine to Shark", kSubmarine, kShark},
        {"Shark to Submarine", kShark, kSubmarine},
    };
    // The cases share one scene, and poses carry over. Each case goes back to Robot if needed and
    // then to its starting form: the fourth begins in Shark, left by the third, and so runs Shark,
    // Robot, Submarine before its own request.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (TransformScript::n != kRobot)
            switch_to(kRobot);
        if (c.from != kRobot)
            switch_to(c.from);
        // Move the current body away so a copied pose is told from a stale one.
        SceneObject* from = body_of(c.from);
        from->translate({1.5f, 0, -2.5f}, Space::World);
        from->rotate({0, 25, 0}, Space::World);
        const glm::vec3 from_world = from->position();
        const glm::vec3 from_local = from->local_position();
        const glm::quat from_rotation = from->rotation();
        // Must be read before the request, which overwrites n at once.
        const int from_form = TransformScript::n;
        ASSERT_EQ(from_form, c.from);

        request(c.to);
        if (c.to == kRobot && from_form == kShark) {
            // Back from the Shark: the rig's local pose, standing upright.
            EXPECT_TRUE(near(forms_->rob->local_position(), from_local));
            // glm takes w first, so this is the identity rotation: the Shark's tilt and the added
            // 25-degree turn must not carry over.
            EXPECT_TRUE(same_rotation(forms_->rob->local_rotation(), glm::quat(1, 0, 0, 0)));
            // The effect uses the Shark's world position, while the Robot's body takes its local
            // one. Under roots 20 units apart on x, as set up, those are different places.
            EXPECT_TRUE(near(forms_->transformcompo->position(), from_world));
            EXPECT_TRUE(forms_->transformcompo->active_self());
        } else {
            SceneObject* to = body_of(c.to);
            EXPECT_TRUE(near(to->position(), from_world));
            EXPECT_TRUE(same_rotation(to->rotation(), from_rotation));
        }
        if (from_form == 2) {
            EXPECT_TRUE(forms_->transcompsunmarine->active_self());
            EXPECT_TRUE(near(forms_->transcompsunmarine->position(), from_world));
        }
        // Despite its name, robotStop is true while the effect follows the Robot; the two-second
        // test sees it false once following ends.
        EXPECT_EQ(forms_->robotStop, from_form == 1) << "only the Robot is followed";
        // Finishes this sequence before the next case, since one still running would end in the
        // middle of it.
        step_seconds(3.1);
    }
}

TEST_F(TransformScriptTest, FormNumberAndMinimapIndexPerRequest) {
    // Starting from Robot, this order makes each request a real change of form, so no expected
    // value is already in place.
    for (int form : {kShark, kSubmarine, kRobot}) {
        request(form);
        EXPECT_EQ(TransformScript::n, form);
        EXPECT_EQ(minimap_->form_index, form - 1);
        step_seconds(3.1);
        EXPECT_EQ(shown_form(), form);
    }
}

TEST_F(TransformScriptTest, RequestForTheCurrentFormStillRunsTheSequence) {
    const glm::vec3 body_at = forms_->rob->position();
    const glm::quat body_facing = forms_->rob->rotation();
    forms_->zoomjiystick->set_active(true);
    forms_->RoboTrans();
    EXPECT_TRUE(TransformScript::transforming);
    EXPECT_TRUE(controls_shown(false));
    EXPECT_TRUE(sound_->is_playing());
    EXPECT_TRUE(near(forms_->rob->position(), body_at));
    EXPECT_TRUE(same_rotation(forms_->rob->rotation(), body_facing));
    // The effect is off and the body keeps its pose, yet the flag, the sound and the hidden
    // controls behave as in a real switch.
    EXPECT_FALSE(forms_->transformcompo->active_self()) << "nothing is placed";

    step_seconds(3.1);
    EXPECT_EQ(shown_form(), 1);
    EXPECT_TRUE(controls_shown(true));
    EXPECT_FALSE(forms_->zoomjiystick->active_self());
}

TEST_F(TransformScriptTest, LastRequestWinsAndTheFirstSequenceClearsTheFlag) {
    forms_->SubmTrans();
    step_seconds(1.0);
    forms_->SharkTrans();
    EXPECT_EQ(TransformScript::n, 3);
    // At 3.1 s the first sequence has ended and the second has 0.9 s left. Shark is already shown,
    // because the form at the end follows the latest request and not the one that began the
    // sequence.
    step_seconds(2.1);
    EXPECT_FALSE(TransformScript::transforming) << "cleared by the first sequence to end";
    EXPECT_EQ(shown_form(), 3);
    // At 4.1 s the second sequence has ended too, and its end must leave Shark in place.
    step_seconds(1.0);
    EXPECT_EQ(shown_form(), 3);
}

TEST_F(TransformScriptTest, SwitchHaltsWhileTheGameIsFrozen) {
    forms_->SharkTrans();
    engine().set_time_scale(0.0f);
    // Five seconds would be enough to finish the switch if it ran on unscaled time.
    step_seconds(5.0);
    EXPECT_TRUE(TransformScript::transforming);
    EXPECT_EQ(shown_form(), 1);
    engine().set_time_scale(1.0f);
    // The freeze came right after the request, so the whole three seconds still have to pass.
    step_seconds(3.1);
    EXPECT_EQ(shown_form(), 3);
}

}  // namespace
}  // namespace triform
