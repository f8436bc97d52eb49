// A process killed at any moment, even in the middle of a save, leaves the file holding one
// whole save: every key from the same round, and never less than the last save it finished.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "sqlite_test_support.h"
#include "temp_folder.h"

namespace triform {
namespace {

constexpr int kKeyCount = 40;
constexpr int kKills = 20;

struct Writer {
    pid_t pid = -1;
    int reports = -1;  // read end of the writer's stdout
};

Writer start_writer(const std::string& path) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) {
        return {};
    }
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipe_ends[1], STDOUT_FILENO);
        close(pipe_ends[0]);
        close(pipe_ends[1]);
        std::string keys = std::to_string(kKeyCount);
        execl(STORE_KILL_WRITER, STORE_KILL_WRITER, path.c_str(), keys.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipe_ends[1]);
    return {pid, pipe_ends[0]};
}

// The next round the writer reports as saved, or -1 when it stopped reporting.
int next_report(int reports) {
    int round = 0;
    std::size_t got = 0;
    while (got < sizeof round) {
        ssize_t n = read(reports, reinterpret_cast<char*>(&round) + got, sizeof round - got);
        if (n <= 0) {
            return -1;
        }
        got += static_cast<std::size_t>(n);
    }
    return round;
}

TEST(StoreKillTest, AKilledWriterLeavesOneWholeSave) {
    testing::TempFolder folder;
    std::string path = folder.file("progress.db");
    std::mt19937 random(20240611);
    int previous_round = 0;

    for (int kill_number = 0; kill_number < kKills; ++kill_number) {
        SCOPED_TRACE("kill " + std::to_string(kill_number));
        Writer writer = start_writer(path);
        ASSERT_GT(writer.pid, 0);
        int rounds_to_wait = std::uniform_int_distribution<int>(1, 25)(random);
        int last_saved = -1;
        for (int i = 0; i < rounds_to_wait; ++i) {
            last_saved = next_report(writer.reports);
            ASSERT_GT(last_saved, 0) << "the writer stopped early";
        }
        // Lets the writer get part way into a later save; where exactly does not matter.
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 300)(random)));
        kill(writer.pid, SIGKILL);
        int status = 0;
        waitpid(writer.pid, &status, 0);
        close(writer.reports);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "writer exited by itself with status " << status;

        testing::RawConnection disk(path);
        EXPECT_EQ(disk.query("PRAGMA integrity_check"), "ok");
        EXPECT_EQ(disk.query("SELECT COUNT(*) FROM kv"), std::to_string(kKeyCount));
        EXPECT_EQ(disk.query("SELECT COUNT(DISTINCT int_value) FROM kv"), "1")
            << "keys from different rounds: a save was half written";
        int on_disk = std::stoi(disk.query("SELECT MIN(int_value) FROM kv").value_or("0"));
        EXPECT_GE(on_disk, last_saved) << "a finished save was lost";
        EXPECT_GT(on_disk, previous_round);
        previous_round = on_disk;
    }
}

}  // namespace
}  // namespace triform
