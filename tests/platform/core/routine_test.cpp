// Timed routines and delayed calls: timing in scaled time, freezing, stopping and ownership.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "support/core_fixture.h"

namespace triform {
namespace {

// Checks timed routines and named delayed calls by stepping the engine by hand and reading the
// counters and time marks that a small component fills in. The fixture registers that component,
// puts one on an object, starts the scene and runs one frame, so each test body begins in a
// running scene. A routine is made by calling a coroutine member and is handed to start_routine
// under a name, which later queries and stops use. Delayed calls go by operation name instead, so
// they need the operations listed in reflect.
struct Timer : Behaviour {
    std::vector<double> marks;  // scaled time at each step of the routine
    int ticks = 0;
    int pings = 0;

    Routine Steps(int count, double every) {
        // The wait comes before the mark, so Steps(2, 0.5) records nothing at the start and ends
        // with two marks, about 0.5 and 1.0 seconds in.
        for (int i = 0; i < count; ++i) {
            co_await wait_seconds(every);
            marks.push_back(time().time);
        }
    }
    Routine EveryFrame() {
        // The loop has no exit of its own, so the routine runs until it is stopped from outside.
        // It counts before it waits.
        for (;;) {
            ++ticks;
            co_await wait_frame();
        }
    }
    void Ping() { ++pings; }
    void Tick() { ++ticks; }

    static void reflect(TypeBuilder<Timer>& t) {
        t.op("Ping", &Timer::Ping).op("Tick", &Timer::Tick);
    }
};

class RoutineTest : public CoreFixture {
  protected:
    RoutineTest() {
        register_type<Timer>("Timer");
        timer_ = &create("Clock").add_component<Timer>();
        start();
        step();
    }
    Timer* timer_;
};

TEST_F(RoutineTest, ScaledWaitResumesOnFirstFrameAfterItsTime) {
    const double started = engine().time().time;
    timer_->start_routine("Steps", timer_->Steps(2, 0.5));
    EXPECT_TRUE(timer_->is_routine_running("Steps"));
    // Two waits of 0.5 take 1.0 seconds plus at most a frame of lateness each, so 1.2 leaves room
    // for the routine to finish.
    step_seconds(1.2);
    ASSERT_EQ(timer_->marks.size(), 2u);
    // A wait can only end on a frame, so the mark may be up to one 60 Hz frame late; the next
    // check rules out an early one.
    EXPECT_NEAR(timer_->marks[0] - started, 0.5, 1.0 / 60 + 1e-6);
    EXPECT_GE(timer_->marks[0] - started, 0.5 - 1e-6);
    EXPECT_FALSE(timer_->is_routine_running("Steps"));
}

TEST_F(RoutineTest, TimeScaleZeroFreezesScaledWaitsAndRepeatingCallsUntilResumed) {
    timer_->start_routine("Steps", timer_->Steps(1, 1.0));
    timer_->invoke_repeating("Ping", 0.0, 0.25);
    step_seconds(0.5);
    const int pings_before = timer_->pings;
    engine().set_time_scale(0.0f);
    step_seconds(5.0);
    EXPECT_TRUE(timer_->marks.empty());
    EXPECT_EQ(timer_->pings, pings_before);
    engine().set_time_scale(1.0f);
    // Half of the one-second wait had passed before the freeze. If frozen time does not count, 0.5
    // + 0.6 = 1.1 seconds completes it.
    step_seconds(0.6);
    EXPECT_EQ(timer_->marks.size(), 1u);
    EXPECT_GT(timer_->pings, pings_before);
}

TEST_F(RoutineTest, FrameWaitsRunOnWhilePaused) {
    timer_->start_routine("EveryFrame", timer_->EveryFrame());
    engine().set_time_scale(0.0f);
    // Sampled after the routine was started, so a tick made by the start itself does not disturb
    // the count. Half a second at 60 frames per second then gives exactly 30.
    const int before = timer_->ticks;
    step_seconds(0.5);
    EXPECT_EQ(timer_->ticks - before, 30);
}

TEST_F(RoutineTest, DeactivationStopsRoutinesButDisablingDoesNot) {
    timer_->start_routine("EveryFrame", timer_->EveryFrame());
    timer_->set_enabled(false);
    step();
    EXPECT_TRUE(timer_->is_routine_running("EveryFrame"));
    timer_->set_enabled(true);
    timer_->object().set_active(false);
    // Checked without a step in between: deactivating the object ends its routines at once.
    EXPECT_FALSE(timer_->is_routine_running("EveryFrame"));
    const int ticks = timer_->ticks;
    timer_->object().set_active(true);
    step_seconds(0.2);
    EXPECT_EQ(timer_->ticks, ticks);  // a stopped routine does not come back
}

TEST_F(RoutineTest, StopByNameStopsOnlyThatName) {
    timer_->start_routine("A", timer_->Steps(5, 0.1));
    timer_->start_routine("B", timer_->Steps(5, 0.1));
    timer_->stop_routine("A");
    EXPECT_FALSE(timer_->is_routine_running("A"));
    EXPECT_TRUE(timer_->is_routine_running("B"));
    step_seconds(0.6);
    // Both routines push into the same marks, so five entries instead of ten show that only one of
    // them ran on.
    EXPECT_EQ(timer_->marks.size(), 5u);
}

TEST_F(RoutineTest, RepeatingCallCancelledByNameWhileAnotherKeepsRunning) {
    timer_->invoke_repeating("Ping", 0.1, 0.1);
    timer_->invoke_repeating("Tick", 0.1, 0.1);
    step_seconds(0.35);
    EXPECT_TRUE(timer_->is_invoking("Ping"));
    timer_->cancel_invoke("Ping");
    EXPECT_FALSE(timer_->is_invoking("Ping"));
    EXPECT_TRUE(timer_->is_invoking("Tick"));
    const int pings = timer_->pings;
    const int ticks = timer_->ticks;
    step_seconds(0.5);
    EXPECT_EQ(timer_->pings, pings);
    // Half a second at a 0.1 interval makes about five calls; four allows for one falling just
    // past the edge.
    EXPECT_GE(timer_->ticks - ticks, 4);
}

TEST_F(RoutineTest, RepeatingCallKeepsItsRhythm) {
    timer_->invoke_repeating("Ping", 0.0, 0.4);
    step_seconds(2.0);  // calls at 0, 0.4, 0.8, 1.2, 1.6, (2.0 lands on the edge)
    EXPECT_GE(timer_->pings, 5);
    EXPECT_LE(timer_->pings, 6);
}

TEST_F(RoutineTest, DelayedCallRunsOnceAndNeverOnADestroyedObject) {
    timer_->invoke("Ping", 0.5);
    step_seconds(1.0);
    EXPECT_EQ(timer_->pings, 1);

    Timer& doomed = create("Doomed").add_component<Timer>();
    doomed.invoke("Ping", 0.1);
    doomed.start_routine("Steps", doomed.Steps(1, 0.1));
    scene().destroy(doomed.object());
    step_seconds(0.5);  // under ASan, a call on the freed behaviour would be caught here
    // The counts cover the whole scene. Zero shows that the entries of the destroyed object were
    // removed and not merely skipped when due.
    EXPECT_EQ(scene().invokes().count(), 0u);
    EXPECT_EQ(scene().routines().count(), 0u);
}

TEST_F(RoutineTest, UnknownOperationNameIsAnErrorNotACrash) {
    // Empties the record first, so that the check for exactly one line counts only what the call
    // below logs.
    log::drain_recorded();
    timer_->invoke("NoSuchOperation", 0.1);
    EXPECT_FALSE(timer_->is_invoking());
    const auto lines = log::drain_recorded();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0].text, testing::HasSubstr("no operation named 'NoSuchOperation'"));
}

TEST_F(RoutineTest, RoutineThatStopsItselfOrStartsAnotherIsSafe) {
    struct SelfStopper : Behaviour {
        int after_stop = 0;
        Routine Run() {
            co_await wait_frame();
            // Stopping the running routine does not cut it off on the spot: it still starts the
            // other one and goes on to its next co_await, from which it is not resumed.
            stop_routine("Run");
            start_routine("Other", Other());
            co_await wait_frame();
            ++after_stop;  // never reached: the routine was stopped
        }
        Routine Other() { co_await wait_seconds(10); }
    };
    auto& s = create("S").add_component<SelfStopper>();
    s.start_routine("Run", s.Run());
    step_seconds(0.2);
    EXPECT_EQ(s.after_stop, 0);
    EXPECT_FALSE(s.is_routine_running("Run"));
    EXPECT_TRUE(s.is_routine_running("Other"));
}

}  // namespace
}  // namespace triform
