/*
 * Implements the program's commands, each from its argument list to an exit code. A command runs
 * parse(), stops there for help or a bad option, then fills GameOptions and initialises one
 * GameApp before it uses content or scenes. Simulating and playing let prepare_replay() pick the
 * scene and starting state from a recording, then call start_scene() and pass control to a script
 * runner, the window or a short headless demo. One option table serves the commands, so an option
 * that a command does not read is accepted without effect. Setup failures return 2, while 1 from
 * checking or baking means problems in the content.
 */
#include "app/commands.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>

#include "app/bot/bot_campaign.h"
#include "app/bot/bot_player.h"
#include "app/build_identity.h"
#include "app/game_app.h"
#include "app/nav_bakes.h"
#include "app/window_app.h"
#include "app/window_recorder.h"
#include "platform/app/random.h"
#include "platform/core/json_file.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/gl_context.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/screenshot.h"
#include "platform/runner/input_recording.h"
#include "platform/runner/sim_runner.h"

namespace triform {
namespace {

// An empty string or empty optional means the option was not given, and the commands choose their
// default from that. Use the values only while error is empty: parse() stops at the first problem,
// so the options after it are still at their defaults.
struct ParsedArgs {
    std::string scene;
    std::string scene_file;
    std::string scene_name;  // what a --scene-file scene is called; default: its path
    std::string store;
    std::string script;
    std::string content;
    std::string screenshot;
    double screenshot_at = -1;
    bool debug_lines = false;
    glm::ivec2 size{1280, 720};
    // --safe-area: "phone" for a phone's typical insets, or four pixel insets.
    bool phone_safe_area = false;
    // Used only when phone_safe_area is false, so if both forms are given the phone preset wins,
    // whichever came last.
    std::optional<SafeAreaInsets> safe_area;
    // Optional, because these two replace the script's "until" and "dt" only when given; no number
    // could stand for "leave the script's own".
    std::optional<double> seconds;
    std::optional<double> dt;
    double speed = 1.0;
    long draw_every = 1;
    // 0 means not given. The play command then uses the recorder's own interval, while the sim
    // command passes the 0 on to the runner.
    long hash_every = 0;
    std::string record;
    // Optional because 0 is a valid seed.
    std::optional<std::uint64_t> seed;
    bool quiet_log = true;
    bool bot = false;
    bool trace = false;
    int last_level = 9;
    double budget = 420.0;
    bool help = false;
    std::string error;
};

// Reads the list once from left to right; a repeated option replaces its earlier value. The error
// text carries no command name, since each caller puts its own in front. Limits that belong to one
// command, such as the bot's one-digit --scene, are checked by that command afterwards.
ParsedArgs parse(const std::vector<std::string>& args) {
    ParsedArgs p;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i onto it, so the loop does not read the value as an
        // option: in "--size 640x480 --log" the loop goes on at --log. The reference a stays on
        // the option's own text for the messages, as it is bound to the element and not to i.
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) {
                p.error = a + " needs a value";
                return {};
            }
            return args[++i];
        };
        // strtod must use up the whole text: "1.5" passes, while "1.5s" stops at the s and is an
        // error. It also reads "nan" and "inf" as numbers, so a range check that must refuse those
        // has to be written with them in mind.
        auto number = [&]() -> double {
            const std::string text = value();
            char* end = nullptr;
            const double v = std::strtod(text.c_str(), &end);
            if (text.empty() || end == nullptr || *end != '\0') {
                p.error = a + " needs a number";
            }
            return v;
        };
        if (a == "--help" || a == "-h") {
            p.help = true;
        } else if (a == "--scene") {
            p.scene = value();
        } else if (a == "--scene-file") {
            p.scene_file = value();
        } else if (a == "--scene-name") {
            p.scene_name = value();
        } else if (a == "--store") {
            p.store = value();
        } else if (a == "--script") {
            p.script = value();
        } else if (a == "--content") {
            p.content = value();
        } else if (a == "--debug-lines") {
            p.debug_lines = true;
        } else if (a == "--screenshot") {
            p.screenshot = value();
        } else if (a == "--size") {
            const std::string text = value();
            int w = 0;
            int h = 0;
            // Catches trailing text: "1280x720" fills two fields and passes, while "1280x720p"
            // also fills this one, so sscanf returns 3 and the size is refused.
            char extra = 0;
            if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &extra) != 2 || w < 16 || h < 16 ||
                w > 8192 || h > 8192) {
                p.error =
                    "--size needs WIDTHxHEIGHT such as 1280x720 (16 to 8192), got '" + text + "'";
            }
            p.size = {w, h};
        } else if (a == "--safe-area") {
            const std::string text = value();
            // The four numbers come in the order left, right, bottom, top. As with --size, an
            // extra character makes the count wrong: "96,96,22,0" converts 4 fields and
            // "96,96,22,0px" converts 5. Opposite insets are also limited as a pair, so 5000 on
            // the left and 5000 on the right is refused.
            SafeAreaInsets insets;
            char extra = 0;
            if (text == "phone") {
                p.phone_safe_area = true;
            } else if (std::sscanf(text.c_str(), "%f,%f,%f,%f%c", &insets.left, &insets.right,
                                   &insets.bottom, &insets.top, &extra) == 4 &&
                       insets.left >= 0 && insets.right >= 0 && insets.bottom >= 0 &&
                       insets.top >= 0 && insets.left + insets.right < 8192 &&
                       insets.bottom + insets.top < 8192) {
                p.safe_area = insets;
            } else if (p.error.empty()) {
                // Reached only while there is no error yet, so a missing value keeps the "needs a
                // value" message.
                p.error =
                    "--safe-area needs 'phone' or LEFT,RIGHT,BOTTOM,TOP pixels such as "
                    "96,96,22,0, got '" +
                    text + "'";
            }
        } else if (a == "--at") {
            p.screenshot_at = number();
        } else if (a == "--seconds") {
            p.seconds = number();
        } else if (a == "--dt") {
            p.dt = number();
        } else if (a == "--speed") {
            p.speed = number();
            if (p.error.empty() && p.speed < 0) {
                p.error = "--speed needs 0 (unpaced) or more";
            }
        } else if (a == "--draw-every") {
            const double n = number();
            // Written as !(n >= 1) because NaN compares false with everything: n < 1 would let it
            // through. The floor test refuses fractions such as 2.5.
            if (p.error.empty() && (!(n >= 1) || n > 1e6 || n != std::floor(n))) {
                p.error = "--draw-every needs a whole number of frames from 1";
            }
            // The cast happens only for a number that passed the check, as converting a double
            // that does not fit in a long is undefined.
            p.draw_every = p.error.empty() ? static_cast<long>(n) : 1;
        } else if (a == "--hash-every") {
            const double n = number();
            if (p.error.empty() && (!(n >= 1) || n > 1e9 || n != std::floor(n))) {
                p.error = "--hash-every needs a whole number of frames from 1";
            }
            p.hash_every = p.error.empty() ? static_cast<long>(n) : 0;
        } else if (a == "--record") {
            p.record = value();
        } else if (a == "--seed") {
            const std::string text = value();
            char* end = nullptr;
            // strtoull sets errno on overflow but does not clear it on success, so an ERANGE left
            // from an earlier call would refuse a good seed.
            errno = 0;
            const unsigned long long seed = std::strtoull(text.c_str(), &end, 10);
            // The minus sign is tested by hand because strtoull accepts it and wraps: "-1" would
            // become 18446744073709551615.
            if (text.empty() || text[0] == '-' || *end != '\0' || errno == ERANGE) {
                p.error = "--seed needs a whole number from 0 to 18446744073709551615, got '" +
                          text + "'";
            } else {
                p.seed = seed;
            }
        } else if (a == "--log") {
            p.quiet_log = false;
        } else if (a == "--trace") {
            p.trace = true;
        } else if (a == "--bot") {
            p.bot = true;
        } else if (a == "--last") {
            const double last = number();
            p.last_level = static_cast<int>(last);
            // Comparing with the truncated value refuses fractions: 3.5 is stored as 3 and the two
            // differ.
            if (p.error.empty() && (last < 1 || last > 9 || last != p.last_level)) {
                p.error = "--last needs a level number 1 to 9";
            }
        } else if (a == "--budget") {
            p.budget = number();
            if (p.error.empty() && !(p.budget > 0 && p.budget < 1e6)) {
                p.error = "--budget needs seconds above 0";
            }
        } else {
            p.error = "unknown option '" + a + "'";
        }
        // Stopping here keeps the first message; a later bad option would otherwise replace it.
        if (!p.error.empty()) {
            break;
        }
    }
    // Checked after the loop, because the two options may come in either order.
    if (p.error.empty() && !p.scene_name.empty() && p.scene_file.empty()) {
        p.error = "--scene-name names a --scene-file scene; give --scene-file too";
    }
    return p;
}

// An unknown --scene is an error that lists what the build has, before any window opens.
bool scene_is_in_build(const GameApp& game, const std::string& scene, std::string& error) {
    // An empty name passes, as it stands for the build's start scene, which start_scene() fills in
    // later.
    if (scene.empty() || game.content().has_scene(scene)) {
        return true;
    }
    error = "could not load scene '" + scene + "': it is not in the build, whose scenes are";
    const char* separator = " ";
    for (const std::string& name : game.content().scene_names()) {
        error += separator;
        error += "'" + name + "'";
        separator = ", ";
    }
    return false;
}

// With neither form given, the input's insets are left as they are.
void apply_safe_area(const ParsedArgs& p, Input& input) {
    if (p.phone_safe_area) {
        input.set_typical_phone_safe_area();
    } else if (p.safe_area) {
        input.set_safe_area_insets(*p.safe_area);
    }
}

// A headless GL target that renders the running scene to PNG files (sim --screenshot).
class ScreenshotCamera {
  public:
    // The only way to get a camera, as the constructor is private. The window comes first because
    // the renderers need its GL context, and the scene renderer is built on the renderer. Returns
    // null when no headless window can be made; callers must test for that before they install a
    // frame callback.
    static std::unique_ptr<ScreenshotCamera> open(GameApp& game, glm::ivec2 size,
                                                  bool debug_lines) {
        std::unique_ptr<ScreenshotCamera> camera(new ScreenshotCamera(game));
        render::WindowSettings settings;
        settings.title = "triform screenshot";
        settings.size = size;
        settings.mode = render::WindowMode::Headless;
        camera->window_ = render::RenderWindow::create(settings);
        if (!camera->window_) {
            return nullptr;
        }
        keep_gl_driver_loaded();
        camera->renderer_ = std::make_unique<render::Renderer>();
        camera->scene_renderer_ =
            std::make_unique<SceneRenderer>(*camera->renderer_, game.content().directory());
        add_debug_line_sources(*camera->scene_renderer_);
        if (debug_lines) {
            camera->scene_renderer_->toggle_debug_drawing();
        }
        // Uses the framebuffer's real size rather than the requested one, so the game's screen
        // matches the size take() draws at.
        game.input().set_screen_size(camera->window_->framebuffer_size());
        return camera;
    }
    ~ScreenshotCamera() {
        scene_renderer_.reset();  // GL objects go before their context
        renderer_.reset();
    }

    // Draws whatever scene the engine runs at the time of the call, so a scene change since open()
    // needs no handling here.
    void take(const std::filesystem::path& path, double seconds) {
        // Set before the outcome is known: the frame callbacks test taken(), so a failed write is
        // reported once and not tried again on each later frame. saved() carries the outcome.
        taken_ = true;
        window_->bind_target();
        scene_renderer_->draw(game_.engine().scene(), window_->framebuffer_size());
        saved_ = render::save_screenshot(*window_, path);
        window_->present();
        if (saved_) {
            const render::RenderWindow::FrameStats& stats = window_->last_frame_stats();
            std::cerr << "triform sim: screenshot at " << seconds << " s written to "
                      << path.string() << " (" << stats.draw_calls << " draw calls, "
                      << stats.triangles << " triangles)\n";
        } else {
            std::cerr << "triform sim: could not write the screenshot " << path.string() << "\n";
        }
    }
    bool taken() const { return taken_; }
    bool saved() const { return saved_; }

  private:
    explicit ScreenshotCamera(GameApp& game) : game_(game) {}
    // A plain reference, so the GameApp must outlive the camera; the commands declare the game
    // first for that.
    GameApp& game_;
    std::unique_ptr<render::RenderWindow> window_;
    std::unique_ptr<render::Renderer> renderer_;
    std::unique_ptr<SceneRenderer> scene_renderer_;
    bool taken_ = false;
    bool saved_ = false;
};

// A scene file wins over a scene name, and with neither the build's start scene is used. On
// failure it returns false with the reason in error and prints nothing, leaving the output to the
// caller.
bool start_scene(GameApp& game, const ParsedArgs& p, std::string& error) {
    Engine& engine = game.engine();
    if (!p.scene_file.empty()) {
        // Built aside and handed to the engine only when the build reports success; a scene from
        // an invalid file is destroyed on return and never becomes the running one.
        std::unique_ptr<Scene> scene =
            engine.make_scene(p.scene_name.empty() ? p.scene_file : p.scene_name);
        std::vector<std::string> errors;
        if (!game.content().build_scene_file(*scene, p.scene_file, errors)) {
            error = "scene file is invalid:";
            for (const std::string& e : errors) {
                error += "\n  " + e;
            }
            return false;
        }
        engine.adopt_scene(std::move(scene));
        return true;
    }
    const std::string name = p.scene.empty() ? game.content().start_scene() : p.scene;
    // This also covers the build's own start scene, which the early check in run_play_command()
    // lets pass as an empty name.
    if (!scene_is_in_build(game, name, error)) {
        return false;
    }
    if (!engine.load_scene_now(name)) {
        error = "could not load scene '" + name + "' (see the log above)";
        return false;
    }
    return true;
}

// The --script file with --seconds and --dt applied over it; an empty script without a file.
// The runner checks the shape and bounds of what comes out (SimRunner::validate).
bool read_script(const ParsedArgs& p, const char* command, nlohmann::json& script) {
    // Starting from an object lets the options work without a file: "--seconds 5" alone gives
    // {"until": 5.0}.
    script = nlohmann::json::object();
    if (!p.script.empty()) {
        // Trying to open the file first gives an unreadable path its own message, apart from a
        // file that opens but does not parse.
        if (!std::ifstream(p.script)) {
            std::cerr << command << ": can't read script " << p.script << "\n";
            return false;
        }
        std::vector<std::string> errors;
        std::optional<nlohmann::json> parsed = read_json_file(p.script, p.script, errors);
        if (!parsed) {
            std::cerr << command << ": " << errors.front() << "\n";
            return false;
        }
        script = std::move(*parsed);
    }
    if (!script.is_object()) {
        return true;  // not a script: the runner says so on its error line
    }
    // Applied after the file is read, so the command line wins over what the script says.
    if (p.seconds) {
        script["until"] = *p.seconds;
    }
    if (p.dt) {
        script["dt"] = *p.dt;
    }
    return true;
}

// A recording's seed ("start": {"seed": n}), else --seed, else the fixed default.
std::uint64_t script_seed(const ParsedArgs& p, const nlohmann::json& script) {
    // The recorded seed goes before --seed, because a replay fed other random numbers would part
    // from what was recorded. A missing, negative or fractional seed, such as -3 or 1.5, falls
    // through to the command line.
    if (script.is_object() && script.contains("start") && script["start"].is_object()) {
        // value() returns a temporary, which the const reference keeps alive to the end of the
        // block. Without a "seed" it is null and fails both number tests.
        const nlohmann::json& seed = script["start"].value("seed", nlohmann::json());
        if (seed.is_number_unsigned() || (seed.is_number_integer() && seed.get<long long>() >= 0)) {
            return seed.get<std::uint64_t>();
        }
    }
    return p.seed.value_or(Random::kDefaultSeed);
}

// A recording replays on the scene it was made on, unless the command names another one; it
// starts from what that scene started from. Prints the problem and returns false on a bad
// "start"; warns when the recording was made with other content.
bool prepare_replay(GameApp& game, ParsedArgs& p, const nlohmann::json& script,
                    const char* command) {
    // Play without --script arrives here with a null script, so there is nothing to replay. A
    // script file that holds no object is left for the runner to refuse.
    if (!script.is_object()) {
        return true;
    }
    if (script.contains("recording") && script["recording"].is_object()) {
        const nlohmann::json& made = script["recording"];
        const std::string scene = made.value("scene", "");
        // The choice is written into p, which start_scene() reads, so this function must run
        // before it. A --scene or --scene-file from the command line is left alone.
        if (p.scene.empty() && p.scene_file.empty() && !scene.empty()) {
            if (game.content().has_scene(scene)) {
                p.scene = scene;
            } else {
                p.scene_file = scene;  // made on a scene file, run under its path
            }
        }
        const std::string made_with = made.value("content_hash", "");
        const std::string ours = content_hash(game.content().directory());
        // A recording that names no hash gives no warning. A mismatch only warns, and the replay
        // goes on.
        if (!made_with.empty() && made_with != ours) {
            std::cerr << command << ": the recording was made with other content (" << made_with
                      << ", this build's is " << ours << "); it may not replay the same\n";
        }
    }
    if (script.contains("start")) {
        std::string error;
        // Must come before start_scene() too, so that the recorded state is in place when the
        // scene begins.
        if (!apply_recording_start(script["start"], game.engine(), game.input(), game.store(),
                                   error)) {
            // Printed as a JSON line on standard output, the stream the script runner also gets,
            // while the warning above goes to standard error.
            std::cout << nlohmann::json{{"error", error}}.dump() << "\n";
            return false;
        }
    }
    return true;
}

}  // namespace

// The caller picks the stream: standard output when help was asked for, standard error after a bad
// option.
void print_usage(std::ostream& out) {
    out << "usage:\n"
           "  triform [--scene NAME | --scene-file FILE] [--store FILE]\n"
           "          [--size WxH] [--safe-area phone|L,R,B,T]\n"
           "          [--script FILE [--speed X] [--draw-every N]] [--record FILE] [--seed N]\n"
           "                          play the game in a window (headless without a display);\n"
           "                          a script plays its actions in the window at X times real\n"
           "                          time (0 = as fast as frames go), drawing every N-th frame\n"
           "                          (default 1), and closes the window at its end; --record\n"
           "                          writes what the player did as a script (F9 starts and\n"
           "                          stops a recording, F10 writes a bug report)\n"
           "  triform sim [--scene NAME | --scene-file FILE [--scene-name NAME]] [--script FILE]\n"
           "              [--store FILE]\n"
           "              [--seconds S] [--dt SECONDS] [--hash-every N] [--log]\n"
           "              [--safe-area phone|L,R,B,T]   keep controls clear of a notch\n"
           "              [--screenshot FILE.png [--at S] [--size WxH] [--debug-lines]]   render "
           "one frame to a "
           "PNG\n"
           "  triform check           validate every scene and template of the build, and\n"
           "                          that each scene's baked navigation matches the scene\n"
           "  triform bake            bake each scene's navigation mesh beside the scene\n"
           "  triform bot [--scene N] [--last M] [--scene-file FILE] [--store FILE] [--budget S]\n"
           "              [--log] [--trace]\n"
           "              [--screenshot FILE.png [--at S] [--size WxH]]\n"
           "                          the autoplay player wins levels N..M (default 1..9)\n"
           "                          headless, tapping Next after each; one JSON line a level\n"
           "  triform --bot [--scene NAME]   the autoplay player plays in the window\n";
}

// Runs one script headless and returns the runner's result, or 2 when setup or the screenshot
// fails. The script is read before the GameApp exists because its seed goes into GameOptions, and
// prepare_replay() follows init() because it asks the loaded content for scenes.
int run_sim_command(const std::vector<std::string>& args) {
    ParsedArgs p = parse(args);
    if (p.error.empty() && p.help) {
        print_usage(std::cout);
        return 0;
    }
    if (!p.error.empty()) {
        std::cerr << "triform sim: " << p.error << "\n";
        print_usage(std::cerr);
        return 2;
    }
    log::set_console_enabled(!p.quiet_log);
    nlohmann::json script;
    if (!read_script(p, "triform sim", script)) {
        return 2;
    }
    GameOptions options;
    options.content_dir = p.content;
    options.store_path = p.store;
    // Without --store the run asks for a fresh store, so it does not depend on what an earlier run
    // saved.
    options.fresh_store = p.store.empty();
    options.headless = true;
    options.seed = script_seed(p, script);
    if (p.quiet_log) {
        // Without --log the log stays off screen, but a store that cannot save must be seen.
        options.on_store_problem = [](const std::string& problem) {
            std::cerr << "triform sim: " << problem << "\n";
        };
    }
    GameApp game(options);
    std::vector<std::string> errors;
    if (!game.init(errors)) {
        for (const std::string& e : errors) {
            std::cerr << "triform sim: " << e << "\n";
        }
        return 2;
    }
    if (!prepare_replay(game, p, script, "triform sim")) {
        return 2;
    }
    std::string error;
    if (!start_scene(game, p, error)) {
        // The console log may be off, so the recorded lines are printed here; the error text of
        // start_scene() can refer the reader to "the log above", which is these lines.
        for (const log::Line& line : log::drain_recorded()) {
            std::cerr << line.text << "\n";
        }
        std::cerr << "triform sim: " << error << "\n";
        return 2;
    }
    apply_safe_area(p, game.input());
    SimRunner runner(game.engine(), game.input(), game.store(), std::cout);
    runner.set_hash_every(p.hash_every);
    // Declared outside the block below, because the frame callback refers to it during the run and
    // the checks after the run read it.
    std::unique_ptr<ScreenshotCamera> screenshot;
    if (!p.screenshot.empty()) {
        screenshot = ScreenshotCamera::open(game, p.size, p.debug_lines);
        if (!screenshot) {
            std::cerr << "triform sim: no OpenGL context for --screenshot (see the log)\n";
            return 2;
        }
        // Without --at the default of -1 becomes 0, which the first finished frame meets. The
        // margin in the callback is for sums of steps: six steps of 1/60 s may add up to slightly
        // less than 0.1, and --at 0.1 must still take that frame.
        const double at = std::max(p.screenshot_at, 0.0);
        // at is captured by value because it goes out of scope with this block, while the callback
        // runs later, inside run(). The screenshot and p last as long as the function, so
        // references to them hold.
        runner.set_after_frame([&, at](double seconds) {
            // The first frame that ends at or after the requested time (within rounding).
            if (!screenshot->taken() && seconds + 1e-6 >= at) {
                screenshot->take(p.screenshot, seconds);
            }
        });
    }
    const int result = runner.run(script);
    // Flushed before the screenshot checks, whose early returns would otherwise skip it.
    game.flush_store();
    // A picture that was asked for and not written makes the command fail, even when the script
    // itself ran well.
    if (screenshot && !screenshot->taken()) {
        std::cerr << "triform sim: the run ended before --at " << p.screenshot_at
                  << " s; no screenshot written\n";
        return 2;
    }
    if (screenshot && !screenshot->saved()) {
        return 2;
    }
    return result;
}

// Sets up a headless game at the first level and leaves the playing, the JSON lines and the exit
// code to run_bot_campaign().
int run_bot_command(const std::vector<std::string>& args) {
    ParsedArgs p = parse(args);
    // Stricter than parse(), which accepts any scene name: here it must be one digit, so "10"
    // fails on its length and "0" on its range. It is stored as a parse error so that it takes the
    // same way out below.
    if (p.error.empty() && !p.scene.empty() &&
        (p.scene.size() != 1 || p.scene[0] < '1' || p.scene[0] > '9')) {
        p.error = "--scene needs a level number 1 to 9, got '" + p.scene + "'";
    }
    if (p.error.empty() && p.help) {
        print_usage(std::cout);
        return 0;
    }
    if (!p.error.empty()) {
        std::cerr << "triform bot: " << p.error << "\n";
        print_usage(std::cerr);
        return 2;
    }
    log::set_console_enabled(!p.quiet_log);
    GameOptions options;
    options.content_dir = p.content;
    options.store_path = p.store;
    options.fresh_store = p.store.empty();
    options.headless = true;
    GameApp game(options);
    std::vector<std::string> errors;
    if (!game.init(errors)) {
        for (const std::string& e : errors) {
            std::cerr << "triform bot: " << e << "\n";
        }
        return 2;
    }
    BotCampaignOptions campaign;
    // The check above has proved a single digit, so '7' - '0' gives 7.
    campaign.first = p.scene.empty() ? 1 : p.scene[0] - '0';
    // A last level below the first is raised to it: --scene 5 --last 3 plays level 5 alone.
    campaign.last = std::max(p.last_level, campaign.first);
    campaign.budget_seconds = p.budget;
    if (p.trace) {
        campaign.trace = &std::cerr;
    }
    // A step of 0 or less is passed over, and the campaign keeps its own default.
    if (p.dt && *p.dt > 0) {
        campaign.dt = *p.dt;
    }
    if (!p.scene_file.empty()) {
        // A level designer's file played as level N of the build (N from --scene, default 1).
        ParsedArgs file_args = p;
        // Replaces any --scene-name, since the scene has to run under the level's number.
        // start_scene() then takes the file even if --scene is also set.
        file_args.scene_name = std::to_string(campaign.first);
        // The file stands for one level, so the campaign ends there whatever --last says.
        campaign.last = campaign.first;
        std::string error;
        if (!start_scene(game, file_args, error)) {
            std::cerr << "triform bot: " << p.scene_file << ": " << error << "\n";
            return 2;
        }
    } else if (!game.engine().load_scene_now(std::to_string(campaign.first))) {
        std::cerr << "triform bot: could not load level " << campaign.first << "\n";
        return 2;
    }
    std::unique_ptr<ScreenshotCamera> screenshot;
    if (!p.screenshot.empty()) {
        screenshot = ScreenshotCamera::open(game, p.size, p.debug_lines);
        if (!screenshot) {
            std::cerr << "triform bot: no OpenGL context for --screenshot (see the log)\n";
            return 2;
        }
        const double at = std::max(p.screenshot_at, 0.0);
        // The callback holds references to p and screenshot, which stay valid because the campaign
        // runs to its end before this function returns. As in the sim command, at is copied
        // because its block ends first.
        campaign.after_frame = [&, at](double seconds) {
            if (!screenshot->taken() && seconds + 1e-6 >= at) {
                screenshot->take(p.screenshot, seconds);
            }
        };
    }
    return run_bot_campaign(game, campaign, std::cout);
}

// Prints each finding on its own line on standard output and returns 1 if there are any; 2 is kept
// for bad arguments. The console log is turned off, whatever --log says, so it does not mix with
// the findings.
int run_check_command(const std::vector<std::string>& args) {
    const ParsedArgs p = parse(args);
    if (p.error.empty() && p.help) {
        print_usage(std::cout);
        return 0;
    }
    if (!p.error.empty()) {
        std::cerr << "triform check: " << p.error << "\n";
        return 2;
    }
    log::set_console_enabled(false);
    GameOptions options;
    options.content_dir = p.content;
    options.fresh_store = true;
    GameApp game(options);
    std::vector<std::string> errors;
    // When init() fails, its errors stay in the list and are reported and counted like the others.
    if (game.init(errors)) {
        errors = game.content().check_all(game.engine());
        if (errors.empty()) {
            // Bakes are surveyed only once the content itself has no errors, so a broken scene is
            // first reported for its own faults. The bake command passes true to this same survey.
            for (const SceneBake& bake : survey_nav_bakes(game, false)) {
                // An empty text means there is nothing to report about that scene's bake.
                if (std::string stale = stale_bake_error(bake); !stale.empty()) {
                    errors.push_back(stale);
                }
            }
        }
    }
    for (const std::string& e : errors) {
        std::cout << e << "\n";
    }
    if (!errors.empty()) {
        std::cout << errors.size() << " error(s) in the content\n";
        return 1;
    }
    std::cout << "content ok: " << game.content().scene_names().size() << " scenes, "
              << game.content().template_names().size() << " templates\n";
    return 0;
}

// Reports on each scene the survey returns and goes on after a failed one, so a single run shows
// the full list. Returns 1 if any scene failed, and 2 when the arguments or init() failed.
int run_bake_command(const std::vector<std::string>& args) {
    const ParsedArgs p = parse(args);
    if (p.error.empty() && p.help) {
        print_usage(std::cout);
        return 0;
    }
    if (!p.error.empty()) {
        std::cerr << "triform bake: " << p.error << "\n";
        return 2;
    }
    log::set_console_enabled(!p.quiet_log);
    GameOptions options;
    options.content_dir = p.content;
    options.fresh_store = true;
    GameApp game(options);
    std::vector<std::string> errors;
    if (!game.init(errors)) {
        for (const std::string& e : errors) {
            std::cerr << "triform bake: " << e << "\n";
        }
        return 2;
    }
    int failed = 0;
    for (const SceneBake& bake : survey_nav_bakes(game, true)) {
        if (!bake.error.empty()) {
            std::cerr << "triform bake: " << bake.error << "\n";
            ++failed;
        } else if (bake.state == NavBakeState::Fresh) {
            std::cout << "scene '" << bake.scene << "': " << bake.file.string() << "\n";
        } else {
            std::cout << "scene '" << bake.scene << "': no navigation needed\n";
        }
    }
    return failed == 0 ? 0 : 1;
}

// The headless stand-in for the window: runs the scene for 5 s of game time and says what it did.
static int run_headless_demo(GameApp& game) {
    // 300 steps of 1/60 s make the 5 s, unless the game asks to quit sooner. begin_frame() comes
    // before step() so that each step sees its own frame's input.
    for (int frame = 0; frame < 300 && !game.engine().quit_requested(); ++frame) {
        game.input().begin_frame();
        game.engine().step(1.0f / 60.0f);
    }
    Scene* scene = game.engine().scene();
    std::cout << "scene '" << game.engine().active_scene_name() << "' ran "
              << game.engine().time().frame << " frames; " << scene->object_count() << " objects\n";
    for (SceneObject* root : scene->roots()) {
        const glm::vec3 e = root->euler_angles();
        std::cout << "  " << root->name() << " rotation (" << e.x << ", " << e.y << ", " << e.z
                  << ")\n";
    }
    return 0;
}

// Plays a script, an open session or the headless demo. Having no display, or a window that fails
// to open, is not an error: window stays null and the later steps test it, so the same path goes
// on without one.
int run_play_command(const std::vector<std::string>& args) {
    ParsedArgs p = parse(args);
    if (p.error.empty() && p.help) {
        print_usage(std::cout);
        return 0;
    }
    if (!p.error.empty()) {
        std::cerr << "triform: " << p.error << "\n";
        print_usage(std::cerr);
        return 2;
    }
    const bool display = display_available();
    // Stays null without --script. script_seed() and prepare_replay() both take a value that is
    // not an object as "no recording".
    nlohmann::json script;
    if (!p.script.empty() && !read_script(p, "triform", script)) {
        return 2;
    }
    // Append mode tests that the file can be written without emptying a recording already there;
    // the default mode would truncate it. A missing file is created empty by this test.
    if (!p.record.empty() && !std::ofstream(p.record, std::ios::app)) {
        std::cerr << "triform: can't write the recording " << p.record << "\n";
        return 2;
    }
    GameOptions options;
    options.content_dir = p.content;
    options.store_path = p.store;
    options.headless = !display;
    options.want_audio_device = display;  // sound when a player is there; silent otherwise
    // Free play gets a fresh seed each session (recordings keep it); scripts repeat exactly.
    options.seed = !p.script.empty() || p.seed ? script_seed(p, script) : std::random_device{}();
    GameApp game(options);
    std::vector<std::string> errors;
    if (!game.init(errors)) {
        for (const std::string& e : errors) {
            std::cerr << "triform: " << e << "\n";
        }
        return 2;
    }
    // Looks at the name from the command line before any window opens. A scene chosen by a
    // recording is not known yet and is checked in start_scene().
    if (std::string unknown; !scene_is_in_build(game, p.scene, unknown)) {
        std::cerr << "triform: " << unknown << "\n";
        return 2;
    }
    // The window comes first so the scene starts with the real screen size.
    std::unique_ptr<WindowApp> window;
    if (display) {
        window = WindowApp::open(game, p.size);
        if (!window) {
            std::cout << "triform: the window could not be opened (see the log); running "
                      << (p.script.empty() ? "the start scene headless for 5 s of game time"
                                           : "the script headless")
                      << ".\n";
        }
    } else if (p.script.empty()) {
        std::cout << "triform: no display (DISPLAY and WAYLAND_DISPLAY are unset); running the "
                     "start scene headless for 5 s of game time.\n";
    }
    apply_safe_area(p, game.input());
    if (window && p.bot) {
        // The autoplay player steers with fingers: the touch joysticks act, as on a phone.
        game.input().set_platform(RuntimePlatform::Android);
    }
    // Recordings and the bug report see every scene start, the first one too.
    std::unique_ptr<WindowRecorder> recorder;
    if (window) {
        // Takes the seed from the game and not from p, so a random seed of free play is recorded
        // too. A hash interval of 0 means the option was not given, and the recorder's default
        // applies.
        recorder = std::make_unique<WindowRecorder>(
            game, p.record, RecordingIdentity{build_version(), std::string(), game.seed()},
            p.hash_every > 0 ? p.hash_every : WindowRecorder::kHashEvery);
        // The window gets a plain pointer, so the recorder must live until the window's loop has
        // returned.
        window->set_recorder(recorder.get());
    } else if (!p.record.empty()) {
        std::cerr << "triform: --record needs a window; nothing is recorded\n";
    }
    if (!prepare_replay(game, p, script, "triform")) {
        return 2;
    }
    std::string error;
    if (!start_scene(game, p, error)) {
        std::cerr << "triform: " << error << "\n";
        return 2;
    }
    if (recorder) {
        // Called only once a scene has started and before the first frame runs.
        recorder->scene_ready();
    }
    if (!p.script.empty()) {
        // Without a window, run() carries the script from start to end. With one, the runner is
        // only begun here, and the window then drives it at the asked speed and drawing rate.
        SimRunner runner(game.engine(), game.input(), game.store(), std::cout);
        if (!window) {
            const int result = runner.run(script);
            // The result is held until the store is flushed, as in the sim command.
            game.flush_store();
            return result;
        }
        if (!runner.begin(script)) {
            return 2;
        }
        return window->run_script(runner, p.speed, p.draw_every);
    }
    if (window) {
        // Declared outside the inner block because the frame callback refers to this pointer; it
        // must stay alive until run() returns.
        std::unique_ptr<BotPlayer> bot;
        if (p.bot) {
            // The autoplay player takes the controls; a person can still touch too.
            bot = std::make_unique<BotPlayer>(game.engine(), game.input());
            window->set_before_frame([&bot](double now) { bot->before_frame(now); });
        }
        return window->run();
    }
    // Reached only with neither a script nor a window.
    return run_headless_demo(game);
}

}  // namespace triform
