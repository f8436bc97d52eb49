// A checked reference dereferenced unset or gone is a programmer's mistake: the check hook
// hears of it (tests fail on it, the game logs it) and the call lands on a stand-in outside
// every scene, never on null and never on a live object.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/check.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "support/core_fixture.h"

namespace triform {
namespace {

// The hit count shows whether a call made through a bad reference reached a live component.
struct Counter : Behaviour {
    int hits = 0;
    void hit() { ++hits; }
};

class CheckedRefTest : public CoreFixture {
  protected:
    // From here on a failed check is recorded in failures_ instead of failing the test. The hook
    // captures this fixture, so the destructor must put the previous one back before the object is
    // gone.
    CheckedRefTest() {
        previous_ = set_check_hook([this](std::string_view expression, std::string_view, int) {
            failures_.emplace_back(expression);
        });
    }
    ~CheckedRefTest() override { set_check_hook(std::move(previous_)); }

    std::vector<std::string> failures_;
    CheckHook previous_;
};

TEST_F(CheckedRefTest, DereferencingAnUnsetOrGoneReferenceFailsTheCheckAndTouchesNothing) {
    SceneObject& kept = create("Kept");
    SceneObject& doomed = create("Doomed");
    Counter& live_counter = kept.add_component<Counter>();
    Counter& doomed_counter = doomed.add_component<Counter>();
    start();
    // Both references are taken while the object still lives, so they start out valid and turn
    // stale later.
    const ObjectRef gone_object = doomed.ref();
    const Ref<Counter> gone_counter = &doomed_counter;
    scene().destroy(doomed.ref());
    // Destruction happens at the end of the frame; without this step the references would still be
    // alive.
    step();
    ASSERT_FALSE(gone_object);

    struct Case {
        const char* what;
        std::function<void()> dereference;
    };
    const ObjectRef unset_object;
    const Ref<Counter> unset_counter;
    const std::vector<Case> cases = {
        {"unset object", [&] { unset_object->set_active(false); }},
        {"gone object", [&] { gone_object->set_active(false); }},
        {"unset component", [&] { unset_counter->hit(); }},
        {"gone component", [&] { gone_counter->hit(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so that the count of 1 below means exactly one report per
        // dereference.
        failures_.clear();
        c.dereference();
        ASSERT_EQ(failures_.size(), 1u);
        EXPECT_NE(failures_[0].find("!= nullptr"), std::string::npos) << failures_[0];
    }
    EXPECT_TRUE(kept.active_self());
    EXPECT_EQ(live_counter.hits, 0);
    EXPECT_EQ(scene().roots().size(), 1u) << "the stand-in is in no running scene";
}

TEST(CheckHookTest, AFailedCheckFailsTheTestThatRanIt) {
    // The macro expects exactly one non-fatal failure containing this text and absorbs it, so the
    // test passes because the check fails.
    EXPECT_NONFATAL_FAILURE(static_cast<void>(TRIFORM_CHECK(2 + 2 == 5)),
                            "check failed: 2 + 2 == 5");
}

TEST(CheckHookTest, TheGamesHookLogsTheExpressionAndWhere) {
    // The hook is shared by the whole program, so the previous one is kept and put back before the
    // assertions, where an early return could otherwise skip it.
    const CheckHook test_hook = set_check_hook(logging_check_hook());
    log::set_console_enabled(false);
    // Lines recorded earlier would upset the expected count of one.
    log::clear_recorded();
    // The check yields the value of its condition, so code can branch on it after the hook has
    // been told.
    EXPECT_FALSE(TRIFORM_CHECK(1 + 1 == 3));
    set_check_hook(test_hook);
    const std::vector<log::Line> lines = log::drain_recorded();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, log::Level::Error);
    EXPECT_NE(lines[0].text.find("check failed: 1 + 1 == 3"), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[0].text.find("checked_ref_test.cpp"), std::string::npos) << lines[0].text;
}

}  // namespace
}  // namespace triform
