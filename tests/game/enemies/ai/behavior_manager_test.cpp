// The manager that switches an actor between its normal and triggered states on sensor
// input: exactly one state on, the minimum times and check intervals, and the ways it copes
// without sensors or without a triggered state.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ai_scene.h"
#include "game/enemies/ai/ai_behavior.h"
#include "game/enemies/ai/proximity_sensor.h"
#include "game/enemies/ai/sensor_triggered_behavior_manager.h"

namespace triform::ai_test {
namespace {

// A state that counts how often it is entered and left.
class CountingState : public AIBehavior {
  public:
    void TransitionEnter() override {
        ++enters;
        AIBehavior::TransitionEnter();
    }
    void TransitionExit() override {
        ++exits;
        AIBehavior::TransitionExit();
    }
    int enters = 0;
    int exits = 0;
};

class BehaviorManagerTest : public AiScene {
  protected:
    // An actor with both states (on, as placed in a scene), a sensor on a child object set
    // by hand, and the manager with its defaults.
    void build(bool with_sensor = true, bool with_triggered = true) {
        SceneObject& actor = create("Actor");
        normal_ = &actor.add_component<CountingState>();
        triggered_ = &actor.add_component<CountingState>();
        if (with_sensor) {
            sensor_ = &create("Ears", &actor).add_component<ProximitySensor>();
        }
        manager_ = &actor.add_component<SensorTriggeredBehaviorManager>();
        manager_->normalBehavior = normal_;
        if (with_triggered) {
            manager_->triggeredBehavior = triggered_;
        }
    }
    double now() { return engine().time().time; }
    double time_when(const std::function<bool()>& done, double limit = 30.0) {
        const double until = now() + limit;
        while (!done() && now() < until) {
            step();
        }
        return now();
    }
    bool exactly_one_state_on() const {
        return normal_->enabled() != triggered_->enabled() &&
               triggered_->enabled() == manager_->InTriggeredState();
    }

    CountingState* normal_ = nullptr;
    CountingState* triggered_ = nullptr;
    ProximitySensor* sensor_ = nullptr;
    SensorTriggeredBehaviorManager* manager_ = nullptr;
};

constexpr double kFrameSlack = 1.5 * kFrame;

TEST_F(BehaviorManagerTest, SwitchesOnTheDefaultTimings) {
    build();
    start();
    step();
    EXPECT_FALSE(manager_->InTriggeredState());
    EXPECT_TRUE(exactly_one_state_on());
    EXPECT_EQ(triggered_->exits, 1) << "the first frame leaves the triggered state";
    const double normal_began = now();

    // Fired at once, noticed no sooner than 3 s into the normal state.
    sensor_->set_IsTriggered(true);
    const double triggered = time_when([&] { return manager_->InTriggeredState(); });
    EXPECT_NEAR(triggered - normal_began, 3.0, kFrameSlack);
    EXPECT_TRUE(exactly_one_state_on());
    EXPECT_EQ(triggered_->enters, 2);
    EXPECT_EQ(normal_->exits, 1);

    // Quiet from 3.5 s in: the 3 s check still sees it, the 2 s check after that returns.
    step_seconds(3.5);
    EXPECT_TRUE(manager_->InTriggeredState());
    sensor_->set_IsTriggered(false);
    const double back = time_when([&] { return !manager_->InTriggeredState(); });
    EXPECT_NEAR(back - triggered, 5.0, kFrameSlack);
    EXPECT_TRUE(exactly_one_state_on());

    // Later in the normal state the sensor is looked at every 0.5 s.
    step_seconds(4.2);
    sensor_->set_IsTriggered(true);
    const double fired = now();
    const double noticed = time_when([&] { return manager_->InTriggeredState(); });
    EXPECT_GT(noticed - fired, 0.0);
    EXPECT_LE(noticed - fired, 0.5 + kFrameSlack);
}

TEST_F(BehaviorManagerTest, WithoutSensorsItNeverTriggersAndRevertsAtItsFirstCheck) {
    build(false);
    start();
    step_seconds(10.0);
    EXPECT_TRUE(manager_->sensors.empty());
    EXPECT_FALSE(manager_->InTriggeredState());

    manager_->BeginTriggeredState();
    const double forced = now();
    const double back = time_when([&] { return !manager_->InTriggeredState(); });
    EXPECT_NEAR(back - forced, 3.0, kFrameSlack);
    EXPECT_TRUE(normal_->enabled());
}

TEST_F(BehaviorManagerTest, StaysTriggeredWhenItMayNotRevert) {
    build();
    manager_->canRevertFromTriggered = false;
    start();
    sensor_->set_IsTriggered(true);
    step_seconds(3.1);
    ASSERT_TRUE(manager_->InTriggeredState());
    sensor_->set_IsTriggered(false);
    step_seconds(10.0);
    EXPECT_TRUE(manager_->InTriggeredState());
    EXPECT_FALSE(manager_->is_invoking());
}

TEST_F(BehaviorManagerTest, WithoutATriggeredStateItLogsAndOnlyTogglesTheNormalOne) {
    log::drain_recorded();
    build(true, false);
    start();
    step();
    int logged = 0;
    for (const log::Line& line : log::drain_recorded()) {
        logged += line.level == log::Level::Error && line.text == "triggered behavior not attached";
    }
    EXPECT_EQ(logged, 1);
    EXPECT_TRUE(normal_->enabled());
    sensor_->set_IsTriggered(true);
    step_seconds(3.1);
    EXPECT_TRUE(manager_->InTriggeredState());
    EXPECT_FALSE(normal_->enabled());
    EXPECT_TRUE(triggered_->enabled()) << "not the manager's: left alone";
    sensor_->set_IsTriggered(false);
    step_seconds(3.0);
    EXPECT_FALSE(manager_->InTriggeredState());
    EXPECT_TRUE(normal_->enabled());
}

}  // namespace
}  // namespace triform::ai_test
