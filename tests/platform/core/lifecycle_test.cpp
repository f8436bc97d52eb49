// The order of lifecycle calls across a loaded scene, for spawns and for activation changes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "support/core_fixture.h"

namespace triform {
namespace {

using testing::ElementsAre;

TEST_F(CoreFixture, LoadedSceneRunsEveryCreatedAndEnabledBeforeAnyFirstFrame) {
    auto& a = add<Recorder>(create("A"), "a");
    SceneObject& b_object = create("B");
    auto& b = add<Recorder>(b_object, "b");
    SceneObject& inactive = create("C");
    inactive.set_active(false);
    add<Recorder>(inactive, "c");
    start();
    step();
    EXPECT_THAT(journal(),
                ElementsAre("a.created", "a.enabled", "b.created", "b.enabled", "a.first",
                            "b.first", "a.frame", "b.frame", "a.late", "b.late"));
    (void)a;
    (void)b;
}

TEST_F(CoreFixture, CreatedCallsOfALoadedSceneSeeObjectsLaterInTheScene) {
    // A level controller counts enemies in its created call; enemies come after it.
    struct Counter : Behaviour {
        std::size_t seen = 0;
        void on_created() override { seen = scene().find_all_with_tag("enemy").size(); }
    };
    auto& counter = create("Controller").add_component<Counter>();
    SceneObject& group = create("Group");
    for (int i = 0; i < 3; ++i) {
        create("Enemy", &group).set_tag("enemy");
    }
    start();
    EXPECT_EQ(counter.seen, 3u);
}

TEST_F(CoreFixture, ActivationMarksTheWholeSubtreeActiveBeforeAnyCreatedCall) {
    // The intro switches the level on: the controller's created call looks for the tagged
    // objects among its later siblings and their children, which are switched on with it.
    struct Counter : Recorder {
        using Recorder::Recorder;
        std::size_t seen = 0;
        void on_created() override {
            Recorder::on_created();
            seen = scene().find_all_with_tag("joystick").size();
        }
    };
    SceneObject& level = create("level");
    level.set_active(false);
    auto& counter = add<Counter>(create("Controller", &level), "controller");
    SceneObject& controls = create("Controls", &level);
    add<Recorder>(controls, "controls");
    for (const char* name : {"Stick", "Fire"}) {
        SceneObject& joystick = create(name, &controls);
        joystick.set_tag("joystick");
        add<Recorder>(joystick, name);
    }
    SceneObject& off = create("Spare", &controls);
    off.set_tag("joystick");
    off.set_active(false);  // stays off: neither counted nor created
    add<Recorder>(off, "spare");
    start();
    EXPECT_TRUE(journal().empty());

    level.set_active(true);
    EXPECT_EQ(counter.seen, 2u);
    // The calls keep the documented order: hierarchy order, created then enabled per object.
    EXPECT_THAT(journal(), ElementsAre("controller.created", "controller.enabled",
                                       "controls.created", "controls.enabled", "Stick.created",
                                       "Stick.enabled", "Fire.created", "Fire.enabled"));
}

TEST_F(CoreFixture, ACreatedCallThatSwitchesALaterObjectOffDuringActivationWins) {
    struct Switcher : Behaviour {
        SceneObject* target = nullptr;
        void on_created() override { target->set_active(false); }
    };
    SceneObject& holder = create("Holder");
    holder.set_active(false);
    auto& switcher = create("Switcher", &holder).add_component<Switcher>();
    SceneObject& later = create("Later", &holder);
    add<Recorder>(later, "later");
    switcher.target = &later;
    start();
    holder.set_active(true);
    EXPECT_FALSE(later.active_in_hierarchy());
    EXPECT_TRUE(journal().empty()) << "switched off before its turn: never created";
}

TEST_F(CoreFixture, InactiveObjectIsCreatedWhenFirstActivated) {
    SceneObject& holder = create("Holder");
    holder.set_active(false);
    add<Recorder>(holder, "h");
    start();
    step();
    EXPECT_TRUE(journal().empty());
    holder.set_active(true);
    step();
    EXPECT_THAT(journal(), ElementsAre("h.created", "h.enabled", "h.first", "h.frame", "h.late"));
}

TEST_F(CoreFixture, DisabledBehaviourIsCreatedButStartsOnlyWhenEnabled) {
    auto& r = add<Recorder>(create("A"), "a");
    r.set_enabled(false);
    start();
    step();
    EXPECT_THAT(journal(), ElementsAre("a.created"));
    clear_journal();
    r.set_enabled(true);
    step();
    EXPECT_THAT(journal(), ElementsAre("a.enabled", "a.first", "a.frame", "a.late"));
}

TEST_F(CoreFixture, DeactivationDisablesChildrenAndReactivationEnablesWithoutNewFirstFrame) {
    SceneObject& parent = create("Parent");
    SceneObject& child = create("Child", &parent);
    add<Recorder>(child, "c");
    start();
    step();
    clear_journal();
    parent.set_active(false);
    EXPECT_FALSE(child.active_in_hierarchy());
    EXPECT_TRUE(child.active_self());
    step();
    parent.set_active(true);
    step();
    EXPECT_THAT(journal(), ElementsAre("c.disabled", "c.enabled", "c.frame", "c.late"));
}

TEST_F(CoreFixture, DestroyRunsDisabledThenDestroyedAtEndOfFrame) {
    SceneObject& parent = create("Parent");
    add<Recorder>(parent, "p");
    add<Recorder>(create("Child", &parent), "c");
    start();
    step();
    clear_journal();
    ObjectRef ref = parent.ref();
    ObjectRef child_ref = parent.child(0)->ref();
    scene().destroy(parent);
    EXPECT_TRUE(ref.alive());  // still there until the frame ends
    step();
    EXPECT_FALSE(ref.alive());
    EXPECT_FALSE(child_ref.alive());
    EXPECT_THAT(journal(), ElementsAre("p.frame", "c.frame", "p.late", "c.late", "p.disabled",
                                       "c.disabled", "p.destroyed", "c.destroyed"));
}

// Each pass walks only the components with its call, in the order they came: a behaviour
// with frame calls only sits between two with every call, the first is destroyed, a new one
// is created; physics and late calls reach exactly the living ones, in order.
TEST_F(CoreFixture, PhysicsAndLateCallsReachTheLivingInTheOrderTheyCame) {
    struct FrameOnly : Behaviour {
        CoreFixture* fixture;
        explicit FrameOnly(CoreFixture* owner, std::string) : fixture(owner) {}
        void on_frame() override { fixture->journal_add("f.frame"); }
    };
    auto& a = add<Recorder>(create("A"), "a");
    add<FrameOnly>(create("F"), "f");
    auto& b = add<Recorder>(create("B"), "b");
    a.record_physics = true;
    b.record_physics = true;
    start();
    step(0.02f);
    clear_journal();
    scene().destroy(a.object());
    step(0.02f);  // A goes at the end of this frame
    auto& c = add<Recorder>(create("C"), "c");
    c.record_physics = true;
    step(0.02f);
    clear_journal();
    step(0.02f);
    EXPECT_THAT(journal(), ElementsAre("b.physics", "c.physics", "f.frame", "b.frame", "c.frame",
                                       "b.late", "c.late"));
}

TEST_F(CoreFixture, DestroyAfterDelayWaitsScaledTime) {
    SceneObject& target = create("Target");
    start();
    scene().destroy(target, 1.0);
    ObjectRef ref = target.ref();
    step_seconds(0.95);
    EXPECT_TRUE(ref.alive());
    step_seconds(0.1);
    EXPECT_FALSE(ref.alive());
}

TEST_F(CoreFixture, BehaviourSpawnedMidFrameIsCreatedInsideSpawnAndStartsNextFrame) {
    struct Spawner : Behaviour {
        CoreFixture* fixture = nullptr;
        bool done = false;
        void on_frame() override {
            if (!done) {
                done = true;
                SceneObject& o = scene().create_object("Spawned");
                fixture->journal_add("spawn.begin");
                fixture->add<Recorder>(o, "s");
                fixture->journal_add("spawn.end");
            }
        }
    };
    auto& spawner = create("Spawner").add_component<Spawner>();
    spawner.fixture = this;
    start();
    step();
    step();
    EXPECT_THAT(journal(), ElementsAre("spawn.begin", "s.created", "s.enabled", "spawn.end",
                                       "s.first", "s.frame", "s.late"));
}

TEST_F(CoreFixture, PhysicsStepsFollowFixedStepAndStopAtTimeScaleZero) {
    auto& r = add<Recorder>(create("A"), "a");
    r.record_physics = true;
    start();
    step_seconds(0.1);  // 6 frames of 1/60 s: five 0.02 s steps
    EXPECT_EQ(r.physics_steps, 5);
    engine().set_time_scale(0.0f);
    step_seconds(1.0);
    EXPECT_EQ(r.physics_steps, 5);
    EXPECT_GT(r.frames, 60);  // frame calls run on with a frame time of 0
    EXPECT_EQ(r.last_delta, 0.0f);
}

TEST_F(CoreFixture, ReferencesToDestroyedObjectsReadAsNone) {
    SceneObject& target = create("Target");
    auto& r = add<Recorder>(target, "t");
    Ref<Recorder> component_ref = &r;
    ObjectRef ref = target.ref();
    start();
    scene().destroy(target);
    step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(component_ref.get(), nullptr);
    // A new object may take the slot; the old reference still reads as none.
    SceneObject& replacement = create("Replacement");
    EXPECT_FALSE(ref);
    EXPECT_TRUE(replacement.ref());
}

}  // namespace
}  // namespace triform
