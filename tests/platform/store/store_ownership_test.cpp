// Which files the store may change: only the game's own (marked with its application id), and
// none in a folder it cannot write. Another program's file is refused and left as it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/log.h"
#include "platform/store/sqlite_store.h"
#include "sqlite_test_support.h"
#include "temp_folder.h"

namespace triform {
namespace {

using ::testing::HasSubstr;
using testing::RawConnection;
using testing::TempFolder;
namespace fs = std::filesystem;

std::string read_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sorted because directory order is unspecified and two listings are compared with ==.
std::vector<std::string> folder_listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Gives each test its own folder and gathers the store's problem reports in problems_, beside the
// log.
class StoreOwnershipTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log::set_console_enabled(false);
        log::drain_recorded();
    }
    void TearDown() override { log::set_console_enabled(true); }

    // Opens the store, collecting what it reports through its problem callback.
    std::unique_ptr<SqliteStore> open() {
        // Starts afresh on each open, so problems_ holds what the latest store reported, both on
        // opening and later when saving. The callback captures this, so the store must not outlive
        // the fixture.
        problems_.clear();
        return std::make_unique<SqliteStore>(
            path_, [this](const std::string& problem) { problems_ += problem + "\n"; });
    }

    TempFolder folder_;
    std::string path_ = folder_.file("progress.db");
    std::string problems_;
};

TEST_F(StoreOwnershipTest, NewAndOldGameFilesCarryTheGamesId) {
    { open()->set_int("Level", 3); }
    EXPECT_EQ(RawConnection(path_).query("PRAGMA application_id"),
              std::to_string(SqliteStore::kApplicationId));

    // A store from before the mark: the game's table, no id.
    ASSERT_TRUE(RawConnection(path_).exec("PRAGMA application_id = 0"));
    // Opening alone must accept the unmarked file and put the id back, since nothing is set on
    // this store before it closes.
    auto store = open();
    EXPECT_TRUE(store->is_persistent());
    EXPECT_EQ(store->get_int("Level"), 3);
    EXPECT_EQ(problems_, "");
    // Closes the store so that the next query reads the file as the store leaves it.
    store.reset();
    EXPECT_EQ(RawConnection(path_).query("PRAGMA application_id"),
              std::to_string(SqliteStore::kApplicationId));
}

// sql builds the other program's file, and reason is text that the reported problem must contain.
struct ForeignFile {
    const char* name;
    const char* sql;
    const char* reason;
};

class ForeignFileTest : public StoreOwnershipTest,
                        public ::testing::WithParamInterface<ForeignFile> {};

TEST_P(ForeignFileTest, IsRefusedAndLeftUntouched) {
    ASSERT_TRUE(RawConnection(path_).exec(GetParam().sql));
    // The temporary connection above is already closed, so the bytes and the listing show the file
    // at rest before the store touches it.
    const std::string before = read_bytes(path_);
    const std::vector<std::string> listing = folder_listing(folder_.path());
    {
        auto store = open();
        EXPECT_FALSE(store->is_persistent());
        EXPECT_FALSE(store->has_key("Level"));
        // This value can never be saved, and the destructor at the end of the block must not write
        // it either.
        store->set_int("Level", 2);
        EXPECT_FALSE(store->save());
    }
    EXPECT_THAT(problems_, HasSubstr(path_ + ": the file is not the game's"));
    EXPECT_THAT(problems_, HasSubstr(GetParam().reason));
    EXPECT_TRUE(read_bytes(path_) == before) << "the foreign file was changed";
    // Unlike a damaged file, a foreign one keeps its name, and no fresh database or journal
    // appears beside it.
    EXPECT_EQ(folder_listing(folder_.path()), listing) << "nothing moved or added";
}

// Ids are reported in hexadecimal, so 42 becomes 0x2a (2 × 16 + 10). The last case has a kv table
// with the store's column names, which shows that a different id is enough to refuse a file.
INSTANTIATE_TEST_SUITE_P(
    Files, ForeignFileTest,
    ::testing::Values(
        ForeignFile{"OtherTables", "CREATE TABLE users(name TEXT, email TEXT)",
                    "tables of another program"},
        ForeignFile{"OtherId", "PRAGMA application_id = 42; CREATE TABLE t(x)",
                    "application id 0x2a"},
        ForeignFile{"OtherIdWithAKvTable",
                    "PRAGMA application_id = 7; CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL,"
                    " int_value INTEGER, text_value TEXT) WITHOUT ROWID",
                    "application id 0x7"}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs `body` in a child process that cannot write where root could (root ignores file
// permissions, so the check drops to the nobody user); returns the child's exit code.
int run_unprivileged(const std::function<int()>& body) {
    const pid_t child = ::fork();
    // The child leaves through _exit on each path, so it does not return into GoogleTest or run
    // the fixture's destructors, which belong to the parent.
    if (child == 0) {
        // The group is changed first, because after giving up root the process could no longer
        // change it. Exit code 100 marks a failed drop.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(100);
        }
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // 101 stands for a child that did not exit normally, so a crash cannot pass for the success
    // code 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

TEST_F(StoreOwnershipTest, AFileInAReadOnlyFolderIsReadAndNeverWritten) {
    {
        auto store = open();
        store->set_int("Level", 3);
        store->set_int("Coins", 777);
    }
    // The file itself is writable by everyone, so the folder's mode is the one thing that stops
    // the store from saving.
    fs::permissions(path_, fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all);
    fs::permissions(folder_.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                        fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
    const std::string before = read_bytes(path_);
    // A failed EXPECT in the child would not reach the parent, so the body counts failures, at
    // most six, and returns them as the exit code. Its store is destroyed before _exit, so closing
    // with 778 still pending is covered too.
    const int code = run_unprivileged([&] {
        auto store = open();
        int failures = 0;
        failures += store->get_int("Level") != 3;
        failures += store->get_int("Coins") != 777;
        failures += store->is_persistent();
        store->set_int("Coins", 778);
        // save() must return false here; true would add one failure.
        failures += store->save();
        failures += problems_.find(
                        "the folder is read-only; progress is read but cannot be "
                        "saved") == std::string::npos;
        failures += problems_.find("not saved") == std::string::npos;
        return failures;
    });
    // Restored before the checks, so the folder can be cleaned up whatever they find.
    fs::permissions(folder_.path(), fs::perms::owner_all);
    EXPECT_EQ(code, 0) << "values, persistence, save or the problems reported were wrong";
    EXPECT_TRUE(read_bytes(path_) == before) << "the file was changed";
    // The file must stand alone, without "-wal" or "-shm" companions.
    EXPECT_EQ(folder_listing(folder_.path()), std::vector<std::string>{"progress.db"})
        << "no journal was created";
}

}  // namespace
}  // namespace triform
