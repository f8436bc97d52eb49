// The SQLite store's file handling: what reaches the disk and when, and how it copes with
// files it cannot use.
#include "platform/store/sqlite_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "sqlite_test_support.h"
#include "temp_folder.h"

namespace triform {
namespace {

using ::testing::HasSubstr;
using testing::RawConnection;
using testing::TempFolder;

// Draining empties the record, so each call returns the errors since the previous drain and
// discards lines of other levels. Keep the result in a variable when several checks need the same
// errors.
std::string errors_logged() {
    std::string text;
    for (const log::Line& line : log::drain_recorded()) {
        if (line.level == log::Level::Error) {
            text += line.text + "\n";
        }
    }
    return text;
}

std::string read_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opening for both reading and writing keeps the existing content, which lets a test patch bytes
// at an offset. That mode fails when the file does not exist, so the second open creates it.
void write_bytes(const std::filesystem::path& file, const std::string& bytes,
                 std::streamoff offset = 0) {
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    if (!out) {
        out.open(file, std::ios::binary | std::ios::out);
    }
    out.seekp(offset);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Finds the databases that were moved aside under names such as "progress.db.corrupt-...". Their
// "-wal" and "-shm" companions are skipped so that each database counts once.
std::vector<std::filesystem::path> files_moved_aside(const TempFolder& folder,
                                                     const std::string& name) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        std::string file = entry.path().filename().string();
        if (file.starts_with(name + ".corrupt-") && !file.ends_with("-wal") &&
            !file.ends_with("-shm")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

class SqliteStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log::set_console_enabled(false);
        // Drops lines left by earlier tests, which errors_logged() would otherwise return here.
        log::drain_recorded();
    }
    void TearDown() override { log::set_console_enabled(true); }

    TempFolder folder_;
    // Initialised from folder_, so it has to stay declared after it.
    std::string path_ = folder_.file("progress.db");
};

TEST_F(SqliteStoreTest, PendingWritesReachTheFileOnlyOnSave) {
    SqliteStore store(path_);
    store.set_int("Coins", 5);
    ASSERT_TRUE(store.save());
    store.set_int("Coins", 9);
    store.set_string("curGun", "Rail Gun");

    // A second connection sees what a restart after a crash would see.
    RawConnection disk(path_);
    EXPECT_EQ(disk.query("SELECT int_value FROM kv WHERE key = 'Coins'"), "5");
    // nullopt means there is no such row yet, whereas a row holding NULL would come back as the
    // text "NULL".
    EXPECT_EQ(disk.query("SELECT text_value FROM kv WHERE key = 'curGun'"), std::nullopt);

    ASSERT_TRUE(store.save());
    EXPECT_EQ(disk.query("SELECT int_value FROM kv WHERE key = 'Coins'"), "9");
    EXPECT_EQ(disk.query("SELECT text_value FROM kv WHERE key = 'curGun'"), "Rail Gun");
}

TEST_F(SqliteStoreTest, RunsInWalModeWithNormalSync) {
    SqliteStore store(path_);
    ASSERT_TRUE(store.is_persistent());
    RawConnection disk(path_);
    // WAL mode is recorded in the database file, so a second connection sees the mode the store
    // chose.
    EXPECT_EQ(disk.query("PRAGMA journal_mode"), "wal");
}

// A fold of the log into the file waits for the disk, so no save may start one: 1,500 saves
// of a changed key (past the 1,000 log pages at which SQLite folds on its own) all stay in the
// log until checkpoint(), which empties it, and every value is in the file after.
TEST_F(SqliteStoreTest, SavesOnlyAppendToTheLogAndCheckpointFoldsIt) {
    SqliteStore store(path_);
    const std::string log_file = path_ + "-wal";
    constexpr int kSaves = 1500;
    // Each round sets a different number, because setting an equal value leaves nothing pending
    // and would add nothing to the log.
    for (int i = 1; i <= kSaves; ++i) {
        store.set_int("Coins", i);
        ASSERT_TRUE(store.save());
    }
    RawConnection disk(path_);
    const auto page_size = std::stoul(disk.query("PRAGMA page_size").value_or("4096"));
    // Each save logs at least one page, so 1,500 saves pass 1,200 pages with room to spare. A fold
    // near 1,000 pages would let SQLite reuse the log from its start and keep the file below this
    // bound. With 4096-byte pages the bound is 4,915,200 bytes.
    EXPECT_GT(std::filesystem::file_size(log_file), 1200 * page_size)
        << "a save folded the log back into the file";

    // The query above has finalized its statement, so the second connection holds no open read
    // that could keep the log from being emptied.
    store.checkpoint();
    EXPECT_EQ(std::filesystem::file_size(log_file), 0u);
    EXPECT_EQ(disk.query("SELECT int_value FROM kv WHERE key = 'Coins'"), std::to_string(kSaves));
}

// There is no call to save(): the store's destructor, at the end of the inner block, has to write
// the value.
TEST_F(SqliteStoreTest, ClosingSavesWhatIsPending) {
    {
        SqliteStore store(path_);
        store.set_int("Level", 4);
    }
    SqliteStore reopened(path_);
    EXPECT_EQ(reopened.get_int("Level"), 4);
}

TEST_F(SqliteStoreTest, AFailedSaveKeepsValuesPendingForTheNextSave) {
    SqliteStore store(path_);
    store.set_int("Coins", 30);
    RawConnection other(path_);
    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));  // holds the write lock

    EXPECT_FALSE(store.save());
    EXPECT_THAT(errors_logged(), HasSubstr(path_));
    EXPECT_TRUE(store.has_pending());
    // The failed save must not disturb reads from memory either.
    EXPECT_EQ(store.get_int("Coins"), 30);

    // Ends the empty transaction and so releases the write lock.
    ASSERT_TRUE(other.exec("COMMIT"));
    // Nothing is set between the two saves, so the 30 that reaches the file is the value the
    // failed save kept.
    EXPECT_TRUE(store.save());
    EXPECT_FALSE(store.has_pending());
    EXPECT_EQ(other.query("SELECT int_value FROM kv WHERE key = 'Coins'"), "30");
}

// Makes a store file large enough to span many pages.
void fill_store(const std::string& path) {
    // The 300 values of 100 characters alone take 30,000 bytes, more than seven pages of 4096. The
    // store closes on return, so callers damage a file that it no longer has open.
    SqliteStore store(path);
    for (int i = 0; i < 300; ++i) {
        store.set_string("key " + std::to_string(i),
                         std::string(100, static_cast<char>('a' + i % 26)));
    }
    store.save();
}

// damage receives a path where no file exists yet and must create the broken file there.
// reason_logged is a piece of text the store's error has to contain.
struct DamagedFileCase {
    const char* name;
    void (*damage)(const std::string& path);
    const char* reason_logged;
};

const DamagedFileCase kDamagedFiles[] = {
    {"garbage", [](const std::string& path) { write_bytes(path, "this is not a database\n"); },
     "not a database"},
    {"overwritten pages",
     [](const std::string& path) {
         fill_store(path);
         // Skips two pages (8192 bytes) and overwrites the next three. SQLite numbers pages from
         // 1, so the first bad one is page 3. Page 1 with the file header stays intact, so the
         // file still looks like a database when opened.
         write_bytes(path, std::string(3 * 4096, '\x5a'), 2 * 4096);
     },
     "Page 3"},
    {"truncated",
     [](const std::string& path) {
         fill_store(path);
         // Leaves three whole pages and 100 bytes of a fourth, 12,388 bytes in all, while the
         // header still describes the larger database.
         std::filesystem::resize_file(path, 4096 * 3 + 100);
     },
     "malformed"},
    {"foreign table",
     [](const std::string& path) {
         RawConnection other(path);
         // A sound database whose kv table has other columns, so the store has to notice the
         // table's shape rather than any corruption.
         other.exec("CREATE TABLE kv(name TEXT, score REAL)");
     },
     "unexpected shape"},
};

class DamagedFileTest : public SqliteStoreTest,
                        public ::testing::WithParamInterface<DamagedFileCase> {};

// Covers the whole recovery: the error names the file, the reason and the new name, the store
// works on a fresh file, and the old bytes survive under the new name.
TEST_P(DamagedFileTest, IsMovedAsideIntactAndTheStoreStartsEmpty) {
    GetParam().damage(path_);
    // Taken before the store opens the path, as the reference for the moved file. The drain after
    // it drops whatever making the damage logged.
    std::string damaged_bytes = read_bytes(path_);
    log::drain_recorded();

    {
        SqliteStore store(path_);
        std::string errors = errors_logged();
        EXPECT_THAT(errors, HasSubstr(path_));
        EXPECT_THAT(errors, HasSubstr(GetParam().reason_logged));
        EXPECT_THAT(errors, HasSubstr(".corrupt-"));
        EXPECT_TRUE(store.is_persistent());
        // fill_store wrote "key 1", so in the overwritten and truncated cases this shows that no
        // old rows are carried over.
        EXPECT_FALSE(store.has_key("key 1"));
        store.set_int("Level", 2);
        EXPECT_TRUE(store.save());
    }

    std::vector<std::filesystem::path> aside = files_moved_aside(folder_, "progress.db");
    ASSERT_EQ(aside.size(), 1u);
    // Compared inside EXPECT_TRUE so that a failure does not print two whole binary files.
    EXPECT_TRUE(read_bytes(aside[0]) == damaged_bytes) << "the file moved aside was changed";
    // A second open must find a healthy file, with the value saved after the recovery and no
    // further errors.
    SqliteStore reopened(path_);
    EXPECT_EQ(reopened.get_int("Level"), 2);
    EXPECT_EQ(errors_logged(), "");
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFileTest, ::testing::ValuesIn(kDamagedFiles),
                         [](const auto& info) {
                             // GoogleTest does not accept spaces in test names, so "overwritten
                             // pages" becomes "overwrittenpages".
                             std::string name = info.param.name;
                             std::erase(name, ' ');
                             return name;
                         });

TEST_F(SqliteStoreTest, DamagedFilesMovedAsideNeverReplaceEachOther) {
    for (int round = 0; round < 3; ++round) {
        // From the second round on, this overwrites the first 215 bytes of the database the
        // previous round left, header included, so the store has to reject the file again.
        write_bytes(path_, "garbage round " + std::to_string(round) + std::string(200, '!'));
        SqliteStore store(path_);
        EXPECT_TRUE(store.is_persistent());
    }
    std::vector<std::filesystem::path> aside = files_moved_aside(folder_, "progress.db");
    ASSERT_EQ(aside.size(), 3u);
    std::vector<std::string> contents;
    for (const auto& file : aside) {
        // "garbage round 0" is 15 characters long. The rest is cut off because later rounds still
        // have remains of a database behind the garbage.
        contents.push_back(read_bytes(file).substr(0, 15));
    }
    // Directory iteration has no fixed order, so the match ignores it.
    EXPECT_THAT(contents, ::testing::UnorderedElementsAre("garbage round 0", "garbage round 1",
                                                          "garbage round 2"));
}

TEST_F(SqliteStoreTest, RowsOfTheWrongTypeAreReportedAndLeftInTheFile) {
    { SqliteStore create(path_); }
    {
        RawConnection other(path_);
        // Three rows fit neither type: 5000000000 is above the int maximum of 2147483647, one row
        // has no value at all, and 1.5 stays a real number even in an integer column. They are
        // inserted directly, since set_int and set_string cannot produce them. The last two rows
        // are valid and must still load.
        ASSERT_TRUE(
            other.exec("INSERT INTO kv VALUES('Huge', 5000000000, NULL), ('Empty', NULL, NULL),"
                       "('Real', 1.5, NULL), ('Coins', 12, NULL), ('curGun', NULL, 'Heavy Gun')"));
    }
    log::drain_recorded();
    SqliteStore store(path_);
    std::string errors = errors_logged();
    for (const char* bad : {"\"Huge\"", "\"Empty\"", "\"Real\""}) {
        EXPECT_THAT(errors, HasSubstr(bad));
    }
    EXPECT_THAT(errors, HasSubstr(path_));
    EXPECT_FALSE(store.has_key("Huge"));
    EXPECT_FALSE(store.has_key("Empty"));
    EXPECT_EQ(store.get_int("Coins"), 12);
    EXPECT_EQ(store.get_string("curGun"), "Heavy Gun");
    // Single bad rows do not make the whole file count as damaged.
    EXPECT_TRUE(files_moved_aside(folder_, "progress.db").empty());

    store.set_int("Coins", 13);
    ASSERT_TRUE(store.save());
    RawConnection disk(path_);
    // Saving Coins must leave the row the store could not use as it was.
    EXPECT_EQ(disk.query("SELECT int_value FROM kv WHERE key = 'Huge'"), "5000000000");
}

// The path treats a regular file as a folder, so no database can be created there, whatever the
// user's permissions.
TEST_F(SqliteStoreTest, AnUnopenableLocationLeavesAWorkingMemoryOnlyStore) {
    write_bytes(folder_.file("a file"), "not a folder");
    std::string path = folder_.file("a file") + "/progress.db";
    SqliteStore store(path);
    EXPECT_FALSE(store.is_persistent());
    EXPECT_THAT(errors_logged(), HasSubstr(path));

    store.set_int("Level", 3);
    EXPECT_EQ(store.get_int("Level"), 3);
    EXPECT_FALSE(store.save());
    // The earlier call drained the opening error, so this one must come from the failed save.
    EXPECT_THAT(errors_logged(), HasSubstr(path));
    EXPECT_TRUE(store.has_pending());
}

TEST_F(SqliteStoreTest, AReadOnlyFileKeepsItsValuesReadable) {
    // Root could still write to the file, and the store would then be persistent.
    if (geteuid() == 0) {
        GTEST_SKIP() << "file permissions do not bind the superuser";
    }
    {
        SqliteStore store(path_);
        store.set_int("Level", 6);
    }
    // Done after the first store has closed and written its value, so the second one meets a
    // complete file it may read but not change.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_read);
    SqliteStore store(path_);
    EXPECT_FALSE(store.is_persistent());
    EXPECT_EQ(store.get_int("Level"), 6);
    EXPECT_THAT(errors_logged(), HasSubstr("read-only"));
}

// The environment belongs to the whole process, so the three variables are saved and cleared
// before each test and put back after it. Without that, the user's own settings would decide the
// result.
class DefaultPathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"TRIFORM_STORE", "XDG_DATA_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            // An empty optional marks a variable that was not set, so TearDown can unset it again
            // instead of leaving it as an empty string.
            saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
            unsetenv(name);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

    TempFolder folder_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Variables are added from the lowest priority to the highest and the earlier ones stay set, so
// each new result shows that the newcomer wins. The directory checks show that default_path() also
// creates the folder for the file.
TEST_F(DefaultPathTest, PrefersTheExplicitFileThenXdgThenHome) {
    std::string home = folder_.file("home");
    std::string data = folder_.file("data");
    std::string chosen = folder_.file("chosen/mine.db");
    setenv("HOME", home.c_str(), 1);
    EXPECT_EQ(SqliteStore::default_path(), home + "/.local/share/triform/progress.db");
    EXPECT_TRUE(std::filesystem::is_directory(home + "/.local/share/triform"));

    setenv("XDG_DATA_HOME", "relative/data", 1);  // only absolute XDG folders count
    EXPECT_EQ(SqliteStore::default_path(), home + "/.local/share/triform/progress.db");

    setenv("XDG_DATA_HOME", data.c_str(), 1);
    EXPECT_EQ(SqliteStore::default_path(), data + "/triform/progress.db");
    EXPECT_TRUE(std::filesystem::is_directory(data + "/triform"));

    setenv("TRIFORM_STORE", chosen.c_str(), 1);
    EXPECT_EQ(SqliteStore::default_path(), chosen);
    // For an explicit file, it is the parent folder that gets created.
    EXPECT_TRUE(std::filesystem::is_directory(folder_.file("chosen")));
}

}  // namespace
}  // namespace triform
