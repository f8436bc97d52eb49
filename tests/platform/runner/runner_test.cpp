// The headless runner driven through the game's real set-up: a small content folder with the
// demo Spinner and a probe behaviour, scripts in, JSON lines out.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "platform/core/log.h"
#include "platform/runner/sim_runner.h"
#include "tests/platform/runner/sim_probe.h"

namespace triform {
namespace {

using nlohmann::json;
using testing_support::SimProbe;

// Outcome of one run: the exit code and the printed lines, parsed and kept in print order, so a
// test can index them by the order of its queries.
struct RunResult {
    // Starts at -1, a value no test expects, so a result that run never filled cannot pass for the
    // 0 of a good run or the 2 of a rejected one.
    int exit_code = -1;
    std::vector<json> lines;
};

// googletest builds a new fixture for each test, so every test starts from its own GameApp with
// "arena" loaded. The runner works on that app's engine, input and store, which lets a test
// inspect app_ after the run as well as read the printed lines. Static state such as
// SimProbe::highScore and the recorded log outlives the fixture and is reset by hand in SetUp.
class SimRunnerTest : public testing::Test {
  protected:
    void SetUp() override {
        log::set_console_enabled(false);
        // Registration comes before init and the scene load, because "arena" holds a SimProbe at
        // "level/Probe" and the component has to be known under that name by the time the scene is
        // built.
        register_type<SimProbe>("SimProbe");
        GameOptions options;
        // Two adjacent string literals joined by the compiler, so TRIFORM_TEST_DATA_DIR has to be
        // defined as a string literal and not as a variable.
        options.content_dir = TRIFORM_TEST_DATA_DIR "/sim/content";
        // The store test expects a key it did not write to read as 0, so values left by an earlier
        // run must not show up here.
        options.fresh_store = true;
        app_ = std::make_unique<GameApp>(options);
        std::vector<std::string> errors;
        // A fatal failure in SetUp makes googletest skip the test body, so the tests may use the
        // engine and the scene without checking them again. The collected errors are printed to
        // show why the content did not load.
        ASSERT_TRUE(app_->init(errors)) << testing::PrintToString(errors);
        ASSERT_TRUE(app_->engine().load_scene_now("arena"));
        // A static field keeps its value from one test to the next in the same process. The store
        // actions test leaves it at 43, while the first query test expects 0.
        SimProbe::highScore = 0;
        // Drops what loading has logged so far. The log test expects exactly the two lines of its
        // Shout call, and set-up lines would otherwise come out with them.
        log::drain_recorded();
    }

    // Runs a script to its end and splits the output into one JSON value per line. The runner is
    // new on each call but the app is not, so a second call in the same test goes on from the
    // state the first one left.
    RunResult run(const std::string& script) {
        std::ostringstream out;
        SimRunner runner(app_->engine(), app_->input(), app_->store(), out);
        RunResult result;
        // The text is parsed here, outside the runner. Malformed JSON in a test therefore throws
        // and fails that test instead of giving exit code 2, which means that even the scripts
        // meant to be rejected have to be well-formed JSON.
        result.exit_code = runner.run(json::parse(script));
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) {
            // Every output line has to be a complete JSON document. A blank line or stray text
            // makes parse throw, so the tests also check the one-value-per-line format without
            // saying so.
            result.lines.push_back(json::parse(line));
        }
        return result;
    }

    // Looks the component up afresh in the current scene, so the result is valid only while that
    // scene stays loaded. It needs "arena": the "stage" scene has its probe under "Stage/Probe",
    // and this path would not lead to it.
    SimProbe& probe() {
        return *app_->engine().scene()->find_path("level/Probe")->get_component<SimProbe>();
    }

    // Created in SetUp rather than in a constructor, so that a failed init can be reported with
    // ASSERT_TRUE, which needs a function returning void.
    std::unique_ptr<GameApp> app_;
};

// The value of the i-th result of a query line.
const json& value(const json& line, std::size_t i) {
    // Results stand in the order of the "get" list, so i is the position of the question in the
    // script. The at calls throw on a missing key or index, which fails the test with a clear
    // cause. The reference points into the line, so the line has to outlive it.
    return line.at("results").at(i).at("value");
}

// One finger's phases from the probe's per-frame history, runs of Stationary shown once.
std::vector<std::string> phases_of(const json& history, const std::string& finger) {
    std::vector<std::string> phases;
    for (const json& entry : history) {
        const std::string text = entry.get<std::string>();
        // Searching backwards from position 0 can match only at the very start, so this is a
        // starts-with test. The colon belongs to the match: finger "1" must not pick up the
        // entries of a finger "10".
        if (text.rfind(finger + ":", 0) != 0) {
            continue;
        }
        // Skips the finger and its colon: for "0:Began" with finger "0" the cut is at 1 + 1 = 2,
        // which leaves "Began".
        const std::string phase = text.substr(finger.size() + 1);
        // Only Stationary is folded, as its count depends on how many frames lie between two
        // actions. Began, Stationary, Stationary, Moved becomes Began, Stationary, Moved. A
        // repeated Began or Ended stays in the list, so a phase reported twice fails the
        // comparison.
        if (phase == "Stationary" && !phases.empty() && phases.back() == "Stationary") {
            continue;
        }
        phases.push_back(phase);
    }
    return phases;
}

// ---- queries -------------------------------------------------------------------------------

TEST_F(SimRunnerTest, QueriesPrintTheAskedStateAtTheAskedTime) {
    // Two queries on either side of 0.5 s of running. The first is due at 0 and shows the scene as
    // loaded, before any frame; the second shows what the frames in between changed.
    const RunResult r = run(R"({"actions": [
        {"at": 0, "do": "query", "label": "start", "get": [
            {"active": "level/Hidden"}, {"active_self": "level/Hidden/Inner"},
            {"active": "level/Hidden/Inner"}, {"active": "level/Spinner"},
            {"exists": "level/Nope"}, {"position": "level/Spinner"},
            {"field": "level/Probe", "component": "SimProbe", "name": "score"},
            {"field": "level/Probe", "component": "SimProbe", "name": "label"},
            {"static": "SimProbe", "name": "highScore"},
            {"scene": true}, {"time": true}]},
        {"at": 0.5, "do": "query", "get": [{"rotation": "level/Spinner"}, {"time": true}]}
    ]})");
    ASSERT_EQ(r.exit_code, 0);
    // ASSERT rather than EXPECT, because the lines are indexed below: a wrong count has to end the
    // test before r.lines[1] reads past the end.
    ASSERT_EQ(r.lines.size(), 2u);

    const json& start = r.lines[0];
    EXPECT_EQ(start["label"], "start");
    EXPECT_EQ(start["t"], 0.0);
    EXPECT_EQ(start["frame"], 0);
    EXPECT_EQ(value(start, 0), false);
    EXPECT_EQ(value(start, 1), true);  // active itself, but under an inactive parent
    EXPECT_EQ(value(start, 2), false);
    EXPECT_EQ(value(start, 3), true);
    EXPECT_EQ(value(start, 4), false);
    // The position that the scene gives the Spinner. The last test in this file relies on the same
    // numbers to show that a rejected action did not move it.
    EXPECT_EQ(value(start, 5), json({1.0, 2.0, 3.0}));
    // 5 is the probe's score as loaded. Later tests check for it to prove that a script changed
    // nothing, so a new value in the content has to be followed there as well.
    EXPECT_EQ(value(start, 6), 5);
    EXPECT_EQ(value(start, 7), "start");
    EXPECT_EQ(value(start, 8), 0);
    EXPECT_EQ(value(start, 9), "arena");
    EXPECT_EQ(value(start, 10), 0.0);
    // Each result echoes what was asked, so a line reads on its own.
    EXPECT_EQ(start["results"][6]["name"], "score");

    const json& half = r.lines[1];
    EXPECT_DOUBLE_EQ(half["t"].get<double>(), 0.5);
    // The script sets no "dt", and the default step is 1/60 s: 0.5 s takes 30 frames.
    EXPECT_EQ(half["frame"], 30);
    // Index 1 is the y angle: 90 * 0.5 = 45. The tolerance allows for the rounding of 30 float
    // steps.
    EXPECT_NEAR(value(half, 0)[1].get<double>(), 45.0, 1e-3);  // 90 degrees per second
    EXPECT_NEAR(value(half, 1).get<double>(), 0.5, 1e-4);
}

TEST_F(SimRunnerTest, LogQueryReturnsTheLinesSinceTheLastQueryAndDrainsThem) {
    // Shout runs at 0.1 s and logs twice. The query at 0.2 s takes both lines out of the log, so
    // the one at 0.3 s has nothing left to report.
    const RunResult r = run(R"({"actions": [
        {"at": 0.1, "do": "call", "path": "level/Probe", "component": "SimProbe", "op": "Shout"},
        {"at": 0.2, "do": "query", "get": [{"log": true}]},
        {"at": 0.3, "do": "query", "get": [{"log": true}]}
    ]})");
    ASSERT_EQ(r.exit_code, 0);
    ASSERT_EQ(r.lines.size(), 2u);
    // Entries come oldest first, with the level in front of the text. A braced list of two plain
    // strings makes a JSON array here; nlohmann builds an object only if every element is itself a
    // pair starting with a string.
    EXPECT_EQ(value(r.lines[0], 0), json({"info: probe 5 says start", "error: probe is unhappy"}));
    EXPECT_EQ(value(r.lines[1], 0), json::array());
}

// What a player sees, read directly: enabled flags, clips and states with their normalised
// time, counts by tag and name, read-only properties, the sounds played and explicit saves.
TEST_F(SimRunnerTest, QueriesReadFlagsAnimationCountsPropertiesSoundsAndSaves) {
    // Replaces the "arena" scene loaded by SetUp, so the paths in this script start with "Stage/"
    // and the probe() helper does not apply.
    ASSERT_TRUE(app_->engine().load_scene_now("stage"));
    // Actions due at the same time run in the order of the list. All four at 0.5 s are done 0.25 s
    // before the second query, which gives the Door's new state time to advance, and save_store
    // stands ahead of that query, so its line is printed first.
    const RunResult r = run(R"({"actions": [
        {"at": 0, "do": "query", "label": "start", "get": [
            {"enabled": "Stage/Probe", "component": "SimProbe"},
            {"enabled": "Stage/Horn", "component": "AudioSource"},
            {"count": {"tag": "playerbullet"}},
            {"count": {"tag": "playerbullet", "all": true}},
            {"count": {"name": "Bullet"}},
            {"count": {"name": "Nothing"}},
            {"field": "Stage/Horn", "component": "AudioSource", "name": "isPlaying"},
            {"sounds": true}]},
        {"at": 0.5, "do": "call", "path": "Stage/Horn", "component": "AudioSource", "op": "Play"},
        {"at": 0.5, "do": "call", "path": "Stage/Horn", "component": "AudioSource",
         "op": "PlayOneShot", "arg": "coin"},
        {"at": 0.5, "do": "call", "path": "Stage/Door", "component": "Animator", "op": "Play",
         "arg": "Open"},
        {"at": 0.5, "do": "place", "path": "Stage/Bullet 3", "active": true},
        {"at": 0.75, "do": "save_store"},
        {"at": 0.75, "do": "query", "label": "later", "get": [
            {"clip": "Stage/Flag"}, {"state": "Stage/Door"},
            {"field": "Stage/Door", "component": "Animator", "name": "currentState"},
            {"count": {"tag": "playerbullet"}},
            {"sounds": true}, {"sounds": true}]}
    ]})");
    // A run that stops on an error prints the error as its last line, so that line is the one
    // worth showing when the exit code is wrong.
    ASSERT_EQ(r.exit_code, 0) << r.lines.back();
    // Three lines from two queries: save_store prints a line of its own between them.
    ASSERT_EQ(r.lines.size(), 3u);
    const json& start = r.lines[0];
    EXPECT_EQ(value(start, 0), false);
    EXPECT_EQ(value(start, 1), true);
    // Three objects carry the tag and one of them is inactive. Placing "Stage/Bullet 3" as active
    // at 0.5 s raises this same count to 3 in the later query.
    EXPECT_EQ(value(start, 2), 2) << "active only";
    EXPECT_EQ(value(start, 3), 3);
    EXPECT_EQ(value(start, 4), 2);
    EXPECT_EQ(value(start, 5), 0);
    EXPECT_EQ(value(start, 6), false);
    EXPECT_EQ(value(start, 7), json::array());

    const json& saved = r.lines[1];
    EXPECT_EQ(saved["saved"], true);
    EXPECT_EQ(saved["ok"], true);
    EXPECT_DOUBLE_EQ(saved["t"].get<double>(), 0.75);

    const json& later = r.lines[2];
    // The Flag's clip has been playing since the scene began, so its time covers the full 0.75 s.
    // The Door entered "Open" at 0.5 s, so its state has run for 0.25 s.
    EXPECT_EQ(value(later, 0)["playing"], "wave");
    EXPECT_NEAR(value(later, 0)["normalized_time"].get<double>(), 0.375, 1e-3);  // 0.75 of 2 s
    EXPECT_EQ(value(later, 1)["state"], "Open");
    EXPECT_NEAR(value(later, 1)["normalized_time"].get<double>(), 0.5, 1e-3);  // 0.25 of 0.5 s
    EXPECT_EQ(value(later, 2), "Open");
    EXPECT_EQ(value(later, 3), 3);
    // Both plays are reported in the order they were made. Play takes no argument and sounds the
    // source's own clip, "click"; PlayOneShot names "coin" and is marked as a one-shot.
    EXPECT_EQ(value(later, 4), json::parse(R"([
        {"source": "Stage/Horn", "clip": "click", "one_shot": false},
        {"source": "Stage/Horn", "clip": "coin", "one_shot": true}])"));
    // The two "sounds" entries stand in the same query. Its entries are worked out in order, and
    // the first has already taken the list.
    EXPECT_EQ(value(later, 5), json::array()) << "each play is reported once";
}

TEST_F(SimRunnerTest, AReadOnlyPropertyCannotBeSet) {
    ASSERT_TRUE(app_->engine().load_scene_now("stage"));
    const RunResult r = run(R"({"actions": [
        {"at": 0, "do": "set", "path": "Stage/Horn", "component": "AudioSource", "field": "isPlaying", "value": true}
    ]})");
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.lines.at(0)["error"].get<std::string>().find("AudioSource.isPlaying: is read-only"),
              std::string::npos)
        << r.lines[0];
}

// A recording's frame times, as runs of equal times: the runner steps exactly those frames,
// and by default the run ends where they end.
TEST_F(SimRunnerTest, FrameTimeRunsStepExactlyTheFramesGiven) {
    // Each run is [frames, seconds per frame]: 10 * 0.01 = 0.1 s, then 5 * 0.05 = 0.25 s more,
    // 0.35 s in all. The queries sit exactly at the end of each run, so they should see frames 10
    // and 15.
    const RunResult r = run(R"({"frame_times": [[10, 0.01], [5, 0.05]], "actions": [
        {"at": 0.1, "do": "query", "get": [{"time": true}]},
        {"at": 0.35, "do": "query", "get": [{"time": true}]}]})");
    ASSERT_EQ(r.exit_code, 0) << r.lines.back();
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(r.lines[0]["frame"], 10);
    EXPECT_NEAR(value(r.lines[0], 0).get<double>(), 0.1, 1e-6);
    EXPECT_EQ(r.lines[1]["frame"], 15);
    EXPECT_NEAR(value(r.lines[1], 0).get<double>(), 0.35, 1e-6);
    // Asks the engine itself and not the printed line: a further frame stepped after the last
    // query would show only here.
    EXPECT_EQ(app_->engine().time().frame, 15);
}

TEST_F(SimRunnerTest, TheStateHashFollowsTheStateAndNothingElse) {
    // Five hashes in turn: as loaded, with score 6, with score back at 5, with highScore 9, and
    // after 0.1 s of frames. The first four are all taken at 0 s with no frame between them, so a
    // difference can come only from the set actions.
    const RunResult r = run(R"({"actions": [
        {"at": 0, "do": "query", "get": [{"hash": true}]},
        {"at": 0, "do": "set", "path": "level/Probe", "component": "SimProbe", "field": "score", "value": 6},
        {"at": 0, "do": "query", "get": [{"hash": true}]},
        {"at": 0, "do": "set", "path": "level/Probe", "component": "SimProbe", "field": "score", "value": 5},
        {"at": 0, "do": "query", "get": [{"hash": true}]},
        {"at": 0, "do": "set_static", "component": "SimProbe", "field": "highScore", "value": 9},
        {"at": 0, "do": "query", "get": [{"hash": true}]},
        {"at": 0.1, "do": "query", "get": [{"hash": true}]}]})");
    ASSERT_EQ(r.exit_code, 0) << r.lines.back();
    ASSERT_EQ(r.lines.size(), 5u);
    const json start = value(r.lines[0], 0);
    EXPECT_EQ(start.get<std::string>().size(), 16u);
    EXPECT_NE(value(r.lines[1], 0), start) << "a field changed";
    // Equality here shows that the hash depends on the present values and not on how they came
    // about: score went 5, 6, 5 in between.
    EXPECT_EQ(value(r.lines[2], 0), start) << "the same state again";
    EXPECT_NE(value(r.lines[3], 0), start) << "a class-wide field changed";
    // Compared with the hash just before it and not with start. highScore is still 9, so this hash
    // would differ from start even if the frames had changed nothing.
    EXPECT_NE(value(r.lines[4], 0), value(r.lines[3], 0)) << "frames ran";
}

// ---- actions -------------------------------------------------------------------------------

TEST_F(SimRunnerTest, SetPlaceCallAndStoreActionsTakeEffectBeforeTheFrame) {
    // Every action is due at 0.1 s, the query included, so they run in list order and the query
    // sees all of them with no frame in between. Moving the query up the list would change what it
    // reads.
    const RunResult r = run(R"({"actions": [
        {"at": 0.1, "do": "set", "path": "level/Probe", "component": "SimProbe", "field": "score", "value": 42},
        {"at": 0.1, "do": "set", "path": "level/Probe", "component": "SimProbe", "field": "aim", "value": [1, 2, 3]},
        {"at": 0.1, "do": "set", "path": "level/Probe", "component": "SimProbe", "field": "target", "value": "level/Spinner"},
        {"at": 0.1, "do": "set_static", "component": "SimProbe", "field": "highScore", "value": 7},
        {"at": 0.1, "do": "call", "path": "level/Probe", "component": "SimProbe", "op": "AddScore"},
        {"at": 0.1, "do": "call", "path": "level/Probe", "component": "SimProbe", "op": "AddPoints", "arg": 10},
        {"at": 0.1, "do": "call", "path": "level/Probe", "component": "SimProbe", "op": "Rename", "arg": "renamed"},
        {"at": 0.1, "do": "place", "path": "level/Spinner", "position": [4, 5, 6], "rotation": [0, 30, 0]},
        {"at": 0.1, "do": "place", "path": "level/Hidden", "active": true},
        {"at": 0.1, "do": "store", "key": "coins", "int": 12},
        {"at": 0.1, "do": "store", "key": "name", "text": "bob"},
        {"at": 0.1, "do": "query", "get": [
            {"field": "level/Probe", "component": "SimProbe", "name": "score"},
            {"field": "level/Probe", "component": "SimProbe", "name": "aim"},
            {"field": "level/Probe", "component": "SimProbe", "name": "target"},
            {"field": "level/Probe", "component": "SimProbe", "name": "label"},
            {"static": "SimProbe", "name": "highScore"},
            {"position": "level/Spinner"}, {"rotation": "level/Spinner"},
            {"active": "level/Hidden/Inner"},
            {"store_int": "coins"}, {"store_text": "name"}, {"store_int": "never_set"}]}
    ]})");
    ASSERT_EQ(r.exit_code, 0) << r.lines.back();
    ASSERT_EQ(r.lines.size(), 1u);
    const json& line = r.lines[0];
    EXPECT_EQ(value(line, 0), 53);  // 42, +1, +10
    EXPECT_EQ(value(line, 1), json({1.0, 2.0, 3.0}));
    // A field that refers to an object is written as a path and read back as a path.
    EXPECT_EQ(value(line, 2), "level/Spinner");
    EXPECT_EQ(value(line, 3), "renamed");
    // The script sets 7, then AddScore takes score from 42 to 43 and raises the best with it.
    // AddPoints brings score to 53 but leaves the best alone, so 43 is right here and 53 is not.
    EXPECT_EQ(value(line, 4), 43);  // AddScore raised the class-wide best
    EXPECT_EQ(value(line, 5), json({4.0, 5.0, 6.0}));
    EXPECT_NEAR(value(line, 6)[1].get<double>(), 30.0, 1e-3);
    // Inner was active itself from the start, as the first query test shows. Activating its parent
    // is enough to make it active in the scene.
    EXPECT_EQ(value(line, 7), true);
    EXPECT_EQ(value(line, 8), 12);
    EXPECT_EQ(value(line, 9), "bob");
    // A key that was not written reads as 0 and is not an error.
    EXPECT_EQ(value(line, 10), 0);
    // The store action writes the game's own store, not a copy.
    EXPECT_EQ(app_->store().get_int("coins"), 12);
    EXPECT_EQ(app_->store().get_string("name"), "bob");
}

// ---- input ---------------------------------------------------------------------------------

TEST_F(SimRunnerTest, TouchesReachInputWithTheirPhaseSequence) {
    // ReadTouches copies the current touches into a field that the query can then read, so it has
    // to come just before the query. At 0.15 s some frames have passed since both fingers began at
    // 0.1 s, so they are Stationary by then.
    const RunResult r = run(R"({"actions": [
        {"at": 0.1, "do": "touch", "finger": 0, "phase": "began", "x": 10, "y": 20},
        {"at": 0.1, "do": "touch", "finger": 1, "phase": "began", "x": 100, "y": 100},
        {"at": 0.15, "do": "call", "path": "level/Probe", "component": "SimProbe", "op": "ReadTouches"},
        {"at": 0.15, "do": "query", "get": [{"field": "level/Probe", "component": "SimProbe", "name": "touches"}]},
        {"at": 0.2, "do": "touch", "finger": 0, "phase": "moved", "x": 15, "y": 25},
        {"at": 0.2, "do": "touch", "finger": 1, "phase": "cancelled"},
        {"at": 0.3, "do": "touch", "finger": 0, "phase": "ended", "x": 15, "y": 25},
        {"at": 0.5, "do": "call", "path": "level/Probe", "component": "SimProbe", "op": "ReadTouches"},
        {"at": 0.5, "do": "query", "get": [
            {"field": "level/Probe", "component": "SimProbe", "name": "touches"},
            {"field": "level/Probe", "component": "SimProbe", "name": "touchHistory"}]}
    ]})");
    ASSERT_EQ(r.exit_code, 0) << r.lines.back();
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(value(r.lines[0], 0), json({"0:Stationary@10,20", "1:Stationary@100,100"}));
    // Finger 1 was cancelled at 0.2 s and finger 0 ended at 0.3 s. By 0.5 s both have left the
    // list, which is empty rather than showing their last phase.
    EXPECT_EQ(value(r.lines[1], 0), json::array());  // both fingers are gone

    const json& history = value(r.lines[1], 1);
    // The history entries compared here carry no position, so the phase names match exactly. The
    // move at 0.2 s lasts one frame, and the finger is Stationary again until it ends at 0.3 s.
    EXPECT_EQ(phases_of(history, "0"),
              (std::vector<std::string>{"Began", "Stationary", "Moved", "Stationary", "Ended"}));
    // A cancelled touch is reported once, then leaves the list.
    EXPECT_EQ(phases_of(history, "1"),
              (std::vector<std::string>{"Began", "Stationary", "Canceled"}));
}

TEST_F(SimRunnerTest, KeysReachInput) {
    // The first action leaves out "down", which then counts as pressed. Escape stays down from 0.1
    // to 0.15 s, about three frames at 1/60 s, and has to count as a single press. Z is read once
    // while held and once after its release.
    const RunResult r = run(R"({"actions": [
        {"at": 0.1, "do": "key", "key": "Escape"},
        {"at": 0.15, "do": "key", "key": "Escape", "down": false},
        {"at": 0.2, "do": "key", "key": "Z", "down": true},
        {"at": 0.3, "do": "query", "get": [
            {"field": "level/Probe", "component": "SimProbe", "name": "escapePresses"},
            {"field": "level/Probe", "component": "SimProbe", "name": "zHeld"}]},
        {"at": 0.35, "do": "key", "key": "Z", "down": false},
        {"at": 0.4, "do": "query", "get": [
            {"field": "level/Probe", "component": "SimProbe", "name": "zHeld"}]}
    ]})");
    ASSERT_EQ(r.exit_code, 0) << r.lines.back();
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(value(r.lines[0], 0), 1);  // pressed once, however many frames it was held
    EXPECT_EQ(value(r.lines[0], 1), true);
    EXPECT_EQ(value(r.lines[1], 0), false);
}

// ---- time ----------------------------------------------------------------------------------

TEST_F(SimRunnerTest, ScriptTimesAreUnscaledSoAPauseDoesNotStopTheScript) {
    // Script time and game time drift apart here. Game time runs to 0.5 s, stands still until 1.0
    // s, then gains 0.5 * 0.5 = 0.25 s by 1.5 s. Measured in game time, the actions at 1.0 and 1.5
    // s would not come due as expected, and a pause could not be lifted by the script.
    const RunResult r = run(R"({"actions": [
        {"at": 0.5, "do": "time_scale", "value": 0},
        {"at": 1.0, "do": "query", "get": [{"time": true}, {"time_scale": true}, {"rotation": "level/Spinner"}]},
        {"at": 1.0, "do": "time_scale", "value": 0.5},
        {"at": 1.5, "do": "query", "get": [{"time": true}, {"rotation": "level/Spinner"}]}
    ]})");
    ASSERT_EQ(r.exit_code, 0) << r.lines.back();
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_DOUBLE_EQ(r.lines[0]["t"].get<double>(), 1.0);
    // Frames go on being stepped and counted during the pause: 1.0 s at 1/60 s each is 60, though
    // half of them added no game time.
    EXPECT_EQ(r.lines[0]["frame"], 60);
    EXPECT_NEAR(value(r.lines[0], 0).get<double>(), 0.5, 1e-4);  // game time stood still
    EXPECT_EQ(value(r.lines[0], 1), 0.0);
    EXPECT_NEAR(value(r.lines[0], 2)[1].get<double>(), 45.0, 1e-3);
    EXPECT_DOUBLE_EQ(r.lines[1]["t"].get<double>(), 1.5);
    EXPECT_NEAR(value(r.lines[1], 0).get<double>(), 0.75, 1e-4);
    // 0.75 s of game time at 90 degrees per second is 67.5, so the Spinner follows the scaled time
    // and not the script's.
    EXPECT_NEAR(value(r.lines[1], 1)[1].get<double>(), 67.5, 1e-3);
}

// ---- errors --------------------------------------------------------------------------------

struct ErrorCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and has to be unique within the suite.
    const char* what;
    // A single JSON object without a trailing comma, as the test pastes it into an action list.
    // Its "at" has to be 0.2, because the expected error text contains that time.
    const char* action;   // JSON of the failing action, run at 0.2 s
    const char* message;  // must appear in the error
};

// Takes the app and helpers from SimRunnerTest and adds GetParam. WithParamInterface is used
// rather than TestWithParam, which would bring in testing::Test a second time.
class SimRunnerErrorTest : public SimRunnerTest, public testing::WithParamInterface<ErrorCase> {};

TEST_P(SimRunnerErrorTest, StopsTheRunWithExitCodeTwoNamingTheAction) {
    const ErrorCase& c = GetParam();
    // The failing action sits between a query that has to print and two actions that must not run.
    // The set that follows it would turn the label into "after", and the last query would add a
    // third line. The first piece is made a std::string because two plain literals and a pointer
    // cannot be joined with +.
    const RunResult r = run(std::string(R"({"actions": [
        {"at": 0, "do": "query", "get": [{"scene": true}]},
        )") + c.action + R"(,
        {"at": 0.2, "do": "set", "path": "level/Probe", "component": "SimProbe", "field": "label", "value": "after"},
        {"at": 0.3, "do": "query", "get": [{"scene": true}]}
    ]})");
    EXPECT_EQ(r.exit_code, 2);
    ASSERT_EQ(r.lines.size(), 2u) << "the query before the error prints, none after it";
    const json& error = r.lines[1];
    ASSERT_TRUE(error.contains("error")) << error;
    const std::string text = error["error"].get<std::string>();
    // Parsed again from the table so that the action's name can be built into the expected text
    // and the echoed action compared as a value, whatever its spacing or key order.
    const json failing = json::parse(c.action);
    EXPECT_NE(text.find("action '" + failing["do"].get<std::string>() + "' at 0.2 s"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(c.message), std::string::npos) << text;
    EXPECT_EQ(error["action"], failing);
    // Nothing after the failing action ran, and a rejected value changed nothing.
    EXPECT_EQ(probe().label, "start");
    // Several cases aim a bad value at score through set or AddPoints, so a value applied before
    // it was checked would show here.
    EXPECT_EQ(probe().score, 5);
}

// These actions have an "at" and a known "do", so they pass the check of the script's shape and
// fail only when their turn comes, after the query at 0 s has printed. The numbers sit beyond a
// target type: 1e39 fits a double but not a float, 4294967296 is 2^32 and would wrap to 0 in a
// 32-bit int, and 0.5 is no whole number. The messages are fragments to be found in the error, so
// some stop before the part that echoes the value.
INSTANTIATE_TEST_SUITE_P(
    Actions, SimRunnerErrorTest,
    testing::Values(
        ErrorCase{"UnknownPath",
                  R"({"at": 0.2, "do": "place", "path": "level/Nope", "position": [0, 0, 0]})",
                  "no object at path 'level/Nope'"},
        ErrorCase{
            "UnknownField",
            R"({"at": 0.2, "do": "set", "path": "level/Probe", "component": "SimProbe", "field": "nope", "value": 1})",
            "SimProbe has no field 'nope'"},
        ErrorCase{
            "InstanceFieldSetAsClassWide",
            R"({"at": 0.2, "do": "set_static", "component": "SimProbe", "field": "score", "value": 1})",
            "SimProbe has no class-wide field 'score'"},
        ErrorCase{
            "UnknownComponent",
            R"({"at": 0.2, "do": "call", "path": "level/Probe", "component": "Nope", "op": "AddScore"})",
            "unknown component type 'Nope'"},
        ErrorCase{
            "ComponentNotOnObject",
            R"({"at": 0.2, "do": "call", "path": "level/Spinner", "component": "SimProbe", "op": "AddScore"})",
            "object 'level/Spinner' has no SimProbe"},
        ErrorCase{
            "UnknownOp",
            R"({"at": 0.2, "do": "call", "path": "level/Probe", "component": "SimProbe", "op": "Explode"})",
            "SimProbe has no operation 'Explode'"},
        ErrorCase{
            "OpArgumentMissing",
            R"({"at": 0.2, "do": "call", "path": "level/Probe", "component": "SimProbe", "op": "AddPoints"})",
            "AddPoints needs \"arg\" (int)"},
        ErrorCase{
            "OpArgumentOfWrongType",
            R"({"at": 0.2, "do": "call", "path": "level/Probe", "component": "SimProbe", "op": "AddPoints", "arg": "ten"})",
            "arg: expected int"},
        ErrorCase{
            "FieldValueOfWrongType",
            R"({"at": 0.2, "do": "set", "path": "level/Probe", "component": "SimProbe", "field": "score", "value": "lots"})",
            "SimProbe.score:"},
        ErrorCase{
            "ObjectFieldNamingNoObject",
            R"({"at": 0.2, "do": "set", "path": "level/Probe", "component": "SimProbe", "field": "target", "value": "level/Nope"})",
            "no object at path 'level/Nope'"},
        ErrorCase{"PlacePositionOfWrongType",
                  R"({"at": 0.2, "do": "place", "path": "level/Probe", "position": "up"})",
                  "position:"},
        ErrorCase{"UnknownKey", R"({"at": 0.2, "do": "key", "key": "Banana"})",
                  "unknown key 'Banana'"},
        ErrorCase{"TouchWithoutPosition",
                  R"({"at": 0.2, "do": "touch", "finger": 0, "phase": "began"})", "needs \"x\""},
        ErrorCase{"TouchWithUnknownPhase",
                  R"({"at": 0.2, "do": "touch", "finger": 0, "phase": "wiggle", "x": 1, "y": 1})",
                  "phase must be"},
        ErrorCase{"StoreWithoutValue", R"({"at": 0.2, "do": "store", "key": "coins"})",
                  "needs \"int\""},
        ErrorCase{
            "QueryOfUnknownField",
            R"({"at": 0.2, "do": "query", "get": [{"field": "level/Probe", "component": "SimProbe", "name": "nope"}]})",
            "SimProbe has no field 'nope'"},
        ErrorCase{"UnknownQuery",
                  R"({"at": 0.2, "do": "query", "get": [{"colour": "level/Probe"}]})",
                  "unknown query 'colour'"},
        // Values of the wrong type or out of range: a clear error, never an abort, a wrapped
        // integer or a NaN position.
        ErrorCase{"MouseButtonAsText",
                  R"({"at": 0.2, "do": "mouse", "button": "left", "down": true})",
                  "button: expected a whole number from 0 to 2, got \"left\""},
        ErrorCase{"MouseButtonHuge", R"({"at": 0.2, "do": "mouse", "button": 1e300, "down": true})",
                  "button: expected a whole number from 0 to 2, got 1e+300"},
        ErrorCase{"MouseDownAsNumber", R"({"at": 0.2, "do": "mouse", "x": 5, "y": 5, "down": 1})",
                  "down: expected true or false, got 1"},
        ErrorCase{"KeyDownAsText", R"({"at": 0.2, "do": "key", "key": "Z", "down": "yes"})",
                  "down: expected true or false, got \"yes\""},
        ErrorCase{
            "TouchFingerHuge",
            R"({"at": 0.2, "do": "touch", "finger": 1e300, "phase": "began", "x": 1, "y": 1})",
            "finger: expected a whole number from 0 to 99, got 1e+300"},
        ErrorCase{"TouchFingerFraction",
                  R"({"at": 0.2, "do": "touch", "finger": 0.5, "phase": "began", "x": 1, "y": 1})",
                  "finger: expected a whole number"},
        ErrorCase{"TouchAtAHugePixel",
                  R"({"at": 0.2, "do": "touch", "finger": 0, "phase": "began", "x": 1e39, "y": 1})",
                  "x: expected a number from -100000 to 100000"},
        ErrorCase{"PlaceAtAHugePosition",
                  R"({"at": 0.2, "do": "place", "path": "level/Probe", "position": [1e39, 0, 0]})",
                  "position: expected [x, y, z], each a number from -1e+06 to 1e+06"},
        ErrorCase{"PlaceWithAHugeRotation",
                  R"({"at": 0.2, "do": "place", "path": "level/Probe", "rotation": [0, 1e300, 0]})",
                  "rotation: expected [x, y, z]"},
        ErrorCase{"PlaceActiveAsNumber",
                  R"({"at": 0.2, "do": "place", "path": "level/Probe", "active": 1})",
                  "active: expected true or false"},
        ErrorCase{"TimeScaleHuge", R"({"at": 0.2, "do": "time_scale", "value": 1e39})",
                  "value: expected a number from 0 to 100"},
        ErrorCase{"TimeScaleNegative", R"({"at": 0.2, "do": "time_scale", "value": -1})",
                  "value: expected a number from 0 to 100"},
        ErrorCase{"StoreIntOutOfRange",
                  R"({"at": 0.2, "do": "store", "key": "coins", "int": 99999999999})",
                  "int: expected a whole number from -2147483648 to 2147483647"},
        ErrorCase{"StoreIntAsText", R"({"at": 0.2, "do": "store", "key": "coins", "int": "5"})",
                  "int: expected a whole number"},
        ErrorCase{
            "OpIntArgumentHuge",
            R"({"at": 0.2, "do": "call", "path": "level/Probe", "component": "SimProbe", "op": "AddPoints", "arg": 1e300})",
            "arg: expected int, got 1e+300"},
        ErrorCase{
            "OpIntArgumentBeyondInt",
            R"({"at": 0.2, "do": "call", "path": "level/Probe", "component": "SimProbe", "op": "AddPoints", "arg": 4294967296})",
            "arg: expected int"},
        ErrorCase{"LoadSceneNameAsNumber", R"({"at": 0.2, "do": "load_scene", "name": 1})",
                  "name: expected text, got 1"},
        ErrorCase{"TapFingerHuge", R"({"at": 0.2, "do": "tap", "x": 1, "y": 1, "finger": 1e300})",
                  "finger: expected a whole number from 0 to 99"},
        ErrorCase{"QueryPathAsNumber", R"({"at": 0.2, "do": "query", "get": [{"active": 5}]})",
                  "active: expected text, got 5"}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.what); });

// Unlike an ErrorCase, this holds a whole script, since the shape of the script itself is what
// gets rejected.
struct BadScript {
    const char* what;
    const char* script;
    // Matched as a part of the error text. Where an action or a check is at fault it includes the
    // index, counted from 0, so "actions[1]" is the second one.
    const char* message;
};

class SimRunnerValidationTest : public SimRunnerTest,
                                public testing::WithParamInterface<BadScript> {};

TEST_P(SimRunnerValidationTest, RejectsABadShapeBeforeRunningAnything) {
    const BadScript& c = GetParam();
    // The script is checked as a whole first. Where a case has a valid query at 0 s ahead of the
    // bad part, that query must not print, which is the difference from the errors met during a
    // run.
    const RunResult r = run(c.script);
    EXPECT_EQ(r.exit_code, 2);
    ASSERT_EQ(r.lines.size(), 1u) << "only the error, not even the query at 0 s";
    // A missing "error" key gives an empty string instead of throwing, so an unexpected line fails
    // in the check below, which prints the line in full.
    const std::string text = r.lines[0].value("error", "");
    EXPECT_NE(text.find(c.message), std::string::npos) << r.lines[0];
    EXPECT_EQ(app_->engine().time().frame, 0) << "no frame ran";
    // The UnknownAction script has an AddScore at 0.1 s ahead of its bad action at 1 s. A score of
    // 6 would mean that the runner had started before reading the list to its end.
    EXPECT_EQ(probe().score, 5);
}

// Some values are fine alone and fail only together: "dt" 0.001 and "until" 86400 are both at the
// edge of their ranges, but 86400 / 0.001 is 86,400,000 frames, above the limit of 1e+07. The
// 0.333333 in the messages is the engine's 1/3 s as printed. Hash checks need rising frames, so 20
// followed by 10 is refused at index 1.
INSTANTIATE_TEST_SUITE_P(
    Scripts, SimRunnerValidationTest,
    testing::Values(
        BadScript{"NotAnObject", R"([{"at": 0, "do": "query"}])", "a script is a JSON object"},
        BadScript{"NegativeDt", R"({"dt": -0.01})", "dt: expected a positive number"},
        BadScript{"DtAsText", R"({"dt": "fast"})", "dt: expected a positive number"},
        BadScript{"UntilAsText", R"({"until": "later"})", "until: expected seconds"},
        BadScript{"ActionsNotAList", R"({"actions": {"at": 0, "do": "query"}})",
                  "actions: expected a list"},
        BadScript{"ActionWithoutDo",
                  R"({"actions": [{"at": 0, "do": "query", "get": [{"scene": true}]}, {"at": 1}]})",
                  "actions[1]: expected {\"at\": seconds, \"do\": \"...\"}"},
        BadScript{
            "AtAsText",
            R"({"actions": [{"at": 0, "do": "query", "get": [{"scene": true}]}, {"at": "soon", "do": "query"}]})",
            "actions[1]: at: expected seconds"},
        // Bounds of the run itself: a frame time too small to finish, times too far to
        // reach, a run of more frames than the runner steps.
        BadScript{"DtTiny", R"({"dt": 1e-9, "until": 1})",
                  "dt: expected a positive number of seconds from 0.001 to 0.333333, got 1e-09"},
        BadScript{"DtHuge", R"({"dt": 1e300})", "dt: expected a positive number of seconds"},
        // The engine steps at most 1/3 s a frame: a script may not ask for more than it steps.
        BadScript{"DtLongerThanTheEnginesLongestFrame", R"({"dt": 0.5})",
                  "dt: expected a positive number of seconds from 0.001 to 0.333333, got 0.5"},
        BadScript{"FrameTimesLongerThanTheEnginesLongestFrame", R"({"frame_times": [[3, 1.0]]})",
                  "frame_times: expected a list of [frames, seconds] runs"},
        // A recording's hash checks.
        BadScript{"HashChecksNotAList", R"({"hash_checks": {"frame": 1}})",
                  "hash_checks: expected a list"},
        BadScript{"HashChecksOutOfOrder",
                  R"({"hash_checks": [{"frame": 20, "hash": "a"}, {"frame": 10, "hash": "b"}]})",
                  "hash_checks[1]: expected {\"frame\": a frame after the last check's"},
        BadScript{
            "HashCheckItemNotText",
            R"({"hash_checks": [{"frame": 1, "hash": "a", "changed": {"level": {"position": 5}}}]})",
            "hash_checks[0].changed.level.position: expected text or null"},
        BadScript{"UntilHuge", R"({"until": 1e300})",
                  "until: expected seconds from 0 to 86400, got 1e+300"},
        BadScript{"UntilNegative", R"({"until": -1})", "until: expected seconds from 0 to 86400"},
        BadScript{"ActionAtAHugeTimeWithoutUntil",
                  R"({"actions": [{"at": 1e300, "do": "query", "get": [{"scene": true}]}]})",
                  "actions[0]: at: expected seconds from 0 to 86400, got 1e+300"},
        BadScript{"ActionAtANegativeTime",
                  R"({"actions": [{"at": -5, "do": "query", "get": [{"scene": true}]}]})",
                  "actions[0]: at: expected seconds from 0 to 86400"},
        BadScript{"TooManyFrames", R"({"dt": 0.001, "until": 86400})", "more than 1e+07 frames"},
        BadScript{"FrameTimesOutOfBounds", R"({"frame_times": [[10, 1e-9]]})",
                  "frame_times: expected a list of [frames, seconds] runs"},
        BadScript{"FrameTimesNotRuns", R"({"frame_times": [0.016, 0.016]})",
                  "frame_times: expected a list of [frames, seconds] runs"},
        BadScript{"UnknownAction",
                  R"({"actions": [{"at": 0, "do": "query", "get": [{"scene": true}]},
                                  {"at": 0.1, "do": "call", "path": "level/Probe", "component": "SimProbe", "op": "AddScore"},
                                  {"at": 1, "do": "dance"}]})",
                  "actions[2]: unknown action 'dance'"}),
    [](const testing::TestParamInfo<BadScript>& info) { return std::string(info.param.what); });

// A value nested 100,000 deep (in an action's field, and as the action list itself) is refused
// before anything copies, prints or walks it recursively.
TEST_F(SimRunnerTest, ValuesNestedTooDeepAreRefusedWithoutOverflowingTheStack) {
    // Far beyond the limit of 256 levels, and deep enough that a function calling itself once per
    // level could run out of stack. json::parse keeps its own stack on the heap, so run can build
    // the value and hand it to the runner.
    const std::size_t depth = 100000;
    // Opening brackets followed by as many closing ones: a depth of 2 would give "[[]]". The text
    // is well-formed JSON, so only its depth can be the reason for refusal.
    const std::string deep = std::string(depth, '[') + std::string(depth, ']');
    for (const std::string& script :
         {R"({"actions": [{"at": 0, "do": "set", "path": "level/Probe", "component": "SimProbe",
                          "field": "score", "value": )" +
              deep + "}]}",
          R"({"actions": )" + deep + "}"}) {
        // Both scripts run on the same app. The score is checked after each, so a change made by
        // the first would not be hidden by the second.
        const RunResult r = run(script);
        EXPECT_EQ(r.exit_code, 2);
        ASSERT_EQ(r.lines.size(), 1u);
        // Compared as a whole, and the same for both scripts: the depth is judged for the script
        // as one value, ahead of checks such as the one that "actions" is a list of actions.
        EXPECT_EQ(r.lines[0]["error"], "the script nests deeper than 256 levels");
        EXPECT_EQ(probe().score, 5);
    }
}

// The table checks every action the same way: a rejected field leaves the earlier ones of the
// same action unapplied too.
TEST_F(SimRunnerTest, ARejectedFieldLeavesTheWholeActionUnapplied) {
    // The position is valid and comes first, and only the rotation is out of range. If fields were
    // applied as they were read, the Spinner would be at 7, 7, 7 by the time the rotation was
    // refused.
    const RunResult r = run(R"({"actions": [
        {"at": 0, "do": "place", "path": "level/Spinner", "position": [7, 7, 7], "rotation": [0, 1e39, 0]}
    ]})");
    EXPECT_EQ(r.exit_code, 2);
    // The position from the scene. Small whole numbers are exact in float, so the vectors can be
    // compared without a tolerance.
    EXPECT_EQ(app_->engine().scene()->find_path("level/Spinner")->position(),
              glm::vec3(1.0f, 2.0f, 3.0f));
}

}  // namespace
}  // namespace triform
