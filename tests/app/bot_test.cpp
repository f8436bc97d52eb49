// The autoplay player, run as `triform bot` the way CI runs it: from a fresh store it wins
// every level of the campaign in sequence through the player's own controls, tapping Next on
// each level-complete panel, within a budget of simulated time per level, with no error in
// the log; Next from the last level ends in the menu.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace triform {
namespace {

struct BotRun {
    int exit_code = -1;
    std::vector<nlohmann::json> lines;
    std::string err;
};

BotRun run_bot(const std::string& args) {
    const std::filesystem::path dir = testing::TempDir();
    const std::string stem = "triform_bot_" + std::to_string(::getpid());
    const std::filesystem::path out = dir / (stem + "_stdout.txt");
    const std::filesystem::path err = dir / (stem + "_stderr.txt");
    const std::string command = "env -u TRIFORM_CONTENT -u TRIFORM_STORE '" TRIFORM_BINARY_DIR
                                "/app/triform' bot " +
                                args + " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    BotRun run;
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        run.lines.push_back(nlohmann::json::parse(line, nullptr, false));
    }
    std::ifstream errors(err);
    std::stringstream text;
    text << errors.rdbuf();
    run.err = text.str();
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return run;
}

// Simulated seconds a level may take; the slowest level (the last) takes about two thirds of it.
constexpr double kBudgetSeconds = 420.0;

TEST(AutoplayPlayer, WinsEveryLevelInSequenceFromAFreshStore) {
    const BotRun run = run_bot("--scene 1 --last 9 --budget " + std::to_string(kBudgetSeconds));
    ASSERT_EQ(run.lines.size(), 10u) << run.err;
    for (int n = 1; n <= 9; ++n) {
        const nlohmann::json& level = run.lines[static_cast<std::size_t>(n - 1)];
        SCOPED_TRACE(level.dump());
        ASSERT_TRUE(level.is_object());
        EXPECT_EQ(level.value("level", ""), std::to_string(n));
        EXPECT_TRUE(level.value("won", false)) << level.value("problem", "");
        EXPECT_LE(level.value("seconds", 1e9), kBudgetSeconds);
        EXPECT_EQ(level.value("stored_level", 0), n + 1) << "the unlock after level " << n;
        EXPECT_EQ(level.value("deaths", -1), level.value("revives", -2))
            << "every death revived through the video";
        EXPECT_GT(level.value("health", 0.0), 0.0);
    }
    // Every level's water holds enemy submarines, and the bot fights them in a water form it
    // turns into at the water's edge: the Submarine and the Shark both serve over the campaign.
    int submarine_turns = 0;
    int shark_turns = 0;
    for (int n = 1; n <= 9; ++n) {
        const nlohmann::json& level = run.lines[static_cast<std::size_t>(n - 1)];
        submarine_turns += level.value("submarine_turns", 0);
        shark_turns += level.value("shark_turns", 0);
        EXPECT_GE(level.value("submarine_turns", 0) + level.value("shark_turns", 0), 1)
            << "level " << n << ": " << level.dump();
    }
    EXPECT_GE(submarine_turns, 1);
    EXPECT_GE(shark_turns, 1);
    // More enemies from level to level of the campaign after level 1, whose lake adds two
    // enemy submarines to its five robots.
    for (int n = 3; n <= 9; ++n) {
        EXPECT_GT(run.lines[static_cast<std::size_t>(n - 1)].value("enemies", 0),
                  run.lines[static_cast<std::size_t>(n - 2)].value("enemies", 0))
            << "level " << n;
    }
    // Each level costs the bot more than the one before: its effort on a level is the
    // simulated time to win plus 30 s for every health bar lost (about what a revive video or
    // a walk to a pickup costs a player). The levels are laid out with more than 10 % between
    // neighbours; 5 % is asked here, so the order, not the exact figures, is what is checked.
    auto effort = [&](int n) {
        const nlohmann::json& level = run.lines[static_cast<std::size_t>(n - 1)];
        return level.value("seconds", 0.0) + 30.0 * level.value("damage", 0.0);
    };
    for (int n = 2; n <= 9; ++n) {
        EXPECT_GT(effort(n), 1.05 * effort(n - 1))
            << "level " << n << " (" << effort(n) << " s) against level " << n - 1 << " ("
            << effort(n - 1) << " s)";
    }
    const nlohmann::json& done = run.lines.back();
    EXPECT_TRUE(done.value("done", false));
    EXPECT_EQ(done.value("scene", ""), "Home") << "Next after the last level goes home";
    EXPECT_EQ(done.value("stored_level", 0), 10);
    EXPECT_EQ(done.value("errors", nlohmann::json::array()), nlohmann::json::array());
    EXPECT_EQ(run.exit_code, 0) << run.err;
}

TEST(AutoplayPlayer, ALevelNotWonInItsBudgetFailsNamingTheLevel) {
    const BotRun run = run_bot("--scene 2 --last 2 --budget 20");
    EXPECT_EQ(run.exit_code, 1);
    ASSERT_GE(run.lines.size(), 1u) << run.err;
    EXPECT_EQ(run.lines[0].value("level", ""), "2");
    EXPECT_FALSE(run.lines[0].value("won", true));
    EXPECT_NE(run.lines[0].value("problem", "").find("budget"), std::string::npos)
        << run.lines[0].dump();
}

// A level whose enemy stands in a closed pen: the bot says which enemy it cannot reach, and
// where, at once, rather than walking into the wall until its budget runs out.
TEST(AutoplayPlayer, AnEnemyNoPathReachesFailsTheLevelNamingIt) {
    const BotRun run = run_bot("--scene 2 --budget 120 --scene-file '" TRIFORM_TEST_DATA_DIR
                               "/bot/walled_in_level.json'");
    EXPECT_EQ(run.exit_code, 1) << run.err;
    ASSERT_EQ(run.lines.size(), 2u) << run.err;
    const nlohmann::json& level = run.lines[0];
    EXPECT_EQ(level.value("level", ""), "2");
    EXPECT_FALSE(level.value("won", true));
    EXPECT_EQ(level.value("problem", ""),
              "level 2: no path to EnemyTitan 1 at (0, 50): the navigation mesh does not reach it");
    EXPECT_LT(level.value("seconds", 1e9), 60.0) << "the bot names it when it first looks";
    EXPECT_TRUE(run.lines[1].value("done", false));
}

TEST(AutoplayPlayer, RefusesANameThatIsNotALevel) {
    const BotRun run = run_bot("--scene Home");
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_NE(run.err.find("level number"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace triform
