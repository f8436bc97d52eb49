// Behaviour every store shares, run against the memory store and the SQLite store. For the
// SQLite store each check goes through a save and a reopen, so it covers the file as well.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "platform/store/memory_store.h"
#include "platform/store/sqlite_store.h"
#include "temp_folder.h"

namespace triform {
namespace {

// The values live in the object itself, so reopen keeps the same store and the checks after it
// read what was set before.
struct MemoryStoreMaker {
    std::unique_ptr<KeyValueStore> store = std::make_unique<MemoryStore>();
    void reopen() {}
};

// folder is declared before store, so it is built first and destroyed last: the store can still
// write to its file while it closes.
struct SqliteStoreMaker {
    testing::TempFolder folder;
    std::unique_ptr<KeyValueStore> store = std::make_unique<SqliteStore>(folder.file("kv.db"));
    // A process restart: close the file and read it back.
    void reopen() {
        // Closes the old store before the new one is built. With the assignment alone, the new
        // store would open the file while the old one still held it.
        store.reset();
        store = std::make_unique<SqliteStore>(folder.file("kv.db"));
    }
};

// Runs each test once per maker. Call store() afresh after save_and_reopen(), because the SQLite
// maker replaces the object and an earlier reference would dangle.
template <typename Maker>
class KeyValueStoreTest : public ::testing::Test {
  protected:
    KeyValueStore& store() { return *maker_.store; }
    void save_and_reopen() {
        // A failed ASSERT leaves this helper, not the calling test, so the reopen is skipped but
        // the test's later checks still run.
        ASSERT_TRUE(maker_.store->save());
        maker_.reopen();
    }

  private:
    Maker maker_;
};

using StoreMakers = ::testing::Types<MemoryStoreMaker, SqliteStoreMaker>;
TYPED_TEST_SUITE(KeyValueStoreTest, StoreMakers);

// The last key needs its length spelled out: 3 + 1 + 6 = 10 characters. Built from the bare
// literal it would end at the nul and become "nul".
const std::string kAwkwardKeys[] = {
    "Level",
    "Rail Gun",
    "  padded  ",
    "it's \"quoted\"",
    "'); DROP TABLE kv; --",
    "",
    "Grüße ✓",
    std::string("nul\0inside", 10),
};

TYPED_TEST(KeyValueStoreTest, IntsRoundTripUnderAnyKey) {
    // Paired with kAwkwardKeys by index, eight of each, so a new key needs a new value here too.
    const int values[] = {
        0, 1, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 42, 7, -99};
    for (std::size_t i = 0; i < std::size(kAwkwardKeys); ++i) {
        this->store().set_int(kAwkwardKeys[i], values[i]);
    }
    this->save_and_reopen();
    for (std::size_t i = 0; i < std::size(kAwkwardKeys); ++i) {
        SCOPED_TRACE(kAwkwardKeys[i]);
        EXPECT_TRUE(this->store().has_key(kAwkwardKeys[i]));
        // The fallback 12345 is not among the values, so a lost key cannot pass for a stored one.
        EXPECT_EQ(this->store().get_int(kAwkwardKeys[i], 12345), values[i]);
    }
}

TYPED_TEST(KeyValueStoreTest, TextRoundTripsUnderAnyKey) {
    for (const std::string& key : kAwkwardKeys) {
        this->store().set_string(key, "value of " + key);
    }
    this->store().set_string("empty", "");
    this->store().set_string("quotes", "say \"hi\"; it's 'fine'");
    this->save_and_reopen();
    for (const std::string& key : kAwkwardKeys) {
        SCOPED_TRACE(key);
        EXPECT_EQ(this->store().get_string(key, "fallback"), "value of " + key);
    }
    EXPECT_EQ(this->store().get_string("empty", "fallback"), "");
    EXPECT_EQ(this->store().get_string("quotes"), "say \"hi\"; it's 'fine'");
}

TYPED_TEST(KeyValueStoreTest, ReadingTheOtherTypeOrAMissingKeyGivesTheFallback) {
    this->store().set_int("number", 5);
    // Text that looks like a number, to show that get_int does not convert it.
    this->store().set_string("text", "12");
    this->save_and_reopen();
    EXPECT_EQ(this->store().get_string("number", "none"), "none");
    EXPECT_EQ(this->store().get_int("text", -3), -3);
    EXPECT_EQ(this->store().get_int("missing", 8), 8);
    EXPECT_EQ(this->store().get_int("missing"), 0);
    EXPECT_EQ(this->store().get_string("missing"), "");
    EXPECT_FALSE(this->store().has_key("missing"));
}

TYPED_TEST(KeyValueStoreTest, AKeyTakesTheTypeOfItsLatestValue) {
    this->store().set_int("slot", 3);
    this->save_and_reopen();
    this->store().set_string("slot", "three");
    this->save_and_reopen();
    EXPECT_EQ(this->store().get_string("slot"), "three");
    // Setting text must displace the earlier 3, not sit beside it; the second half checks the
    // opposite direction.
    EXPECT_EQ(this->store().get_int("slot", -1), -1);
    this->store().set_int("slot", 4);
    this->save_and_reopen();
    EXPECT_EQ(this->store().get_int("slot"), 4);
    EXPECT_EQ(this->store().get_string("slot", "none"), "none");
}

TYPED_TEST(KeyValueStoreTest, OnlyChangesAwaitASave) {
    EXPECT_FALSE(this->store().has_pending());
    this->store().set_int("Coins", 10);
    EXPECT_TRUE(this->store().has_pending());
    ASSERT_TRUE(this->store().save());
    EXPECT_FALSE(this->store().has_pending());

    this->store().set_int("Coins", 10);  // same value: nothing to write
    EXPECT_FALSE(this->store().has_pending());
    this->store().set_int("Coins", 11);
    EXPECT_TRUE(this->store().has_pending());
    this->store().set_int("Coins", 10);  // back to the saved value, but still written next save
    this->save_and_reopen();
    EXPECT_EQ(this->store().get_int("Coins"), 10);
    EXPECT_FALSE(this->store().has_pending());
}

// save_count covers successful saves alone: it stays 0 after the refused save and becomes 1 after
// the next, which needs no new set_int because the value was kept.
TEST(MemoryStoreTest, CountsSavesAndKeepsValuesPendingWhenSavesFail) {
    MemoryStore store;
    store.set_int("Coins", 1);
    store.set_saves_fail(true);
    EXPECT_FALSE(store.save());
    EXPECT_TRUE(store.has_pending());
    EXPECT_EQ(store.save_count(), 0);
    store.set_saves_fail(false);
    EXPECT_TRUE(store.save());
    EXPECT_FALSE(store.has_pending());
    EXPECT_EQ(store.save_count(), 1);
}

}  // namespace
}  // namespace triform
