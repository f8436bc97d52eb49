// The real window on a virtual X display: the game is started under xvfb-run, the mouse is
// driven with xdotool (real X events through SDL), and the game's log on stderr shows what
// arrived. Skips where xvfb-run or xdotool is missing. Every wait is bounded and polls.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "platform/render/image.h"
#include "walkthrough_checks.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

bool have_tool(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

std::string read_all(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Polls `ready` every 50 ms until it holds or `seconds` pass (polling, not a fixed sleep).
template <typename F>
bool wait_for(F ready, double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < deadline) {
        if (ready()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return ready();
}

std::string single_quoted(const std::string& text) {
    return "'" + text + "'";
}

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!have_tool("xvfb-run") || !have_tool("xdotool")) {
            GTEST_SKIP() << "xvfb-run or xdotool is not installed (scripts/install-deps.sh)";
        }
        // Per test and process: ctest runs the cases side by side.
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::path(::testing::TempDir()) /
               ("triform_window_" + std::string(info->name()) + "_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const std::string game = std::string(TRIFORM_BINARY_DIR) + "/app/triform";
        // The display and its key file are written out for xdotool, and the game's pid (the
        // shell's, which becomes the game by exec) for the end. The game runs in the test's
        // folder, where its recordings and bug reports go.
        const std::string inner =
            "echo $$ > " + single_quoted((dir_ / "game_pid").string()) + "; echo \"$DISPLAY\" > " +
            single_quoted((dir_ / "display").string()) + "; echo \"$XAUTHORITY\" > " +
            single_quoted((dir_ / "xauthority").string()) + "; cd " + single_quoted(dir_.string()) +
            "; exec " + environment() + single_quoted(game) + " " + scene_args() + " --store " +
            single_quoted((dir_ / "store.db").string());
        const std::string command = "exec xvfb-run -a -n " + std::to_string(100 + getpid() % 800) +
                                    " -s '-screen 0 1280x720x24' sh -c " + quoted_for_sh(inner) +
                                    " > " + single_quoted((dir_ / "stdout").string()) + " 2> " +
                                    single_quoted((dir_ / "stderr").string());
        const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
        ASSERT_EQ(posix_spawnp(&pid_, "sh", nullptr, nullptr, const_cast<char**>(argv), environ),
                  0);
        ASSERT_TRUE(wait_for([&] { return !read_line(dir_ / "xauthority").empty(); }, 20.0))
            << "xvfb-run did not start the game\n"
            << read_all(dir_ / "stderr");
        display_ = read_line(dir_ / "display");
        xauthority_ = read_line(dir_ / "xauthority");
        ASSERT_TRUE(wait_for([&] { return !xdotool("search --name '^triform$'").empty(); }, 20.0))
            << "no window appeared\n"
            << read_all(dir_ / "stderr");
        window_ = first_line(xdotool("search --name '^triform$'"));
        ASSERT_TRUE(
            wait_for([&] { return log().find("window 1280x720") != std::string::npos; }, 20.0))
            << log();
    }

    // Variables the game is started with, as `env NAME=value ` (none unless a test says).
    virtual std::string environment() const { return ""; }
    // What the game is started on: the window test scene unless a test says otherwise.
    virtual std::string scene_args() const {
        return "--scene-file " +
               single_quoted(std::string(TRIFORM_TEST_DATA_DIR) + "/render/scenes/window.json");
    }

    void TearDown() override {
        stop_game();
        if (!dir_.empty()) {
            fs::remove_all(dir_);
        }
    }

    void stop_game() {
        if (pid_ <= 0) {
            return;
        }
        // The game quits cleanly on SIGTERM (SDL turns it into a quit event), which ends
        // xvfb-run; anything still there after the grace period is killed.
        const std::string game_pid = read_line(dir_ / "game_pid");
        if (!game_pid.empty()) {
            kill(static_cast<pid_t>(std::stol(game_pid)), SIGTERM);
        }
        int status = 0;
        const bool ended = wait_for([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, 15.0);
        if (!ended) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
        pid_ = 0;
    }

    static std::string quoted_for_sh(const std::string& text) {
        std::string out = "'";
        for (char c : text) {
            out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        }
        return out + "'";
    }
    static std::string read_line(const fs::path& path) { return first_line(read_all(path)); }
    static std::string first_line(const std::string& text) {
        return text.substr(0, text.find('\n'));
    }

    // Runs xdotool on the virtual display; returns its output.
    std::string xdotool(const std::string& args) {
        const fs::path out = dir_ / "xdotool.out";
        const std::string command = "DISPLAY=" + single_quoted(display_) +
                                    " XAUTHORITY=" + single_quoted(xauthority_) + " xdotool " +
                                    args + " > " + single_quoted(out.string()) + " 2>/dev/null";
        if (std::system(command.c_str()) != 0) {
            return {};
        }
        return read_all(out);
    }
    std::string log() { return read_all(dir_ / "stderr"); }
    pid_t game_pid() { return static_cast<pid_t>(std::stol(read_line(dir_ / "game_pid"))); }
    // The file the log names after `before` ("... written to FILE (replay ..." and the like).
    fs::path logged_path(const std::string& before) {
        const std::string text = log();
        const std::size_t at = text.rfind(before);
        if (at == std::string::npos) {
            return {};
        }
        const std::size_t from = at + before.size();
        std::size_t to = text.find_first_of(" \n", from);
        return text.substr(from, to - from);
    }
    // Runs `triform sim --script FILE`; returns its exit code and its JSON lines.
    int replay(const fs::path& script, std::vector<nlohmann::json>& lines) {
        const fs::path out = dir_ / "replay.out";
        const std::string command = std::string(TRIFORM_BINARY_DIR) + "/app/triform sim --script " +
                                    single_quoted(script.string()) + " > " +
                                    single_quoted(out.string()) + " 2>&1";
        const int status = std::system(command.c_str());
        lines = triform::json_lines(read_all(out));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    int replay(const fs::path& script, nlohmann::json& last) {
        std::vector<nlohmann::json> lines;
        const int code = replay(script, lines);
        last = lines.empty() ? nlohmann::json() : lines.back();
        return code;
    }
    // The frames a recording holds, from its frame times.
    static long recorded_frames(const nlohmann::json& script) {
        long frames = 0;
        for (const nlohmann::json& run : script["frame_times"]) {
            frames += run[0].get<long>();
        }
        return frames;
    }
    bool logged(const std::string& text, double seconds = 10.0) {
        return wait_for([&] { return log().find(text) != std::string::npos; }, seconds);
    }
    // Moves the pointer to window pixel (x, y), counted from the window's top-left.
    void move_to(int x, int y) {
        xdotool("mousemove --window " + window_ + " " + std::to_string(x) + " " +
                std::to_string(y));
    }

    fs::path dir_;
    pid_t pid_ = 0;
    std::string display_;
    std::string xauthority_;
    std::string window_;
};

TEST_F(WindowTest, ClickOnTheButtonRunsItsBinding) {
    // The button covers 24..244 x 24..96 pixels from the bottom-left of the 1280x720 window.
    move_to(134, 720 - 60);
    xdotool("click 1");
    EXPECT_TRUE(logged("Demo button clicked (1 so far)")) << log();
    // Off the button: no second click.
    move_to(600, 300);
    xdotool("click 1");
    EXPECT_TRUE(logged("touch 0 ended at (600, 420)")) << log();
    EXPECT_EQ(log().find("Demo button clicked (2 so far)"), std::string::npos) << log();
}

// The window's opening events carry its focus, and a click made while the first scene loads
// is read with them in one batch. The game is held still (SIGSTOP) while the window loses and
// regains the focus and the button is clicked, so all of it reaches the game in one batch, as
// it does before the first frame.
TEST_F(WindowTest, AClickReadInOneBatchWithTheWindowGainingFocusRunsItsBinding) {
    const pid_t game = game_pid();
    const std::string root = first_line(xdotool("search --maxdepth 0 --name ''"));
    ASSERT_FALSE(root.empty());
    ASSERT_EQ(kill(game, SIGSTOP), 0);
    xdotool("windowfocus " + root);
    xdotool("windowfocus " + window_);
    move_to(134, 720 - 60);
    xdotool("click 1");
    ASSERT_EQ(kill(game, SIGCONT), 0);
    EXPECT_TRUE(logged("Demo button clicked (1 so far)")) << log();
}

TEST_F(WindowTest, MouseDragIsFingerZeroWithTheOriginAtTheBottomLeft) {
    move_to(600, 300);
    xdotool("mousedown 1");
    ASSERT_TRUE(logged("touch 0 began at (600, 420)")) << log();
    for (int step = 1; step <= 5; ++step) {
        move_to(600 + step * 20, 300 + step * 10);
    }
    xdotool("mouseup 1");
    EXPECT_TRUE(logged("touch 0 ended at (700, 370), moved (100, -50)")) << log();
}

TEST_F(WindowTest, AWheelNotchPinchesTwoFingersAboutThePointer) {
    move_to(600, 300);
    xdotool("click 4");  // up: the fingers open by Input::kWheelPinchPixels each
    ASSERT_TRUE(logged("touch 1 began at (660, 420)")) << log();
    EXPECT_TRUE(logged("touch 2 began at (540, 420)")) << log();
    EXPECT_TRUE(logged("touch 1 ended at (680, 420), moved (20, 0)")) << log();
    EXPECT_TRUE(logged("touch 2 ended at (520, 420), moved (-20, 0)")) << log();
}

TEST_F(WindowTest, QuitsCleanlyOnTerminate) {
    stop_game();
    EXPECT_NE(log().find("window closed after"), std::string::npos) << log();
}

// An error line writes a bug report: F9 on a scene that is not one of the build's (a scene
// file) cannot start a recording and says so as an error; the report it wrote replays.
TEST_F(WindowTest, AnErrorLineWritesABugReportThatReplays) {
    move_to(134, 720 - 60);
    xdotool("click 1");
    ASSERT_TRUE(logged("Demo button clicked (1 so far)")) << log();
    xdotool("key --window " + window_ + " F9");
    ASSERT_TRUE(logged("no recording started")) << log();
    ASSERT_TRUE(logged("an error was logged: the input before it is in the bug report ")) << log();
    const fs::path report = logged_path("in the bug report ");
    ASSERT_TRUE(fs::exists(report)) << report << "\n" << log();
    EXPECT_EQ(report.parent_path(), dir_);
    const nlohmann::json script = nlohmann::json::parse(read_all(report));
    EXPECT_EQ(script["recording"]["bug_report"]["last_minute_from"], 0.0) << script["recording"];
    nlohmann::json last;
    ASSERT_EQ(replay(report, last), 0) << last;
    EXPECT_EQ(last["matched"], true) << last;
    // One report for a burst of errors, not one a frame.
    xdotool("key --window " + window_ + " F9");
    ASSERT_TRUE(wait_for(
        [&] {
            const std::string text = log();
            return text.find("no recording started") != text.rfind("no recording started");
        },
        10.0));
    stop_game();
    const std::string text = log();
    EXPECT_EQ(text.find("in the bug report "), text.rfind("in the bug report ")) << text;
}

// The real game from its start scene on a fresh store, pressed only through X events.
class GameWindowTest : public WindowTest {
  protected:
    std::string scene_args() const override { return "--scene Home"; }
    // Clicks window pixel (x, y) from the top-left, then waits until the game has taken the
    // click in: F1 (debug lines) logs as soon as the game reads it, and the game reads it
    // only after the click, so the next input lands after the click's frame.
    void click_at(int x, int y) {
        move_to(x, y);
        xdotool("click 1");
        sync_with_the_game();
    }
    // Presses F1 and waits until the game has read it (frames have run since).
    void sync_with_the_game() {
        const auto toggles = [&] {
            const std::string text = log();
            std::size_t count = 0;
            for (std::size_t at = text.find("debug lines "); at != std::string::npos;
                 at = text.find("debug lines ", at + 1)) {
                ++count;
            }
            return count;
        };
        const std::size_t before = toggles();
        xdotool("key --window " + window_ + " F1");
        EXPECT_TRUE(wait_for([&] { return toggles() > before; }, 20.0)) << log();
    }
};

// Pixel centres in the 1280x720 window (from the top-left), from the menu's layout and the
// test ads' layout: the control of a full-screen test ad sits at the top right.
constexpr int kOkX = 810, kOkY = 500;          // privacy notice OK
constexpr int kPlayX = 640, kPlayY = 320;      // PLAY
constexpr int kLevel1X = 420, kLevel1Y = 240;  // level button "1"
constexpr int kAdControlX = 1139, kAdControlY = 72;

TEST_F(GameWindowTest, MenuThroughThePrivacyNoticeAndAClosedInterstitialToLevelOne) {
    // The menu runs: its interstitial is ready a second after the start (the test ads'
    // setting), behind the privacy notice.
    ASSERT_TRUE(logged("HandleInterstitialLoaded event received")) << log();
    click_at(kOkX, kOkY);
    click_at(kPlayX, kPlayY);
    click_at(kLevel1X, kLevel1Y);
    // The level button asks for an interstitial; the test ad covers the screen with Close.
    ASSERT_TRUE(logged("HandleInterstitialOpened event received")) << log();
    click_at(kAdControlX, kAdControlY);
    EXPECT_TRUE(logged("HandleInterstitialClosed event received")) << log();
    // Scene "1" comes 4 s of game time after the press and gets its navigation mesh.
    EXPECT_TRUE(logged("navigation: scene '1'", 20.0)) << log();
    stop_game();
    EXPECT_NE(log().find("window closed after"), std::string::npos) << log();
}

// Level 1 played by X events, with a script that only watches the clock: the instructions'
// PLAY, the shop, a coins video watched to its end, and a second one skipped on the test
// ad's Skip control.
class LevelOneWindowTest : public GameWindowTest {
  protected:
    std::string scene_args() const override {
        return "--scene 1 --script " +
               single_quoted(std::string(TRIFORM_TEST_DATA_DIR) + "/app/level_one_clock.json");
    }
    std::string out() { return read_all(dir_ / "stdout"); }
};

// Level 1's buttons, and where a coins offer's Watch button sits, from their layouts.
constexpr int kInstructionsPlayX = 640, kInstructionsPlayY = 518;
constexpr int kShopX = 1014, kShopY = 138;
constexpr int kCoinsItemX = 150, kCoinsItemY = 250;
constexpr int kWatchX = 490, kWatchY = 570;

TEST_F(LevelOneWindowTest, CoinsVideoWatchedToTheEndPaysAndSkipOnTheTestAdEndsTheNext) {
    ASSERT_TRUE(wait_for([&] { return out().find("play area on") != std::string::npos; }, 60.0))
        << out() << log();
    click_at(kInstructionsPlayX, kInstructionsPlayY);
    click_at(kShopX, kShopY);
    click_at(kCoinsItemX, kCoinsItemY);
    click_at(kWatchX, kWatchY);
    ASSERT_TRUE(logged("reward video shown")) << log();
    // The test video runs its 5 s and pays.
    ASSERT_TRUE(logged("reward video finished", 30.0)) << log();

    click_at(kCoinsItemX, kCoinsItemY);
    click_at(kWatchX, kWatchY);
    ASSERT_TRUE(wait_for(
        [&] {
            const std::string text = log();
            return text.find("reward video shown") != text.rfind("reward video shown");
        },
        10.0))
        << log();
    click_at(kAdControlX, kAdControlY);
    EXPECT_TRUE(logged("The ad was skipped before reaching the end.")) << log();
    stop_game();
    const std::string text = log();
    EXPECT_EQ(text.find("reward video finished"), text.rfind("reward video finished"))
        << "the skipped video paid too\n"
        << text;
    // The 100 coins of the watched video were saved to the store the game quit with.
    {
        std::ofstream(dir_ / "coins.json")
            << R"({"actions": [{"at": 0, "do": "query", "get": [{"store_int": "Coins"}]}]})";
    }
    const std::string command = std::string(TRIFORM_BINARY_DIR) + "/app/triform sim --scene 1 " +
                                "--script " + single_quoted((dir_ / "coins.json").string()) +
                                " --store " + single_quoted((dir_ / "store.db").string()) + " > " +
                                single_quoted((dir_ / "coins.out").string()) + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << read_all(dir_ / "coins.out");
    EXPECT_NE(read_all(dir_ / "coins.out").find(R"({"store_int":"Coins","value":100})"),
              std::string::npos)
        << read_all(dir_ / "coins.out");
}

// The mouse yard by X events: the primary button held on the Robot's mouse knob and dragged
// up walks the Robot forward; letting go stops it and lets the knob go.
class MouseYardWindowTest : public GameWindowTest {
  protected:
    std::string scene_args() const override {
        return "--scene 'Mouse Yard' --script " +
               single_quoted(std::string(TRIFORM_TEST_DATA_DIR) + "/app/mouse_yard_clock.json");
    }
    // The Robot's z and whether its knob is held, from the latest query line.
    bool latest(float& z, bool& held) {
        // Only whole lines: the game may be writing the last one as it is read.
        std::string text = read_all(dir_ / "stdout");
        text.erase(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
        const std::vector<nlohmann::json> lines = triform::json_lines(text);
        if (lines.empty()) {
            return false;
        }
        const nlohmann::json& results = lines.back()["results"];
        z = results[0]["value"][2].get<float>();
        held = results[1]["value"].get<bool>();
        return true;
    }
};

// The Robot's knob rests at (0.12, 0.1767) of the screen: pixel (154, 593) from the top-left.
constexpr int kYardKnobX = 154, kYardKnobY = 593;

TEST_F(MouseYardWindowTest, TheMouseHeldOnTheKnobAndDraggedUpWalksTheRobot) {
    float start_z = 0.0f;
    bool held = true;
    ASSERT_TRUE(wait_for([&] { return latest(start_z, held); }, 60.0)) << log();
    EXPECT_FALSE(held);
    move_to(kYardKnobX, kYardKnobY);
    xdotool("mousedown 1");
    for (int step = 1; step <= 4; ++step) {
        move_to(kYardKnobX, kYardKnobY - step * 10);  // 40 px up: the walk band
    }
    float z = start_z;
    EXPECT_TRUE(wait_for([&] { return latest(z, held) && held && z > start_z + 3.0f; }, 60.0))
        << "the Robot walked from " << start_z << " to " << z << "\n"
        << read_all(dir_ / "stdout");
    xdotool("mouseup 1");
    EXPECT_TRUE(wait_for([&] { return latest(z, held) && !held; }, 30.0)) << log();
    float stopped = z;
    ASSERT_TRUE(wait_for(
        [&] {
            float now = 0.0f;
            bool h = false;
            if (!latest(now, h)) {
                return false;
            }
            const bool same = now == stopped;
            stopped = now;
            return same;
        },
        30.0));
    stop_game();
}

// Level 1 on the desktop by X events: the Robot's joystick object carries the touch joystick
// and its mouse twin, and in a window the twin acts: the primary button held on the knob and
// dragged up walks the Robot; letting go lets the knob go.
class LevelOneMouseWindowTest : public GameWindowTest {
  protected:
    std::string scene_args() const override {
        return "--scene 1 --script " + single_quoted(std::string(TRIFORM_TEST_DATA_DIR) +
                                                     "/app/level_one_mouse_watch.json");
    }
    std::string out() { return read_all(dir_ / "stdout"); }
    // Where the Robot stands (x, z) and whether the mouse twin holds its knob, from the latest
    // whole query line of the Robot.
    bool latest(glm::vec2& at, bool& held) {
        std::string text = out();
        text.erase(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
        const std::vector<nlohmann::json> lines = triform::json_lines(text);
        if (lines.empty() || lines.back().value("label", "") != "robot") {
            return false;
        }
        const nlohmann::json& results = lines.back()["results"];
        at = {results[0]["value"][0].get<float>(), results[0]["value"][2].get<float>()};
        held = results[1]["value"].get<bool>();
        return true;
    }
};

TEST_F(LevelOneMouseWindowTest, TheMouseTwinOfTheRobotsJoystickWalksTheRobot) {
    ASSERT_TRUE(wait_for([&] { return out().find("play area on") != std::string::npos; }, 60.0))
        << out() << log();
    click_at(kInstructionsPlayX, kInstructionsPlayY);
    glm::vec2 start;
    bool held = true;
    ASSERT_TRUE(wait_for([&] { return latest(start, held); }, 30.0)) << out() << log();
    EXPECT_FALSE(held);
    move_to(kYardKnobX, kYardKnobY);  // the level's knob rests where the yard's does
    xdotool("mousedown 1");
    for (int step = 1; step <= 4; ++step) {
        move_to(kYardKnobX, kYardKnobY - step * 10);  // 40 px up: out of the low band
    }
    glm::vec2 at = start;
    EXPECT_TRUE(
        wait_for([&] { return latest(at, held) && held && glm::distance(at, start) > 3.0f; }, 60.0))
        << "the Robot went from " << start.x << ", " << start.y << " to " << at.x << ", " << at.y
        << "\n"
        << out();
    xdotool("mouseup 1");
    EXPECT_TRUE(wait_for([&] { return latest(at, held) && !held; }, 30.0)) << out() << log();
    stop_game();
}

// Two real touchscreen fingers pinch level 1's camera in the window. A virtual X display has
// no touch device, so the fingers go in through the window's finger feed (TRIFORM_FINGER_FEED):
// the game pushes each line as an SDL finger event into SDL's own queue, and the window's event
// loop takes it from there as it takes a touch screen's: finger slots, the frame's batch, Input.
class LevelOnePinchWindowTest : public GameWindowTest {
  protected:
    std::string environment() const override {
        return "env TRIFORM_FINGER_FEED=" + single_quoted(feed().string()) + " ";
    }
    std::string scene_args() const override {
        return "--scene 1 --script " + single_quoted(std::string(TRIFORM_TEST_DATA_DIR) +
                                                     "/app/level_one_camera_watch.json");
    }
    fs::path feed() const { return dir_ / "fingers"; }
    std::string out() { return read_all(dir_ / "stdout"); }
    void feed_lines(const std::string& lines) { std::ofstream(feed(), std::ios::app) << lines; }
    // The camera's field of view from the latest whole line, and how many lines there are.
    bool latest(float& fov, std::size_t& lines_seen) {
        std::string text = out();
        text.erase(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
        const std::vector<nlohmann::json> lines = triform::json_lines(text);
        if (lines.empty() || lines.back().value("label", "") != "camera") {
            return false;
        }
        fov = lines.back()["results"][0]["value"].get<float>();
        lines_seen = lines.size();
        return true;
    }
    // Waits for a newer camera line than the one seen (frames have run since).
    float next_fov(std::size_t& lines_seen) {
        const std::size_t before = lines_seen;
        float fov = 0.0f;
        EXPECT_TRUE(wait_for([&] { return latest(fov, lines_seen) && lines_seen > before; }, 30.0))
            << out() << log();
        return fov;
    }
};

TEST_F(LevelOnePinchWindowTest, TwoFingersOpeningNarrowTheViewAndClosingWidenIt) {
    ASSERT_TRUE(wait_for([&] { return out().find("play area on") != std::string::npos; }, 60.0))
        << out() << log();
    click_at(kInstructionsPlayX, kInstructionsPlayY);
    std::size_t seen = 0;
    float before = 0.0f;
    ASSERT_TRUE(wait_for([&] { return latest(before, seen); }, 30.0)) << out() << log();
    before = next_fov(seen);  // after the click's frames

    // Two fingers down either side of the middle, then opening in steps, a frame apart.
    feed_lines("down 11 0.44 0.45\ndown 12 0.56 0.45\n");
    next_fov(seen);
    for (int step = 1; step <= 3; ++step) {
        const float spread = 0.06f + 0.04f * static_cast<float>(step);
        feed_lines("move 11 " + std::to_string(0.5f - spread) + " 0.45\nmove 12 " +
                   std::to_string(0.5f + spread) + " 0.45\n");
        next_fov(seen);
    }
    const float opened = next_fov(seen);
    EXPECT_LT(opened, before - 1.0f) << "the view did not narrow";

    // Closing again widens it; lifting both leaves it where it is.
    feed_lines("move 11 0.47 0.45\nmove 12 0.53 0.45\n");
    next_fov(seen);
    feed_lines("up 11 0.47 0.45\nup 12 0.53 0.45\n");
    const float closed = next_fov(seen);
    EXPECT_GT(closed, opened + 1.0f) << "the view did not widen";
    EXPECT_EQ(next_fov(seen), closed);
    EXPECT_TRUE(logged("finger feed: touch events from")) << log();
    stop_game();
}

// Level 1's lake by X events: the Robot, stood in the water before an enemy submarine by a
// script that only watches, turns into the Shark at a tap of its button, climbs while UP is
// held, dives back while DOWN is, and sinks the submarine with FIRE held.
class LakeWindowTest : public GameWindowTest {
  protected:
    std::string scene_args() const override {
        return "--scene 1 --script " +
               single_quoted(std::string(TRIFORM_TEST_DATA_DIR) + "/app/lake_watch.json");
    }
    // The last "lake" report: water flag, form, Shark controls shown, Shark position, dead.
    nlohmann::json last_report() {
        const std::string text = read_all(dir_ / "stdout");
        std::istringstream lines(text);
        nlohmann::json last;
        for (std::string line; std::getline(lines, line);) {
            const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
            if (!j.is_discarded() && j.value("label", "") == "lake") {
                last = j["results"];
            }
        }
        return last;
    }
    template <typename F>
    bool report_shows(F holds, double seconds) {
        return wait_for(
            [&] {
                const nlohmann::json r = last_report();
                return r.is_array() && r.size() == 5 && holds(r);
            },
            seconds);
    }
};

// From the Robot's and the Shark's layouts (1280x720, from the top-left).
constexpr int kRobotSharkX = 1102, kRobotSharkY = 250;
constexpr int kSharkUpX = 1184, kSharkUpY = 424;
constexpr int kSharkDownX = 984, kSharkDownY = 630;
constexpr int kSharkFireX = 1154, kSharkFireY = 594;

TEST_F(LakeWindowTest, TheSharkButtonClimbDiveAndFireByXEvents) {
    ASSERT_TRUE(wait_for(
        [&] { return read_all(dir_ / "stdout").find("play area on") != std::string::npos; }, 60.0))
        << log();
    click_at(kInstructionsPlayX, kInstructionsPlayY);
    ASSERT_TRUE(report_shows([](const nlohmann::json& r) { return r[0]["value"] == true; }, 20.0))
        << "the Robot never stood in the water\n"
        << last_report();

    click_at(kRobotSharkX, kRobotSharkY);
    ASSERT_TRUE(report_shows(
        [](const nlohmann::json& r) { return r[1]["value"] == 3 && r[2]["value"] == true; }, 30.0))
        << "no Shark with its controls\n"
        << last_report();

    const double start_height = last_report()[3]["value"][1].get<double>();
    move_to(kSharkUpX, kSharkUpY);
    xdotool("mousedown 1");
    const bool climbed = report_shows(
        [&](const nlohmann::json& r) {
            return r[3]["value"][1].get<double>() > start_height + 1.0;
        },
        20.0);
    xdotool("mouseup 1");
    EXPECT_TRUE(climbed) << "UP did not lift the Shark from " << start_height << "\n"
                         << last_report();

    // Down again to the lake's floor, level with the submarine's hull.
    move_to(kSharkDownX, kSharkDownY);
    xdotool("mousedown 1");
    const bool dived = report_shows(
        [](const nlohmann::json& r) { return r[3]["value"][1].get<double>() < 0.7; }, 20.0);
    xdotool("mouseup 1");
    EXPECT_TRUE(dived) << "DOWN did not lower the Shark\n" << last_report();

    move_to(kSharkFireX, kSharkFireY);
    xdotool("mousedown 1");
    const bool sunk =
        report_shows([](const nlohmann::json& r) { return r[4]["value"] == true; }, 30.0);
    xdotool("mouseup 1");
    EXPECT_TRUE(sunk) << "the twin guns did not sink the submarine\n" << last_report();
    stop_game();
}

// F9 starts a recording (the menu restarts), F9 again writes it; the replay matches it.
TEST_F(GameWindowTest, FNineRecordsFromARestartOfTheSceneToTheSecondPress) {
    ASSERT_TRUE(logged("HandleInterstitialLoaded event received")) << log();
    xdotool("key --window " + window_ + " F9");
    ASSERT_TRUE(logged("recording input from the start of scene 'Home'")) << log();
    click_at(kOkX, kOkY);
    click_at(kPlayX, kPlayY);
    xdotool("key --window " + window_ + " F9");
    ASSERT_TRUE(logged("recording of ")) << log();
    const fs::path recording = logged_path(" frames written to ");
    ASSERT_TRUE(fs::exists(recording)) << recording << "\n" << log();
    EXPECT_EQ(recording.parent_path(), dir_);
    const nlohmann::json script = nlohmann::json::parse(read_all(recording));
    // The presses after the restart, and nothing from before it.
    int presses = 0;
    for (const nlohmann::json& action : script["actions"]) {
        presses += action["do"] == "mouse" && action.value("down", false);
    }
    EXPECT_EQ(presses, 2) << script["actions"];
    nlohmann::json last;
    ASSERT_EQ(replay(recording, last), 0) << last;
    EXPECT_EQ(last["matched"], true) << last;
    EXPECT_EQ(last["hash_checks"], recorded_frames(script) / 30) << last;
}

// A crash writes the bug report before the process dies; it replays.
TEST_F(GameWindowTest, ACrashWritesABugReportThatReplays) {
    ASSERT_TRUE(logged("HandleInterstitialLoaded event received")) << log();
    click_at(kOkX, kOkY);
    ASSERT_EQ(kill(game_pid(), SIGSEGV), 0);
    ASSERT_TRUE(logged("the game crashed (signal 11); its last input is in ")) << log();
    stop_game();
    const fs::path report = logged_path("its last input is in ");
    ASSERT_TRUE(fs::exists(report)) << report << "\n" << log();
    nlohmann::json last;
    ASSERT_EQ(replay(report, last), 0) << last;
    EXPECT_EQ(last["matched"], true) << last;
}

// A game played by X events in the window and recorded (--record), then replayed headless by
// `triform sim --script`: the menu, level 1, a fight (FIRE held), a walk into the lake on the
// stick and the Robot turned into the Shark. Every hash the window wrote matches; with one
// press left out, the replay names the first frame that differs. F10 writes a bug report. A
// script that only reads the game (the water flag and the form) says when the Robot is in the
// water and when the Shark is out.
class RecordingWindowTest : public GameWindowTest {
  protected:
    std::string scene_args() const override {
        // At most twice real time, drawing one frame in four: the test waits on the game's
        // state, never on the clock, and the Robot crosses the lake's shallows in about 2 s of
        // game time, which the test's reaction must stay well inside.
        return "--scene Home --record " + single_quoted(recording().string()) + " --script " +
               single_quoted(std::string(TRIFORM_TEST_DATA_DIR) + "/app/form_watch.json") +
               " --speed 2 --draw-every 4";
    }
    fs::path recording() const { return dir_ / "recording.json"; }

    // Waits until the watch script's latest line (water flag, form, switching) holds.
    template <typename F>
    bool watch_shows(F holds, double seconds) {
        return wait_for(
            [&] {
                std::string text = read_all(dir_ / "stdout");
                text.erase(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
                const std::vector<nlohmann::json> lines = triform::json_lines(text);
                return !lines.empty() && lines.back().contains("results") &&
                       holds(lines.back()["results"]);
            },
            seconds);
    }
};

// Level 1's stick at rest, from its layout: a press there backs the Robot up, towards the lake.
constexpr int kRobotStickX = 154, kRobotStickY = 593;

TEST_F(RecordingWindowTest, AGameRecordedByXEventsReplaysHeadlessToTheSameHashes) {
    ASSERT_TRUE(logged("HandleInterstitialLoaded event received")) << log();
    click_at(kOkX, kOkY);
    click_at(kPlayX, kPlayY);
    click_at(kLevel1X, kLevel1Y);
    ASSERT_TRUE(logged("HandleInterstitialOpened event received")) << log();
    click_at(kAdControlX, kAdControlY);
    ASSERT_TRUE(logged("navigation: scene '1'", 20.0)) << log();
    ASSERT_TRUE(
        watch_shows([](const nlohmann::json& r) { return !r[3]["value"].is_null(); }, 120.0))
        << "level 1's play area never came on\n"
        << log();
    click_at(kInstructionsPlayX, kInstructionsPlayY);
    // The fight: FIRE held at the enemies for a few frames.
    move_to(kSharkFireX, kSharkFireY);  // the Robot's FIRE sits where the Shark's does
    xdotool("mousedown 1");
    for (int shots = 0; shots < 3; ++shots) {
        sync_with_the_game();
    }
    xdotool("mouseup 1");
    // Backing up on the stick into the lake, then the Shark's button.
    move_to(kRobotStickX, kRobotStickY);
    xdotool("mousedown 1");
    const bool in_water =
        watch_shows([](const nlohmann::json& r) { return r[0]["value"] == true; }, 120.0);
    xdotool("mouseup 1");
    ASSERT_TRUE(in_water) << "the Robot never reached the lake\n" << read_all(dir_ / "stdout");
    click_at(kRobotSharkX, kRobotSharkY);
    ASSERT_TRUE(watch_shows(
        [](const nlohmann::json& r) { return r[1]["value"] == 3 && r[2]["value"] == false; },
        120.0))
        << "no Shark\n"
        << read_all(dir_ / "stdout");
    xdotool("key --window " + window_ + " F10");
    ASSERT_TRUE(logged("bug report: the last")) << log();
    stop_game();
    ASSERT_TRUE(logged("recording of ")) << log();

    // Every check the recording holds (one every 30 of its frames) matches, and the game it
    // replays ends as the Shark.
    nlohmann::json script = nlohmann::json::parse(read_all(recording()));
    const long frames = recorded_frames(script);
    ASSERT_GE(frames, 30) << script["frame_times"];
    // Checks list only what changed: a few kilobytes a second, where listing every item of
    // level 1 once is some 200 KB.
    const double bytes = static_cast<double>(fs::file_size(recording()));
    std::cout << "recording: " << bytes << " bytes for " << script["until"] << " s, " << frames
              << " frames" << std::endl;
    EXPECT_LT(bytes / script["until"].get<double>(), 10000.0) << bytes;
    script["actions"].push_back({{"at", script["until"]},
                                 {"do", "query"},
                                 {"get", {{{"static", "TransformScript"}, {"name", "n"}}}}});
    std::ofstream(dir_ / "with_query.json") << script.dump();
    std::vector<nlohmann::json> lines;
    ASSERT_EQ(replay(dir_ / "with_query.json", lines), 0) << lines.back() << "\n" << log();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back()["matched"], true) << lines.back();
    EXPECT_EQ(lines.back()["hash_checks"], frames / 30) << lines.back();
    EXPECT_EQ(lines[lines.size() - 2]["results"][0]["value"], 3) << lines[lines.size() - 2];

    // F10's bug report (the crash and error-line tests replay theirs): from the earliest scene
    // start within the last minute, the menu's or level 1's.
    const std::string text = log();
    const std::size_t at = text.find(" written to ", text.find("bug report: the last"));
    const fs::path report = text.substr(at + 12, text.find(" (replay", at) - at - 12);
    ASSERT_TRUE(fs::exists(report)) << report;
    const nlohmann::json from = nlohmann::json::parse(read_all(report))["recording"]["scene"];
    EXPECT_TRUE(from == "Home" || from == "1") << from;
    nlohmann::json last;

    // The privacy notice's OK left out: the game stays on the notice from that press on.
    script = nlohmann::json::parse(read_all(recording()));
    nlohmann::json& actions = script["actions"];
    double pressed_at = -1;
    for (auto it = actions.begin(); it != actions.end(); ++it) {
        if ((*it)["do"] == "mouse" && it->value("down", false)) {
            pressed_at = (*it)["at"].get<double>();
            actions.erase(it);
            break;
        }
    }
    ASSERT_GE(pressed_at, 0.0);
    std::ofstream(dir_ / "cut.json") << script.dump();
    ASSERT_EQ(replay(dir_ / "cut.json", last), 1) << last;
    EXPECT_NE(last.value("error", "").find("the replay differs from the recording after frame"),
              std::string::npos)
        << last;
    // The press came before frame `pressed_frame` + 1; the OK takes effect on its release a
    // few frames on: the first or second check after it sees the difference.
    long pressed_frame = 0;
    double now = 0.0;
    for (const nlohmann::json& run : script["frame_times"]) {
        for (long i = 0; i < run[0].get<long>() && now + 1e-9 < pressed_at; ++i) {
            now += run[1].get<double>();
            ++pressed_frame;
        }
    }
    std::vector<long> checks_after;
    for (const nlohmann::json& check : script["hash_checks"]) {
        if (check["frame"].get<long>() > pressed_frame && checks_after.size() < 2) {
            checks_after.push_back(check["frame"].get<long>());
        }
    }
    ASSERT_FALSE(checks_after.empty());
    EXPECT_TRUE(last["frame"] == checks_after.front() || last["frame"] == checks_after.back())
        << last << " pressed before frame " << pressed_frame + 1;
}

}  // namespace

namespace {

// `triform --script` plays a runner script in the real window (on a virtual display): the
// walk-through the headless runner plays, from the menu to level 2's unlock, here in the
// window's own loop, unpaced, with the same state at every step. Only the state is read, so
// the window draws one frame in ten (in a small window) to keep the software renderer quick.
TEST(WindowScriptTest, PlaysTheWalkthroughInTheWindowAndClosesAtTheEnd) {
    if (!have_tool("xvfb-run")) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps.sh)";
    }
    const fs::path dir =
        fs::path(::testing::TempDir()) / ("triform_window_script_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string script = std::string(TRIFORM_TEST_DATA_DIR) + "/sim/walkthrough.json";
    const std::string command =
        "xvfb-run -a -n " + std::to_string(100 + (getpid() + 400) % 800) +
        " -s '-screen 0 1280x720x24' " + std::string(TRIFORM_BINARY_DIR) +
        "/app/triform --size 480x270 --speed 0 --draw-every 10 --script " + single_quoted(script) +
        " --store " + single_quoted((dir / "store.db").string()) + " > " +
        single_quoted((dir / "out").string()) + " 2> " + single_quoted((dir / "err").string());
    ASSERT_EQ(std::system(command.c_str()), 0) << read_all(dir / "err");
    const std::string err = read_all(dir / "err");
    EXPECT_NE(err.find("window 480x270"), std::string::npos) << err;
    EXPECT_NE(err.find("window closed after"), std::string::npos) << err;
    triform::expect_walkthrough(triform::json_lines(read_all(dir / "out")));
    fs::remove_all(dir);
}

// `triform sim --screenshot` renders headless (no display needed) at the requested size.
TEST(ScreenshotCommandTest, WritesTheFrameAtTheRequestedTimeAndSize) {
    const fs::path dir =
        fs::path(::testing::TempDir()) / ("triform_screenshot_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path png = dir / "shot.png";
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(TRIFORM_BINARY_DIR) +
        "/app/triform sim --seconds 0.5 --screenshot " + png.string() +
        " --at 0.25 --size 320x240 > " + (dir / "out").string() + " 2> " + (dir / "err").string();
    ASSERT_EQ(std::system(command.c_str()), 0) << read_all(dir / "err");
    EXPECT_NE(read_all(dir / "err").find("screenshot at 0.2"), std::string::npos)
        << read_all(dir / "err");
    std::string error;
    const auto image = triform::render::load_image(png, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->size, glm::ivec2(320, 240));
    // Not an empty target: the demo's sky and ground differ from top to bottom.
    const glm::u8vec4 top = image->pixel(160, 5);
    const glm::u8vec4 bottom = image->pixel(20, 200);
    EXPECT_NE(top, bottom);
    fs::remove_all(dir);
}

TEST(ScreenshotCommandTest, TimeAfterTheRunIsAnError) {
    const std::string command = std::string(TRIFORM_BINARY_DIR) +
                                "/app/triform sim --seconds 0.1 --screenshot /nonexistent/x.png "
                                "--at 5 > /dev/null 2>&1";
    EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 2);
}

}  // namespace
