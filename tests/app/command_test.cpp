// The `triform` executable's commands, run as a child process the way a developer or a build
// script runs them: exit codes, what goes to stdout and what to stderr.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/vec3.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "walkthrough_checks.h"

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
    // Appended piece by piece: GCC 12 reports a false -Wrestrict on `"literal" + std::string&&`
    // at -O3.
    std::string command = "env -u TRIFORM_CONTENT -u TRIFORM_STORE ";
    command += quoted(TRIFORM_BINARY_DIR "/app/triform");
    for (const std::string& a : args) {
        command += ' ';
        command += quoted(a);
    }
    command += " >";
    command += quoted(out.string());
    command += " 2>";
    command += quoted(err.string());
    const int status = std::system(command.c_str());
    CommandResult result;
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = read_all(out);
    result.err = read_all(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return result;
}

const std::string kSimData = TRIFORM_TEST_DATA_DIR "/sim";

TEST(TriformCheck, PassesOnTheBuildsContent) {
    const CommandResult r = run_triform({"check"});
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("content ok"), std::string::npos) << r.out;
}

TEST(TriformCheck, TheCommittedNavigationBakesMatchTheirScenes) {
    const CommandResult r = run_triform({"check"});
    EXPECT_EQ(r.out.find(".navmesh"), std::string::npos)
        << "a scene's static geometry or the nav mesh settings changed without a new bake: run "
           "`build/app/triform bake` and commit content/scenes/*.navmesh\n"
        << r.out;
}

TEST(TriformCheck, ListsEveryErrorOfABrokenSceneWithItsFile) {
    const CommandResult r = run_triform({"check", "--content", kSimData + "/broken_content"});
    EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("broken.json: Wheel: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("degreesPerSecond"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("broken.json: Ghost: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("unknown component type 'NoSuchBehaviour'"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("horn.json: Horn: AudioSource.clip: no sound 'no_such_sound'"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("fine.json"), std::string::npos) << "the good scene has no errors";
    EXPECT_NE(r.out.find("3 error(s)"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("content ok"), std::string::npos);
}

TEST(TriformCheck, NamesEveryUnsetSettingOfTheWaterForms) {
    const CommandResult r = run_triform({"check", "--content", kSimData + "/unset_forms_content"});
    EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
    for (const char* line : {"scenes/forms.json: SharkWeapons: SharkMovement.gunpoint1: required",
                             "scenes/forms.json: SharkWeapons: SharkMovement.missels: required",
                             "scenes/forms.json: SharkWeapons: SharkMovement.lazer: required",
                             "scenes/forms.json: SubWeapons: SubmarHandler.missel: required",
                             "scenes/forms.json: SubWeapons: SubmarHandler.lazer: required"}) {
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    }
    EXPECT_EQ(r.out.find("gunpoint2"), std::string::npos) << "a set field is not reported";
    EXPECT_NE(r.out.find("5 error(s)"), std::string::npos) << r.out;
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
    EXPECT_EQ(start[1]["value"], "0 / 7");  // destroyed against present
    int previous = 0;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        const int count = lines[i]["results"][1]["value"].get<int>();
        EXPECT_GE(count, previous) << "the destroyed count never goes down";
        previous = count;
    }
    const nlohmann::json& end = lines.back()["results"];
    EXPECT_EQ(end[0]["value"], 7);     // countLeftEnemies
    EXPECT_EQ(end[1]["value"], true);  // level-complete panel
    EXPECT_EQ(end[2]["value"], 0.0);   // game frozen
    EXPECT_EQ(end[3]["value"], 2);     // "Level"
    // Completion hides every joystick the level controller found when the intro switched the
    // play area on (the whole play area was active before its created call looked).
    EXPECT_EQ(end[5]["value"], 0) << "no joystick left on screen";
    EXPECT_GE(end[6]["value"].get<int>(), 4);
    EXPECT_FALSE(end[7]["value"].empty()) << "the level controller's list of joysticks";
    // The unlock was saved by the game when the level was won, not only by the flush at exit.
    const std::vector<nlohmann::json> saves = save_lines(r.out);
    ASSERT_FALSE(saves.empty());
    EXPECT_EQ(saves.back()["ok"], true);
    EXPECT_LT(saves.back()["t"].get<double>(), lines.back()["t"].get<double>());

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

// Level 1 won in all three forms on a fresh store: into the lake as the Robot, the Shark sinks
// one enemy submarine with its twin guns, the Submarine the other with its missile and gun,
// and back on land the Robot shoots the five robots down.
TEST(TriformSim, ThreeFormsWinLevelOne) {
    const std::filesystem::path store = std::filesystem::path(testing::TempDir()) /
                                        ("triform_forms_" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(store);
    const CommandResult r =
        run_triform({"sim", "--scene", "1", "--script", kSimData + "/three_forms.json", "--store",
                     store.string()});
    std::filesystem::remove(store);
    ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
    std::map<std::string, nlohmann::json> at;
    for (const nlohmann::json& line : json_lines(r.out)) {
        at[line.value("label", "")] = line["results"];
    }
    auto value = [&](const std::string& label, std::size_t i) {
        EXPECT_TRUE(at.count(label)) << label;
        return at[label].size() > i ? at[label][i]["value"] : nlohmann::json();
    };
    EXPECT_EQ(value("start", 1), "0 / 7");
    EXPECT_EQ(value("in the lake", 0), true);
    EXPECT_EQ(value("in the lake", 1), true) << "the Shark button shows in water";
    EXPECT_EQ(value("shark", 0), 3);
    EXPECT_EQ(value("shark", 2), true) << "the Shark's weapons show in water";
    EXPECT_EQ(value("shark", 3), true) << "and its joystick";
    EXPECT_EQ(value("shark", 4), false) << "no out-of-water message";
    EXPECT_EQ(value("first submarine", 0), true) << "the twin guns sank it";
    const double before_climb = value("first submarine", 2)[1].get<double>();
    EXPECT_GT(value("climbed", 0)[1].get<double>(), before_climb + 1.0) << "the Shark climbed";
    EXPECT_EQ(value("submarine", 0), 2);
    EXPECT_EQ(value("submarine", 2), true);
    EXPECT_EQ(value("second submarine", 0), true);
    EXPECT_EQ(value("second submarine", 2), false) << "the missile cools down";
    EXPECT_EQ(value("robot again", 0), 1);
    EXPECT_EQ(value("robot again", 2), 2) << "both submarines counted";
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(value("EnemyRobot " + std::to_string(i), 0), true) << i;
    }
    EXPECT_EQ(value("end", 0), 7);
    EXPECT_EQ(value("end", 1), true);  // level-complete panel
    EXPECT_EQ(value("end", 2), 0.0);   // game frozen
    EXPECT_EQ(value("end", 3), 2);     // "Level"
}

// Without --log the log stays quiet, yet what happens to the player's progress is shown.
TEST(TriformSim, StoreProblemsReachStderrWithoutLog) {
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) /
                                         ("triform_damaged_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path store = folder / "progress.db";
    std::ofstream(store) << "this is not a database";
    const CommandResult r =
        run_triform({"sim", "--scene", "demo", "--seconds", "0.1", "--store", store.string()});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.err.find("triform sim: progress store " + store.string() + ": the file is damaged"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("damaged file moved aside"), std::string::npos) << r.err;
    std::filesystem::remove_all(folder);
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
    expect_walkthrough(json_lines(r.out));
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
        BadInvocation{"PlayOfAnUnknownSceneListsTheBuildsScenesBeforeAnyWindow",
                      {"--scene", "level1"},
                      2,
                      "could not load scene 'level1': it is not in the build, whose scenes are "},
        BadInvocation{
            "SimOfAnUnknownSceneListsTheBuildsScenes", {"sim", "--scene", "level1"}, 2, "'Home', "},
        BadInvocation{"SafeAreaThatIsNotFourInsets",
                      {"sim", "--safe-area", "96,96"},
                      2,
                      "--safe-area needs 'phone' or LEFT,RIGHT,BOTTOM,TOP pixels"},
        BadInvocation{"SimWithAnUnknownOption", {"sim", "--fast"}, 2, "unknown option '--fast'"},
        BadInvocation{
            "CheckWithAnUnknownOption", {"check", "--fast"}, 2, "unknown option '--fast'"},
        BadInvocation{"OptionWithoutValue", {"sim", "--scene"}, 2, "--scene needs a value"},
        BadInvocation{
            "NumberOptionWithText", {"sim", "--seconds", "soon"}, 2, "--seconds needs a number"},
        BadInvocation{"DrawingFewerThanEveryFrame",
                      {"sim", "--draw-every", "0.5"},
                      2,
                      "--draw-every needs a whole number of frames from 1"},
        BadInvocation{"UnreadableScript",
                      {"sim", "--script", "/nonexistent/script.json"},
                      2,
                      "can't read script /nonexistent/script.json"},
        BadInvocation{"ScriptWithANumberBeyondADouble",
                      {"sim", "--script", TRIFORM_TEST_DATA_DIR "/sim/hostile/huge_number.json"},
                      2,
                      "huge_number.json: broken JSON: number overflow parsing '1e400'"}),
    [](const testing::TestParamInfo<BadInvocation>& info) { return std::string(info.param.what); });

// --help on the game and on every command prints the usage on stdout and succeeds.
TEST(TriformHelp, EveryCommandPrintsItsUsageAndExitsZero) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--help"},
                                               {"sim", "--help"},
                                               {"bot", "--help"},
                                               {"check", "--help"},
                                               {"bake", "-h"},
                                               {"--scene", "1", "--help"}}) {
        const CommandResult r = run_triform(args);
        EXPECT_EQ(r.exit_code, 0) << testing::PrintToString(args) << r.err;
        EXPECT_NE(r.out.find("usage:"), std::string::npos) << testing::PrintToString(args);
        EXPECT_NE(r.out.find("triform sim"), std::string::npos) << testing::PrintToString(args);
        EXPECT_EQ(r.err, "") << testing::PrintToString(args);
    }
}

// Two runs of the same script step the same game: every hash --hash-every prints is equal.
TEST(TriformSim, TwoRunsOfTheWalkthroughAndOfTheAiYardGiveTheSameHashes) {
    for (const std::vector<std::string>& run :
         {std::vector<std::string>{"--script", kSimData + "/walkthrough.json"},
          std::vector<std::string>{"--scene", "AI Test", "--script",
                                   kSimData + "/ai_test_walk.json"}}) {
        std::vector<std::string> args = {"sim", "--hash-every", "30"};
        args.insert(args.end(), run.begin(), run.end());
        const CommandResult first = run_triform(args);
        const CommandResult second = run_triform(args);
        ASSERT_EQ(first.exit_code, 0) << first.err;
        ASSERT_EQ(second.exit_code, 0) << second.err;
        const std::vector<nlohmann::json> a = hash_lines(first.out);
        const std::vector<nlohmann::json> b = hash_lines(second.out);
        ASSERT_GT(a.size(), 10u) << run.back();
        EXPECT_EQ(a, b) << run.back();
        EXPECT_EQ(a[0]["frame"], 30);
        EXPECT_NE(a[0]["hash"], a[1]["hash"]) << "the state moves on";
    }
}

// Script files the command reads, alone or with --seconds and --dt laid over them: each bad one
// stops with exit code 2 and one JSON error line, never an abort.
struct BadScriptFile {
    const char* what;
    const char* text;  // the script file's content
    std::vector<std::string> extra_args;
    const char* message;  // expected in the output
};

void PrintTo(const BadScriptFile& c, std::ostream* os) {
    *os << c.what;
}

class TriformSimBadScript : public testing::TestWithParam<BadScriptFile> {};

TEST_P(TriformSimBadScript, ExitsWithCodeTwoAndAClearError) {
    const BadScriptFile& c = GetParam();
    const std::filesystem::path file =
        std::filesystem::path(testing::TempDir()) /
        ("triform_bad_script_" + std::to_string(::getpid()) + "_" + c.what + ".json");
    std::ofstream(file) << c.text;
    std::vector<std::string> args = {"sim", "--scene", "demo", "--script", file.string()};
    args.insert(args.end(), c.extra_args.begin(), c.extra_args.end());
    const CommandResult r = run_triform(args);
    std::filesystem::remove(file);
    EXPECT_EQ(r.exit_code, 2) << r.out << r.err;
    EXPECT_NE((r.out + r.err).find(c.message), std::string::npos) << r.out << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, TriformSimBadScript,
    testing::Values(
        BadScriptFile{
            "ArrayWithSeconds", "[1, 2]", {"--seconds", "1"}, "a script is a JSON object"},
        BadScriptFile{"NumberWithDt", "5", {"--dt", "0.02"}, "a script is a JSON object"},
        BadScriptFile{"TextWithSeconds", "\"go\"", {"--seconds", "1"}, "a script is a JSON object"},
        BadScriptFile{"NumberTooLargeForADouble", R"({"until": 1e400})", {}, "broken JSON"},
        BadScriptFile{"TinyDtOption",
                      "{}",
                      {"--dt", "1e-9", "--seconds", "1"},
                      "dt: expected a positive number of seconds from 0.001 to 0.333333"},
        // What a recording's scene started from: each bad value named, before the scene loads.
        BadScriptFile{"RecordingStartStoreValueBeyond32Bits",
                      R"({"start": {"store": {"Coins": 99999999999}}})",
                      {},
                      "start.store.Coins: expected text or a whole number that fits 32 bits"},
        BadScriptFile{"RecordingStartUnknownClassWideField",
                      R"({"start": {"class_wide": {"General.nosuch": 1}}})",
                      {},
                      "start.class_wide.General.nosuch: no such class-wide field"},
        BadScriptFile{"RecordingStartClockNegative",
                      R"({"start": {"clock": {"time": -1}}})",
                      {},
                      "start.clock.time: expected seconds from 0 to 86400"},
        BadScriptFile{"RecordingStartScreenTooLarge",
                      R"({"start": {"screen": [100000, 720]}})",
                      {},
                      "start.screen: expected [width, height] from 1 to 16384 pixels"},
        BadScriptFile{"HugeSecondsOption",
                      "{}",
                      {"--seconds", "1e300"},
                      "until: expected seconds from 0 to 86400"},
        BadScriptFile{"MouseButtonAsText",
                      R"({"actions": [{"at": 0, "do": "mouse", "button": "left", "down": true}]})",
                      {},
                      "action 'mouse' at 0 s: button: expected a whole number from 0 to 2"}),
    [](const testing::TestParamInfo<BadScriptFile>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace triform

namespace triform {
namespace {

// Where the Robot stood at each labelled query of a run.
std::vector<glm::vec3> robot_positions(const std::vector<nlohmann::json>& lines) {
    std::vector<glm::vec3> out;
    for (const nlohmann::json& line : lines) {
        const nlohmann::json& p = line["results"][0]["value"];
        out.emplace_back(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
    }
    return out;
}

// A player walks into the AI yard with the on-screen stick alone: the patrolling enemy notices
// the Robot and gives chase, and the yard's fences keep the Robot on the ground.
TEST(TriformSim, TheStickWalksTheRobotIntoTheAiYardWhereThePatrollerGivesChase) {
    const CommandResult r =
        run_triform({"sim", "--scene", "AI Test", "--script", kSimData + "/ai_test_walk.json"});
    ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
    const std::vector<nlohmann::json> lines = json_lines(r.out);
    ASSERT_EQ(lines.size(), 7u) << r.out;
    EXPECT_EQ(lines.front()["results"][2]["value"], false) << "patrolling before the Robot comes";
    bool chased = false;
    for (const nlohmann::json& line : lines) {
        chased = chased || line["results"][2]["value"] == true;
    }
    EXPECT_TRUE(chased) << r.out;
    // What set it off, read from the sensors themselves: neither had noticed the Robot before
    // it came; one of them had by the time the patroller gave chase.
    auto triggered = [](const nlohmann::json& line, const char* sensor) {
        for (const nlohmann::json& result : line["results"]) {
            if (result.value("field", "") == sensor && result.value("name", "") == "IsTriggered") {
                return result["value"].get<bool>();
            }
        }
        ADD_FAILURE() << "no IsTriggered query of " << sensor << " in " << line.dump();
        return false;
    };
    EXPECT_FALSE(triggered(lines.front(), "Patroller/Proximity"));
    EXPECT_FALSE(triggered(lines.front(), "Patroller/Vision"));
    bool noticed = false;
    for (const nlohmann::json& line : lines) {
        noticed = noticed || triggered(line, "Patroller/Proximity") ||
                  triggered(line, "Patroller/Vision");
    }
    EXPECT_TRUE(noticed) << r.out;
    const std::vector<glm::vec3> robot = robot_positions(lines);
    EXPECT_GT(robot[2].z - robot[0].z, 10.0f) << "the stick walked the Robot into the yard";
    for (const glm::vec3& p : robot) {
        EXPECT_GT(p.y, -0.5f) << r.out;
        EXPECT_LT(std::max(std::abs(p.x), std::abs(p.z)), 40.0f) << r.out;
    }
    EXPECT_EQ(lines.back()["results"][3]["value"].dump().find("error"), std::string::npos)
        << lines.back().dump();
}

// Holding the stick towards the edge of level 1 for 50 s: the boundary stops the Robot on the
// ground instead of letting it walk off the world and fall for ever.
TEST(TriformSim, LevelOneBoundaryKeepsTheRobotOnTheGround) {
    const CommandResult r =
        run_triform({"sim", "--scene", "1", "--script", kSimData + "/level_one_edge.json"});
    ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
    const std::vector<glm::vec3> robot = robot_positions(json_lines(r.out));
    ASSERT_EQ(robot.size(), 12u) << r.out;
    float farthest = 0.0f;
    for (const glm::vec3& p : robot) {
        EXPECT_GT(p.y, -0.5f) << r.out;
        farthest = std::max({farthest, std::abs(p.x), std::abs(p.z)});
    }
    EXPECT_GT(farthest, 100.0f) << "the walk reached the edge";
    EXPECT_LT(farthest, 120.0f);
}

// Field values of one query line, in the order asked.
nlohmann::json value_of(const nlohmann::json& line, std::size_t index) {
    return line["results"][index]["value"];
}

// Level 1's traffic: a van drives its street loop, and a missile from the Robot blows it up
// and takes it off the street 2 s later; the Robot stands unharmed.
TEST(TriformSim, AVanInLevelOneDrivesItsLoopAndAMissileDestroysIt) {
    const CommandResult r =
        run_triform({"sim", "--scene", "1", "--script", kSimData + "/level_one_traffic.json"});
    ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
    const std::vector<nlohmann::json> lines = json_lines(r.out);
    ASSERT_EQ(lines.size(), 5u) << r.out;
    // start, driving, looped: the waypoint it heads for moves on round the loop.
    std::vector<int> nodes;
    for (std::size_t i = 0; i < 3; ++i) {
        nodes.push_back(value_of(lines[i], 0).get<int>());
    }
    EXPECT_NE(nodes[0], nodes[1]) << r.out;
    EXPECT_NE(value_of(lines[1], 1), value_of(lines[2], 1)) << "it moves";
    EXPECT_EQ(value_of(lines[3], 0), true) << "the explosion shows: " << lines[3].dump();
    EXPECT_EQ(value_of(lines[3], 1), true) << "the van is still there";
    EXPECT_EQ(value_of(lines[4], 0), false);
    EXPECT_EQ(value_of(lines[4], 1), false) << "the van is gone 2 s later";
    EXPECT_EQ(value_of(lines[4], 2), true);
}

// The showcase plays on its own: the sea battle, then the land battle, and the menu 20 s in.
TEST(TriformSim, TheShowcaseRunsAloneAndEndsInTheMenu) {
    const CommandResult r = run_triform(
        {"sim", "--scene", "Showcase", "--script", kSimData + "/showcase_to_home.json"});
    ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
    const std::vector<nlohmann::json> lines = json_lines(r.out);
    ASSERT_EQ(lines.size(), 4u) << r.out;
    EXPECT_EQ(value_of(lines[0], 1), false);
    EXPECT_EQ(value_of(lines[1], 1), true);
    EXPECT_EQ(value_of(lines[2], 0), "Showcase");
    EXPECT_EQ(value_of(lines[3], 0), "Home");
}

// Two fingers on level 1: opening them narrows the Robot camera's field of view, closing them
// widens it again, and lifting them leaves it where the pinch put it.
TEST(TriformSim, APinchOfTwoTouchesZoomsTheLevelCamera) {
    const CommandResult r =
        run_triform({"sim", "--scene", "1", "--script", kSimData + "/level_one_pinch.json"});
    ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
    const std::vector<nlohmann::json> lines = json_lines(r.out);
    ASSERT_EQ(lines.size(), 4u) << r.out;
    const float before = value_of(lines[0], 0).get<float>();
    const float opened = value_of(lines[1], 0).get<float>();
    const float closed = value_of(lines[2], 0).get<float>();
    EXPECT_LT(opened, before - 10.0f) << r.out;
    EXPECT_GT(closed, opened + 5.0f) << r.out;
    EXPECT_EQ(value_of(lines[3], 0).get<float>(), closed);
}

}  // namespace
}  // namespace triform
