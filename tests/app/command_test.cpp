// The `triform` executable's commands, run as a child process the way a developer or a build
// script runs them: exit codes, what goes to stdout and what to stderr.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace triform {
namespace {

struct CommandResult {
    int exit_code = -1;
    std::string out;
    std::string err;
};

std::string read_all(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) {
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

// Runs triform with `args`; the environment's content and store overrides are left out so the
// build's own content folder is used.
CommandResult run_triform(const std::vector<std::string>& args) {
    // ctest runs tests of this file in parallel processes: each run gets its own files.
    static int run_number = 0;
    const std::filesystem::path dir = testing::TempDir();
    const std::string stem =
        "triform_" + std::to_string(::getpid()) + "_" + std::to_string(++run_number);
    const std::filesystem::path out = dir / (stem + "_stdout.txt");
    const std::filesystem::path err = dir / (stem + "_stderr.txt");
    std::string command =
        "env -u TRIFORM_CONTENT -u TRIFORM_STORE " + quoted(TRIFORM_BINARY_DIR "/app/triform");
    for (const std::string& a : args) {
        command += " " + quoted(a);
    }
    command += " >" + quoted(out.string()) + " 2>" + quoted(err.string());
    const int status = std::system(command.c_str());
    CommandResult result;
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = read_all(out);
    result.err = read_all(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return result;
}

std::vector<nlohmann::json> json_lines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

const std::string kSimData = TRIFORM_TEST_DATA_DIR "/sim";

TEST(TriformCheck, PassesOnTheBuildsContent) {
    const CommandResult r = run_triform({"check"});
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("content ok"), std::string::npos) << r.out;
}

TEST(TriformCheck, ListsEveryErrorOfABrokenSceneWithItsFile) {
    const CommandResult r = run_triform({"check", "--content", kSimData + "/broken_content"});
    EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("broken.json: Wheel: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("degreesPerSecond"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("broken.json: Ghost: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("unknown component type 'NoSuchBehaviour'"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("fine.json"), std::string::npos) << "the good scene has no errors";
    EXPECT_NE(r.out.find("2 error(s)"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("content ok"), std::string::npos);
}

TEST(TriformSim, PrintsTheAskedStateOfTheDemoSceneAsJsonLines) {
    const CommandResult r =
        run_triform({"sim", "--scene", "demo", "--script", kSimData + "/demo_query.json"});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const std::vector<nlohmann::json> lines = json_lines(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.out;
    const nlohmann::json& line = lines[0];
    EXPECT_EQ(line["label"], "half");
    EXPECT_NEAR(line["t"].get<double>(), 0.5, 1e-5);  // 30 frames of the script's dt
    const nlohmann::json& results = line["results"];
    ASSERT_EQ(results.size(), 4u);
    EXPECT_NEAR(results[0]["value"][1].get<double>(), 45.0, 0.01);
    EXPECT_EQ(results[1]["value"], nlohmann::json({0.0, 1.0, 0.0}));
    EXPECT_EQ(results[2]["value"], true);
    EXPECT_EQ(results[3]["value"], "demo");
}

// Level 1 played through the runner: wait out the intro, close the instructions, stand before
// each enemy and hold fire; every enemy falls, the level-complete panel freezes the game, and
// the unlock of level 2 is saved so that a new process still sees it.
TEST(TriformSim, RoadOfOneShotWinsLevelOneAndTheUnlockSurvivesARestart) {
    const std::filesystem::path store = std::filesystem::path(testing::TempDir()) /
                                        ("triform_road_" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(store);
    const CommandResult r =
        run_triform({"sim", "--scene", "1", "--script", kSimData + "/road_of_one_shot.json",
                     "--store", store.string()});
    ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
    const std::vector<nlohmann::json> lines = json_lines(r.out);
    ASSERT_FALSE(lines.empty());
    const nlohmann::json& start = lines.front()["results"];
    EXPECT_EQ(start[0]["value"], 1.0);      // the instructions closed: time runs
    EXPECT_EQ(start[1]["value"], "0 / 5");  // destroyed against present
    int previous = 0;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        const int count = lines[i]["results"][1]["value"].get<int>();
        EXPECT_GE(count, previous) << "the destroyed count never goes down";
        previous = count;
    }
    const nlohmann::json& end = lines.back()["results"];
    EXPECT_EQ(end[0]["value"], 5);     // countLeftEnemies
    EXPECT_EQ(end[1]["value"], true);  // level-complete panel
    EXPECT_EQ(end[2]["value"], 0.0);   // game frozen
    EXPECT_EQ(end[3]["value"], 2);     // "Level"

    // A new process on the same store file reads the saved unlock.
    const std::filesystem::path query =
        std::filesystem::path(testing::TempDir()) /
        ("triform_road_query_" + std::to_string(::getpid()) + ".json");
    {
        std::ofstream(query)
            << R"({"actions": [{"at": 0, "do": "query", "get": [{"store_int": "Level"}]}]})";
    }
    const CommandResult again = run_triform(
        {"sim", "--scene", "demo", "--script", query.string(), "--store", store.string()});
    ASSERT_EQ(again.exit_code, 0) << again.err;
    EXPECT_EQ(json_lines(again.out).at(0)["results"][0]["value"], 2);
    std::filesystem::remove(store);
    std::filesystem::remove(query);
}

// The labelled lines of a runner script, each result found by its query rather than by place.
class LabelledQueries {
  public:
    explicit LabelledQueries(const std::vector<nlohmann::json>& lines) {
        for (const nlohmann::json& line : lines) {
            by_label_[line.value("label", "")] = line["results"];
        }
    }
    // The value of the query `kind` asking for `what` (and field `name`) on the line `label`.
    nlohmann::json get(const std::string& label, const std::string& kind,
                       const nlohmann::json& what = true, const std::string& name = "") const {
        const auto line = by_label_.find(label);
        if (line == by_label_.end()) {
            ADD_FAILURE() << "no query line labelled '" << label << "'";
            return nullptr;
        }
        for (const nlohmann::json& result : line->second) {
            if (result.contains(kind) && result[kind] == what &&
                (name.empty() || result.value("name", "") == name)) {
                return result["value"];
            }
        }
        ADD_FAILURE() << "line '" << label << "' has no " << kind << " " << what.dump();
        return nullptr;
    }

  private:
    std::map<std::string, nlohmann::json> by_label_;
};

bool has_line(const nlohmann::json& log, const std::string& text) {
    return std::find(log.begin(), log.end(), text) != log.end();
}

// Object paths of the walkthrough's queries.
const std::string kLevel = "PlayerRig/level";
const std::string kRobot = kLevel + "/TransformController/Robot";
const std::string kRobotBar = kRobot + "/RobotCanvas/HealthBarBack/HealthBar";
const std::string kFailPanel = kLevel + "/PanelsCanvas/LevelFailPanel";
const std::string kShop = "Shop(Clone)/Holder";
const std::string kShopCoins = kShop + "/Background/Coins";
const std::string kHudCoins = kLevel + "/MainCanvas/CoinCounter (1)/Coins";

// From the privacy notice to scene "1".
void expect_menu_to_level_one(const LabelledQueries& q) {
    // The menu: the privacy notice freezes the game until OK, which is stored at once.
    EXPECT_EQ(q.get("notice", "scene"), "Home");
    EXPECT_EQ(q.get("notice", "active", "MenuCanvas/PrivacyPanel"), true);
    EXPECT_EQ(q.get("notice", "time_scale"), 0.0);
    EXPECT_EQ(q.get("notice", "store_int", "PRIVACYPREFS"), 0);
    EXPECT_EQ(q.get("accepted", "active", "MenuCanvas/PrivacyPanel"), false);
    EXPECT_EQ(q.get("accepted", "time_scale"), 1.0);
    EXPECT_EQ(q.get("accepted", "store_int", "PRIVACYPREFS"), 1);
    EXPECT_EQ(q.get("accepted", "active", "MenuCanvas/LevelSelection"), false);

    // Play opens the level selection with every level but the first locked.
    const std::string levels = "MenuCanvas/LevelSelection/Levels/";
    EXPECT_EQ(q.get("levels", "active", "MenuCanvas/LevelSelection"), true);
    EXPECT_EQ(q.get("levels", "active", levels + "1/Lock"), false);
    EXPECT_EQ(q.get("levels", "active", levels + "2/Lock"), true);
    EXPECT_EQ(q.get("levels", "active", levels + "9/Lock"), true);
    EXPECT_EQ(q.get("levels", "store_int", "Level"), 0);

    // Level button "1": loading shown and an interstitial, then scene "1" 4 s later.
    EXPECT_EQ(q.get("loading", "active", "MenuCanvas/Loading"), true);
    EXPECT_EQ(q.get("loading", "ads")["full_screen"], "interstitial");
    EXPECT_EQ(q.get("still loading", "scene"), "Home");
    EXPECT_EQ(q.get("level scene", "scene"), "1");
    EXPECT_EQ(q.get("level scene", "active", kLevel), false) << "the intro runs first";
}

// The level starts; the shop pays for videos and sells the Defender.
void expect_coins_and_a_robot_from_the_shop(const LabelledQueries& q) {
    // After the intro the play area is on, frozen behind the instructions; closing them runs
    // the game and spawns the shop, closed.
    EXPECT_EQ(q.get("instructions", "active", kLevel), true);
    EXPECT_EQ(q.get("instructions", "active", kLevel + "/PanelsCanvas/InstructionsPanel"), true);
    EXPECT_EQ(q.get("instructions", "time_scale"), 0.0);
    EXPECT_EQ(q.get("instructions", "exists", "Shop(Clone)"), false);
    EXPECT_EQ(q.get("playing", "active", kLevel + "/PanelsCanvas/InstructionsPanel"), false);
    EXPECT_EQ(q.get("playing", "time_scale"), 1.0);
    EXPECT_EQ(q.get("playing", "exists", "Shop(Clone)"), true);
    EXPECT_EQ(q.get("playing", "active", kShop), false);

    // The shop freezes the game over a hidden HUD; the first run's defaults are stored.
    EXPECT_EQ(q.get("shop open", "active", kShop), true);
    EXPECT_EQ(q.get("shop open", "time_scale"), 0.0);
    EXPECT_EQ(q.get("shop open", "text", kShopCoins), "0");
    EXPECT_EQ(q.get("shop open", "active", kLevel + "/MainCanvas"), false);
    EXPECT_EQ(q.get("shop open", "store_text", "curRobot"), "Titan");
    EXPECT_EQ(q.get("shop open", "store_text", "curGun"), "Assault Rifle");
    EXPECT_EQ(q.get("video playing", "text", kShop + "/BuyPanel/Text"),
              "Would you like to watch a video for 100 coins?");
    EXPECT_EQ(q.get("video playing", "ads")["full_screen"], "rewarded_video");

    // Each finished video pays 100, saved, shown on both labels, and closes the offer so the
    // next one can be picked.
    for (int coins = 100; coins <= 1000; coins += 100) {
        SCOPED_TRACE(coins);
        const std::string label = "coins " + std::to_string(coins);
        EXPECT_EQ(q.get(label, "text", kShopCoins), std::to_string(coins));
        EXPECT_EQ(q.get(label, "text", kHudCoins), std::to_string(coins));
        EXPECT_EQ(q.get(label, "store_int", "Coins"), coins);
        EXPECT_EQ(q.get(label, "active", kShop + "/BuyPanel"), false);
        EXPECT_EQ(q.get(label, "active", kShop + "/AllButtons"), true);
        EXPECT_EQ(q.get(label, "time_scale"), 0.0);
    }

    // The Defender: offered at its price, bought with every coin, equipped and previewed.
    EXPECT_EQ(q.get("offer", "text", kShop + "/BuyPanel/Text"),
              "Would you like to buy Defender for 1000 Coins?");
    EXPECT_EQ(q.get("bought", "text", kShopCoins), "0");
    EXPECT_EQ(q.get("bought", "store_int", "Coins"), 0);
    EXPECT_EQ(q.get("bought", "store_int", "Defender"), 1);
    EXPECT_EQ(q.get("bought", "store_text", "curRobot"), "Defender");
    EXPECT_EQ(q.get("bought", "active", kRobot + "/SciFiWarriorHP"), true);
    EXPECT_EQ(q.get("bought", "active", kRobot + "/Idle"), false);
    EXPECT_EQ(q.get("bought", "active", kShop + "/BuyPanel"), false);
    EXPECT_EQ(q.get("bought", "active", kShop + "/Robots/Defender Preview"), true);
    EXPECT_EQ(q.get("shop closed", "active", kShop), false);
    EXPECT_EQ(q.get("shop closed", "time_scale"), 1.0);
    EXPECT_EQ(q.get("shop closed", "active", kLevel + "/MainCanvas"), true);
    EXPECT_EQ(q.get("shop closed", "text", kHudCoins), "0");
}

// Death under the enemies' fire, the level-fail panel and the revive video.
void expect_death_and_revival(const LabelledQueries& q) {
    // Standing where the level put it, the Robot's bar drains under the enemies' bullets.
    const double at_close = q.get("shop closed", "fill", kRobotBar).get<double>();
    const double after_2s = q.get("under fire 2 s", "fill", kRobotBar).get<double>();
    const double after_5s = q.get("under fire 5 s", "fill", kRobotBar).get<double>();
    EXPECT_LT(after_2s, at_close);
    EXPECT_LT(after_5s, after_2s);
    EXPECT_GT(after_5s, 0.0);
    EXPECT_EQ(q.get("under fire 5 s", "static", "GameOverManager", "dead"), false);

    // Death: the level-fail panel freezes the game over a hidden HUD. Nothing on the way,
    // from the menu to here, logged an error.
    EXPECT_EQ(q.get("level failed", "active", kFailPanel), true);
    EXPECT_EQ(q.get("level failed", "time_scale"), 0.0);
    EXPECT_EQ(q.get("level failed", "static", "GameOverManager", "dead"), true);
    EXPECT_LE(q.get("level failed", "fill", kRobotBar).get<double>(), 0.0);
    EXPECT_EQ(q.get("level failed", "active", kRobot + "/RobotCanvas"), false);
    EXPECT_EQ(q.get("level failed", "active", kRobot + "/joystickRobot"), false);
    const nlohmann::json log_to_death = q.get("level failed", "log");
    for (const nlohmann::json& line : log_to_death) {
        EXPECT_NE(line.get<std::string>().rfind("error: ", 0), 0u) << line;
    }
    EXPECT_TRUE(has_line(log_to_death, "info: reward video finished")) << log_to_death;

    // Revive: the video plays over the frozen panel, then the game runs with full bars.
    EXPECT_EQ(q.get("revive video", "ads")["full_screen"], "rewarded_video");
    EXPECT_EQ(q.get("revive video", "active", kFailPanel), true);
    EXPECT_EQ(q.get("revive video", "time_scale"), 0.0);
    EXPECT_EQ(q.get("revived", "active", kFailPanel), false);
    EXPECT_EQ(q.get("revived", "time_scale"), 1.0);
    EXPECT_EQ(q.get("revived", "static", "GameOverManager", "dead"), false);
    EXPECT_EQ(q.get("revived", "static", "GameOverManager", "ReviveImmunity"), true);
    for (const std::string& bar :
         {kRobotBar, kLevel + "/TransformController/robotShark/SharkCanvas/HealthBarBack/HealthBar",
          kLevel + "/TransformController/submarine/CanvasSub/HealthBarBack/HealthBar"}) {
        EXPECT_EQ(q.get("revived", "fill", bar), 1.0) << bar;
    }
    EXPECT_EQ(q.get("revived", "active", kRobot + "/RobotCanvas"), true);
    EXPECT_EQ(q.get("revived", "active", kRobot + "/joystickRobot"), true);
    EXPECT_EQ(q.get("revived", "active", kRobot + "/zoomjiystick"), false);
    EXPECT_EQ(q.get("revived", "active", kRobot + "/SciFiWarriorHP"), true);
    // The Defender fell flat in its death and stands up again in its idle: its chest's height
    // above the Robot's feet.
    auto chest_height = [&](const std::string& label) {
        const nlohmann::json chest = q.get(label, "position", kRobot + "/SciFiWarriorHP/Chest");
        const nlohmann::json feet = q.get(label, "position", kRobot);
        return chest.is_array() && feet.is_array() ? chest[1].get<double>() - feet[1].get<double>()
                                                   : -1.0;
    };
    EXPECT_LT(chest_height("level failed"), 0.6);
    EXPECT_GT(chest_height("revived"), 1.2);
    const nlohmann::json revive_log = q.get("revived", "log");
    EXPECT_TRUE(has_line(revive_log, "info: reward video finished")) << revive_log;
}

// The level won after the revive.
void expect_every_enemy_down(const LabelledQueries& q) {
    // Every enemy falls to the held fire button before the Robot falls again.
    for (int i = 1; i <= 5; ++i) {
        const std::string enemy = "EnemyRobot " + std::to_string(i);
        EXPECT_EQ(q.get(enemy, "field", enemy, "isdead"), true) << enemy;
        EXPECT_GT(q.get(enemy, "fill", kRobotBar).get<double>(), 0.0) << enemy;
        EXPECT_EQ(q.get(enemy, "static", "GameOverManager", "dead"), false) << enemy;
    }
    EXPECT_EQ(q.get("level complete", "static", "General", "countLeftEnemies"), 5);
    EXPECT_EQ(q.get("level complete", "active", kLevel + "/PanelsCanvas/LevelCompletePanel"), true);
    EXPECT_EQ(q.get("level complete", "active", kFailPanel), false);
    EXPECT_EQ(q.get("level complete", "time_scale"), 0.0);
    EXPECT_EQ(q.get("level complete", "store_int", "Level"), 2);
    EXPECT_EQ(q.get("level complete", "store_int", "Coins"), 0);
    EXPECT_EQ(q.get("level complete", "store_text", "curRobot"), "Defender");
}

// A player's path on a fresh store, from the menu's privacy notice to level 2's unlock: into
// level 1, ten coin videos in the shop, a Defender bought, death under the enemies' own fire,
// a revive video, and every enemy shot down.
TEST(TriformSim, WalkthroughFromTheMenuThroughTheShopADeathAndARevivalToLevelTwo) {
    const std::filesystem::path store = std::filesystem::path(testing::TempDir()) /
                                        ("triform_walk_" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(store);
    const CommandResult r =
        run_triform({"sim", "--script", kSimData + "/walkthrough.json", "--store", store.string()});
    std::filesystem::remove(store);
    ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
    const LabelledQueries q(json_lines(r.out));
    expect_menu_to_level_one(q);
    expect_coins_and_a_robot_from_the_shop(q);
    expect_death_and_revival(q);
    expect_every_enemy_down(q);
}

// The contacts query lists what the Robot's colliders touch: the water volume only while it
// stands in it, when the in-water flag is up too.
TEST(TriformSim, ContactsQueryFollowsTheRobotIntoAndOutOfTheWater) {
    const CommandResult r =
        run_triform({"sim", "--scene", "1", "--script", kSimData + "/water_contacts.json"});
    ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
    const std::vector<nlohmann::json> lines = json_lines(r.out);
    ASSERT_EQ(lines.size(), 2u);
    const auto contains_water = [](const nlohmann::json& contacts) {
        return std::find(contacts.begin(), contacts.end(), "Water") != contacts.end();
    };
    EXPECT_TRUE(contains_water(lines[0]["results"][0]["value"]));
    EXPECT_EQ(lines[0]["results"][1]["value"], true);
    EXPECT_FALSE(contains_water(lines[1]["results"][0]["value"]));
    EXPECT_EQ(lines[1]["results"][1]["value"], false);
}

struct BadInvocation {
    const char* what;
    std::vector<std::string> args;
    int exit_code;
    const char* message;  // expected on stderr
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const BadInvocation& c, std::ostream* os) {
    *os << c.what;
}

class TriformBadInvocation : public testing::TestWithParam<BadInvocation> {};

TEST_P(TriformBadInvocation, ExitsWithAClearError) {
    const BadInvocation& c = GetParam();
    const CommandResult r = run_triform(c.args);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.out << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << "errors go to stderr, stdout stays clean for JSON";
}

INSTANTIATE_TEST_SUITE_P(
    Commands, TriformBadInvocation,
    testing::Values(
        BadInvocation{"SimOfAnUnknownScene",
                      {"sim", "--scene", "no such scene"},
                      2,
                      "could not load scene 'no such scene'"},
        BadInvocation{"SimWithAnUnknownOption", {"sim", "--fast"}, 2, "unknown option '--fast'"},
        BadInvocation{
            "CheckWithAnUnknownOption", {"check", "--fast"}, 2, "unknown option '--fast'"},
        BadInvocation{"OptionWithoutValue", {"sim", "--scene"}, 2, "--scene needs a value"},
        BadInvocation{
            "NumberOptionWithText", {"sim", "--seconds", "soon"}, 2, "--seconds needs a number"},
        BadInvocation{"UnreadableScript",
                      {"sim", "--script", "/nonexistent/script.json"},
                      2,
                      "can't read script /nonexistent/script.json"}),
    [](const testing::TestParamInfo<BadInvocation>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace triform
