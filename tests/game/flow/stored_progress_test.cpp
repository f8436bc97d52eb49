/*
 * Checks how progress flags and the unlocked level are read from and written to the current store.
 * A ScopedCurrentStore puts a MemoryStore in place for the length of a scope, so the helpers under
 * test, which take no store argument, work on data the test can inspect. Tables cover flag values,
 * scene names and level advances. Writing and saving are kept apart: the helpers leave a pending
 * change, and the save count shows that they did not save it.
 */
#include "game/flow/stored_progress.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/core/log.h"
#include "platform/store/current_store.h"
#include "platform/store/memory_store.h"

namespace triform {
namespace {

class StoredProgressTest : public ::testing::Test {
  protected:
    MemoryStore store_;
    // Has to be declared after store_: members are built in order and destroyed in reverse, so the
    // store outlives its installation.
    ScopedCurrentStore installed_{store_};
};

struct StoredBoolCase {
    const char* name;
    // nullopt means the key is never written, which is different from a stored 0.
    std::optional<int> stored;
    bool expected;
};

TEST_F(StoredProgressTest, StoredBoolIsTrueExactlyForOne) {
    const StoredBoolCase cases[] = {
        {"absent", std::nullopt, false}, {"one", 1, true}, {"zero", 0, false}, {"two", 2, false},
        {"minus one", -1, false},
    };
    for (const StoredBoolCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets an empty store that takes over from the fixture's, so no value carries
        // over from the previous row.
        MemoryStore store;
        ScopedCurrentStore scope(store);
        if (c.stored) {
            store.set_int(stored_keys::kTitan, *c.stored);
        }
        EXPECT_EQ(StoredBool::GetBool(stored_keys::kTitan), c.expected);
    }
}

TEST_F(StoredProgressTest, StoredBoolIgnoresTextValues) {
    store_.set_string(stored_keys::kRailGun, "1");
    EXPECT_FALSE(StoredBool::GetBool(stored_keys::kRailGun));
}

// Reads back through the literal names "Rail Gun" and "HealthRegen", so a changed key constant is
// noticed. The default of -1 tells a written 0 from a missing key.
TEST_F(StoredProgressTest, SetBoolWritesOneOrZeroToTheCurrentStoreWithoutSaving) {
    StoredBool::SetBool(stored_keys::kRailGun, true);
    EXPECT_EQ(store_.get_int("Rail Gun", -1), 1);
    StoredBool::SetBool(stored_keys::kHealthRegen, false);
    EXPECT_EQ(store_.get_int("HealthRegen", -1), 0);
    EXPECT_TRUE(store_.has_pending());
    EXPECT_EQ(store_.save_count(), 0);
}

TEST(CurrentStoreTest, AStandInStoreWorksUntilOneIsInstalled) {
    StoredBool::SetBool("stand-in flag", true);
    EXPECT_TRUE(StoredBool::GetBool("stand-in flag"));
    {
        MemoryStore installed;
        ScopedCurrentStore scope(installed);
        EXPECT_EQ(&current_store(), &installed);
        // The flag set before this scope belongs to the fallback store, so the installed one must
        // not see it; leaving the scope brings it back.
        EXPECT_FALSE(StoredBool::GetBool("stand-in flag"));
    }
    EXPECT_TRUE(StoredBool::GetBool("stand-in flag"));
    // Installing null returns to the same fallback store, with its contents kept.
    set_current_store(nullptr);
    EXPECT_TRUE(StoredBool::GetBool("stand-in flag"));
}

// '1' has code 49, so "1Forest" gives 49 - 48 = 1, and ':' with code 58 gives 10. The last case
// starts with byte 0xC3, which must count as 195 and give 147, not as a negative char. An empty
// name gives 0.
TEST(LevelNumberTest, IsTheFirstCharacterCodeMinusThatOfZero) {
    const std::pair<std::string, int> cases[] = {
        {"1Forest", 1}, {"9", 9}, {"0Tutorial", 0}, {"", 0}, {":", 10}, {"\xC3\xA9", 0xC3 - 48},
    };
    for (const auto& [scene, expected] : cases) {
        SCOPED_TRACE(scene);
        EXPECT_EQ(level_number_of_scene(scene), expected);
    }
}

struct AdvanceCase {
    const char* scene;
    std::optional<int> stored;
    int expected;
};

// The result is the larger of the stored level and the finished level plus one: "3City" with 7
// stored stays at 7, since 4 is lower, while "7Base" with 6 stored becomes 8.
TEST_F(StoredProgressTest, FinishingALevelUnlocksTheNextButNeverLowersTheLevel) {
    const AdvanceCase cases[] = {
        {"3City", 7, 7},             // replaying an early level keeps later unlocks
        {"7Base", 7, 8},             // finishing the furthest level unlocks the next
        {"7Base", 6, 8},             // a stored level below the finished one is raised
        {"4Dock", std::nullopt, 5},  // fresh progress
        {"1Start", 0, 2},
    };
    for (const AdvanceCase& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " stored " +
                     (c.stored ? std::to_string(*c.stored) : "nothing"));
        MemoryStore store;
        ScopedCurrentStore scope(store);
        if (c.stored) {
            store.set_int(stored_keys::kLevel, *c.stored);
            // Saving the prepared value brings the count to 1, so the check below expects 1 here
            // and 0 for fresh progress.
            store.save();
        }
        advance_stored_level(c.scene);
        EXPECT_EQ(store.get_int(stored_keys::kLevel), c.expected);
        EXPECT_EQ(store.save_count(), c.stored ? 1 : 0) << "advancing must not save";
    }
}

TEST_F(StoredProgressTest, AnUnnamedSceneLeavesTheLevelAlone) {
    log::set_console_enabled(false);
    // Discards lines recorded earlier, so the count below covers this call alone.
    log::drain_recorded();
    store_.set_int(stored_keys::kLevel, 3);
    advance_stored_level("");
    EXPECT_EQ(store_.get_int(stored_keys::kLevel), 3);
    auto lines = log::drain_recorded();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, log::Level::Error);
    log::set_console_enabled(true);
}

}  // namespace
}  // namespace triform
