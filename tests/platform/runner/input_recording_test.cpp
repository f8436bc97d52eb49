// Recordings: a session recorded the way the window records one (events fed to Input between
// frames of uneven length, a store value, a random seed), replayed by the runner in a second
// game, hash check by hash check; and the same recording altered, so the replay names where it
// first goes another way.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "platform/core/log.h"
#include "platform/runner/input_recording.h"
#include "platform/runner/sim_runner.h"
#include "tests/platform/runner/sim_probe.h"

namespace triform {
namespace {

using nlohmann::json;
using testing_support::SimProbe;

constexpr long kHashEvery = 10;
constexpr int kFrames = 60;

std::unique_ptr<GameApp> open_game(std::uint64_t seed) {
    GameOptions options;
    options.content_dir = TRIFORM_TEST_DATA_DIR "/sim/content";
    options.fresh_store = true;
    options.seed = seed;
    auto app = std::make_unique<GameApp>(options);
    std::vector<std::string> errors;
    EXPECT_TRUE(app->init(errors)) << testing::PrintToString(errors);
    return app;
}

// Plays the arena for kFrames frames as a player at a window would, recording it.
json record_session() {
    std::unique_ptr<GameApp> app = open_game(77);
    InputRecording recording;
    const int listener = app->engine().add_scene_starting_listener([&](const std::string& scene) {
        recording.begin(scene, app->engine(), app->store(), app->input(),
                        {"test", "content", app->seed()}, kHashEvery);
    });
    app->input().set_event_observer([&](const InputEvent& e) { recording.add_event(e); });
    app->store().set_int("coins", 5);
    EXPECT_TRUE(app->engine().load_scene_now("arena"));
    recording.scene_ready(app->engine(), app->store());
    // Frames as a window steps them: uneven, one clamped to the engine's longest frame.
    const float lengths[] = {1.0f / 60, 1.0f / 60, 1.0f / 30, 0.25f, 1.0f, 0.004f};
    for (int frame = 0; frame < kFrames; ++frame) {
        Input& input = app->input();
        if (frame == 12) {
            input.finger_down(0, {100.0f, 200.0f});
        } else if (frame > 12 && frame < 18) {
            input.finger_move(0, {100.0f + 10.0f * static_cast<float>(frame - 12), 200.0f});
        } else if (frame == 18) {
            input.finger_up(0, {150.0f, 200.0f});
        } else if (frame == 30) {
            input.mouse_move({300.0f, 300.0f});
            input.mouse_button_event(0, true);  // finger 0 too: recorded once, as the mouse
        } else if (frame == 32) {
            input.mouse_button_event(0, false);
            input.key_event(Key::Escape, true);
        } else if (frame == 40) {
            input.set_screen_size({800, 600});
            input.release_all();
        } else if (frame == 44) {
            input.mouse_move({400.0f, 300.0f});
            input.mouse_wheel(1.0f);  // a pinch of fingers 1 and 2 over the next three frames
        }
        input.begin_frame();
        app->engine().step(std::min(lengths[frame % 6], app->engine().time().max_frame_delta));
        recording.frame_stepped(app->engine(), app->store());
    }
    app->input().set_event_observer(nullptr);
    app->engine().remove_scene_starting_listener(listener);
    return recording.script();
}

struct Replay {
    int exit_code = -1;
    std::vector<json> lines;
};

// Replays as `triform sim --script` does: the recording's seed and start, its scene, the runner.
Replay replay(const json& script) {
    std::unique_ptr<GameApp> app = open_game(script["start"]["seed"].get<std::uint64_t>());
    std::string error;
    EXPECT_TRUE(
        apply_recording_start(script["start"], app->engine(), app->input(), app->store(), error))
        << error;
    EXPECT_TRUE(app->engine().load_scene_now(script["recording"]["scene"].get<std::string>()));
    std::ostringstream out;
    Replay result;
    {
        SimRunner runner(app->engine(), app->input(), app->store(), out);
        result.exit_code = runner.run(script);
    }
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        result.lines.push_back(json::parse(line));
    }
    return result;
}

class InputRecordingTest : public testing::Test {
  protected:
    void SetUp() override {
        log::set_console_enabled(false);
        register_type<SimProbe>("SimProbe");
    }
};

TEST_F(InputRecordingTest, AReplayMatchesEveryHashTheSessionRecorded) {
    const json script = record_session();
    // Every frame, as runs of equal lengths; the 1 s frame as the engine stepped it.
    long frames = 0;
    for (const json& run : script["frame_times"]) {
        frames += run[0].get<long>();
        EXPECT_LE(run[1].get<double>(), RunnerLimits::kMaxDt);
    }
    EXPECT_EQ(frames, kFrames);
    EXPECT_EQ(script["hash_checks"].size(), static_cast<std::size_t>(kFrames / kHashEvery));
    EXPECT_EQ(script["start"]["store"], json({{"coins", 5}}));
    EXPECT_EQ(script["start"]["seed"], 77);
    // The mouse's press reached finger 0 inside Input: recorded once, as the mouse's.
    int presses = 0;
    for (const json& action : script["actions"]) {
        presses += action["do"] == "touch" && action["phase"] == "began";
    }
    EXPECT_EQ(presses, 1) << script["actions"];
    // The wheel's notch is recorded as the wheel: its fingers follow from it in the replay.
    int wheels = 0;
    for (const json& action : script["actions"]) {
        wheels += action["do"] == "wheel" && action["notches"] == 1.0;
        EXPECT_FALSE(action["do"] == "touch" && action["finger"] != 0) << action;
    }
    EXPECT_EQ(wheels, 1) << script["actions"];
    EXPECT_EQ(script["start"]["platform"], "Headless");

    const Replay r = replay(script);
    ASSERT_EQ(r.exit_code, 0) << r.lines.back();
    EXPECT_EQ(r.lines.back(), json({{"hash_checks", kFrames / kHashEvery}, {"matched", true}}));
}

// A scene's objects are one hash at its start; a check lists only what changed since: the
// arena's hidden object, which never changes, is in no check, the spinning one in every one.
TEST_F(InputRecordingTest, ChecksListOnlyWhatChangedSinceTheSceneStart) {
    const json script = record_session();
    ASSERT_EQ(script["scene_starts"].size(), 1u);
    const json& start = script["scene_starts"][0];
    EXPECT_EQ(start["frame"], 0);
    EXPECT_EQ(start["scene"], "arena");
    for (const auto& [object, parts] : start["items"].items()) {
        EXPECT_TRUE(object == "(clock)" || object == "(class-wide)" || object == "(store)")
            << object;
    }
    for (const json& check : script["hash_checks"]) {
        EXPECT_FALSE(check["changed"].contains("level/Hidden")) << check;
        EXPECT_FALSE(check["changed"].contains("level/Hidden/Inner")) << check;
        EXPECT_TRUE(check["changed"]["level/Spinner"].contains("rotation")) << check;
    }
}

// Plays the arena as a window does when the recording starts mid-game (F9, or a bug report's
// segment at a scene start): the arena restarts during a frame while a finger is held, the
// finger goes on moving, then the stage and the arena load again. `keep_from` > 0: the
// checks before it are forgotten, as an old bug report's are.
json record_from_a_restart(double keep_from = 0.0) {
    std::unique_ptr<GameApp> app = open_game(78);
    InputRecording recording;
    json loads = json::array();  // the scene loads after the restart, as a behaviour's would be
    auto load = [&](const char* scene) {
        app->engine().load_scene(scene);
        loads.push_back({{"at", recording.seconds()}, {"do", "load_scene"}, {"name", scene}});
    };
    bool wanted = false;
    const int listener = app->engine().add_scene_starting_listener([&](const std::string& scene) {
        recording.scene_loading();
        if (wanted) {
            wanted = false;
            recording.begin(scene, app->engine(), app->store(), app->input(),
                            {"test", "content", app->seed()}, kHashEvery);
        }
    });
    app->input().set_event_observer([&](const InputEvent& e) { recording.add_event(e); });
    EXPECT_TRUE(app->engine().load_scene_now("arena"));
    for (int frame = 0; frame < 60; ++frame) {
        Input& input = app->input();
        if (frame == 2) {
            input.finger_down(0, {100.0f, 200.0f});
        } else if (frame == 5) {
            wanted = true;  // F9: the scene restarts at the end of this frame
            app->engine().load_scene("arena");
        } else if (frame > 8 && frame < 14) {
            input.finger_move(0, {100.0f + 5.0f * static_cast<float>(frame), 200.0f});
        } else if (frame == 14) {
            input.finger_up(0, {170.0f, 200.0f});
        } else if (frame == 25) {
            load("stage");
        } else if (frame == 37) {
            load("arena");
        }
        input.begin_frame();
        app->engine().step(1.0f / 60);
        recording.frame_stepped(app->engine(), app->store());
    }
    if (keep_from > 0.0) {
        recording.forget_checks_before(keep_from);
    }
    app->input().set_event_observer(nullptr);
    app->engine().remove_scene_starting_listener(listener);
    json script = recording.script();
    for (const json& action : loads) {
        script["actions"].push_back(action);
    }
    return script;
}

TEST_F(InputRecordingTest, ARecordingBegunMidGameReplaysFromTheHeldFingerOnThroughSceneLoads) {
    const json script = record_from_a_restart();
    EXPECT_EQ(script["start"]["held"]["fingers"], json::parse("[[0, 100.0, 200.0]]"));
    // The frame that restarted the scene is not one of the recording's.
    long frames = 0;
    for (const json& run : script["frame_times"]) {
        frames += run[0].get<long>();
    }
    EXPECT_EQ(frames, 60 - 6);
    ASSERT_EQ(script["scene_starts"].size(), 3u) << script["scene_starts"];
    EXPECT_EQ(script["scene_starts"][1]["scene"], "stage");
    const Replay r = replay(script);
    ASSERT_EQ(r.exit_code, 0) << r.lines.back();
    EXPECT_EQ(r.lines.back()["matched"], true);

    // Without the held finger the replay's probe sees no touch while the recording's did.
    json unheld = script;
    unheld["start"]["held"]["fingers"] = json::array();
    const Replay cut = replay(unheld);
    EXPECT_EQ(cut.exit_code, 1);
    EXPECT_NE(cut.lines.back().value("error", "").find("'level/Probe' SimProbe.touchHistory"),
              std::string::npos)
        << cut.lines.back();
}

// A recording whose early checks are forgotten (the first kept one takes over what they
// listed) still matches, and still names the item that differs.
TEST_F(InputRecordingTest, ForgottenChecksLeaveTheRestComparableItemByItem) {
    const json full = record_from_a_restart();
    const json kept = record_from_a_restart(45.0 / 60);
    ASSERT_LT(kept["hash_checks"].size(), full["hash_checks"].size());
    EXPECT_EQ(kept["hash_checks"].back(), full["hash_checks"].back());
    const Replay r = replay(kept);
    ASSERT_EQ(r.exit_code, 0) << r.lines.back();
    EXPECT_EQ(r.lines.back()["hash_checks"], kept["hash_checks"].size());

    json altered = kept;
    altered["hash_checks"][0]["hash"] = "0000000000000000";
    altered["hash_checks"][0]["changed"]["level/Spinner"]["rotation"] = "00000000";
    const Replay a = replay(altered);
    EXPECT_EQ(a.exit_code, 1);
    EXPECT_NE(a.lines.back().value("error", "").find("'level/Spinner' rotation: replayed"),
              std::string::npos)
        << a.lines.back();
}

// Every kind of event the platform feeds Input becomes an action that feeds Input the same
// event again: a kind added without its action fails here.
TEST_F(InputRecordingTest, EveryKindOfEventReplaysAsTheSameEvent) {
    std::vector<InputEvent> events;
    for (int k = 0; k < static_cast<int>(InputEvent::Kind::Count); ++k) {
        InputEvent e;
        e.kind = static_cast<InputEvent::Kind>(k);
        e.id = 1;
        e.position = {12.5f, 40.0f};
        e.down = true;
        switch (e.kind) {
            case InputEvent::Kind::FingerCancel:
                e.position = glm::vec2(0.0f);
                e.down = false;
                break;
            case InputEvent::Kind::ReleaseAll:
                e.id = 0;
                e.position = glm::vec2(0.0f);
                e.down = false;
                break;
            case InputEvent::Kind::FingerUp:
                e.down = false;
                break;
            case InputEvent::Kind::MouseMove:
                e.id = 0;
                e.down = false;
                break;
            case InputEvent::Kind::MouseButton:
            case InputEvent::Kind::Key:
                e.position = glm::vec2(0.0f);
                break;
            case InputEvent::Kind::MouseWheel:
                e.id = 0;
                e.position = {2.0f, 0.0f};
                e.down = false;
                break;
            case InputEvent::Kind::ScreenSize:
                e.id = 0;
                e.position = {800.0f, 600.0f};
                e.down = false;
                break;
            case InputEvent::Kind::SafeArea:
                e.id = 0;
                e.position = glm::vec2(0.0f);
                e.down = false;
                e.insets = {10.0f, 20.0f, 5.0f, 0.0f};
                break;
            default:
                break;
        }
        events.push_back(e);
    }
    std::unique_ptr<GameApp> app = open_game(1);
    ASSERT_TRUE(app->engine().load_scene_now("arena"));
    std::vector<InputEvent> seen;
    app->input().set_event_observer([&](const InputEvent& e) { seen.push_back(e); });
    std::ostringstream out;
    SimRunner runner(app->engine(), app->input(), app->store(), out);
    ASSERT_TRUE(runner.begin(json{{"actions", json::array()}}));
    for (const InputEvent& e : events) {
        std::string error;
        const json action = event_action(e, 0.0);
        seen.clear();
        // Mouse button events carry where the mouse is; MouseMove before it puts it there.
        if (e.kind == InputEvent::Kind::MouseButton) {
            app->input().mouse_move({0.0f, 0.0f});
            seen.clear();
        }
        ASSERT_TRUE(runner.begin(json{{"actions", json::array({action})}})) << out.str();
        ASSERT_TRUE(runner.apply_due_actions()) << action << out.str();
        ASSERT_FALSE(seen.empty()) << action;
        const InputEvent& back = seen.front();
        EXPECT_EQ(back.kind, e.kind) << action;
        EXPECT_EQ(back.id, e.id) << action;
        EXPECT_EQ(back.position, e.position) << action;
        EXPECT_EQ(back.down, e.down) << action;
        EXPECT_EQ(back.insets, e.insets) << action;
        app->input().begin_frame();
    }
    app->input().set_event_observer(nullptr);
}

// The safe area a recording started with, and one that changed during it, come back.
TEST_F(InputRecordingTest, TheSafeAreaComesBackInTheReplay) {
    InputRecording recording;
    std::unique_ptr<GameApp> app = open_game(3);
    app->input().set_safe_area_insets({30.0f, 30.0f, 12.0f, 0.0f});
    const int listener = app->engine().add_scene_starting_listener([&](const std::string& scene) {
        recording.begin(scene, app->engine(), app->store(), app->input(), {"test", "", 3}, 10);
    });
    app->input().set_event_observer([&](const InputEvent& e) { recording.add_event(e); });
    ASSERT_TRUE(app->engine().load_scene_now("arena"));
    recording.scene_ready(app->engine(), app->store());
    for (int frame = 0; frame < 20; ++frame) {
        if (frame == 10) {
            app->input().set_typical_phone_safe_area();
        }
        app->input().begin_frame();
        app->engine().step(1.0f / 60);
        recording.frame_stepped(app->engine(), app->store());
    }
    app->input().set_event_observer(nullptr);
    app->engine().remove_scene_starting_listener(listener);
    const json script = recording.script();
    EXPECT_EQ(script["start"]["safe_area"], json::parse("[30.0, 30.0, 12.0, 0.0]"));

    std::unique_ptr<GameApp> again = open_game(3);
    std::string error;
    ASSERT_TRUE(apply_recording_start(script["start"], again->engine(), again->input(),
                                      again->store(), error))
        << error;
    EXPECT_EQ(again->input().safe_area_insets(), (SafeAreaInsets{30.0f, 30.0f, 12.0f, 0.0f}));
    ASSERT_TRUE(again->engine().load_scene_now("arena"));
    std::ostringstream out;
    SimRunner runner(again->engine(), again->input(), again->store(), out);
    ASSERT_EQ(runner.run(script), 0) << out.str();
    EXPECT_TRUE(again->input().typical_phone_safe_area());
}

// One change to a recording each; the replay stops after the first check that differs and
// names the frame and the first item that differs, in the state's order.
struct Alteration {
    const char* what;
    std::function<void(json&)> change;
    long frame;           // the check it stops after
    const char* message;  // within the error line
};

void PrintTo(const Alteration& a, std::ostream* os) {
    *os << a.what;
}

class AlteredRecordingTest : public InputRecordingTest,
                             public testing::WithParamInterface<Alteration> {};

TEST_P(AlteredRecordingTest, TheReplayStopsAtTheFirstFrameThatDiffers) {
    json script = record_session();
    GetParam().change(script);
    const Replay r = replay(script);
    EXPECT_EQ(r.exit_code, 1);
    ASSERT_FALSE(r.lines.empty());
    const json& last = r.lines.back();
    EXPECT_EQ(last.value("frame", 0L), GetParam().frame) << last;
    const std::string error = last.value("error", "");
    EXPECT_NE(error.find("the replay differs from the recording after frame " +
                         std::to_string(GetParam().frame)),
              std::string::npos)
        << error;
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

json& first_action(json& script, const char* kind, const char* phase) {
    for (json& action : script["actions"]) {
        if (action["do"] == kind && (phase == nullptr || action.value("phase", "") == phase)) {
            return action;
        }
    }
    throw std::runtime_error("no such action");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AlteredRecordingTest,
    testing::Values(
        Alteration{"ATouchLeftOut",
                   [](json& s) {
                       json& actions = s["actions"];
                       actions.erase(actions.begin() +
                                     (&first_action(s, "touch", "began") - &actions[0]));
                   },
                   20, "'level/Probe' SimProbe.touchHistory: replayed"},
        Alteration{"AFrameLonger", [](json& s) { s["frame_times"][0][1] = 0.02; }, 10,
                   "'(clock)' time: replayed"},
        Alteration{"AnotherStartingStoreValue", [](json& s) { s["start"]["store"]["coins"] = 6; },
                   0, "at the start of scene 'arena': '(store)' coins: replayed int 6"},
        Alteration{"AKeyLeftOut",
                   [](json& s) {
                       json& actions = s["actions"];
                       actions.erase(actions.begin() +
                                     (&first_action(s, "key", nullptr) - &actions[0]));
                   },
                   40, "'level/Probe' SimProbe.escapePresses: replayed 0"},
        Alteration{"AWheelNotchLeftOut",
                   [](json& s) {
                       json& actions = s["actions"];
                       actions.erase(actions.begin() +
                                     (&first_action(s, "wheel", nullptr) - &actions[0]));
                   },
                   50, "'level/Probe' SimProbe.touchHistory: replayed"},
        Alteration{"ARecordedItemAltered",
                   [](json& s) {
                       s["hash_checks"][2]["hash"] = "0000000000000000";
                       s["hash_checks"][2]["changed"]["level/Spinner"]["rotation"] = "00000000";
                   },
                   30, "'level/Spinner' rotation: replayed"}),
    [](const testing::TestParamInfo<Alteration>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace triform
