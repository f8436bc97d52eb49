#include "app/commands.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/game_app.h"
#include "platform/core/log.h"
#include "platform/runner/sim_runner.h"

namespace triform {
namespace {

struct ParsedArgs {
    std::string scene;
    std::string scene_file;
    std::string store;
    std::string script;
    std::string content;
    std::string screenshot;
    double screenshot_at = -1;
    double seconds = -1;
    double dt = -1;
    bool quiet_log = true;
    std::string error;
};

ParsedArgs parse(const std::vector<std::string>& args) {
    ParsedArgs p;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) {
                p.error = a + " needs a value";
                return {};
            }
            return args[++i];
        };
        auto number = [&]() -> double {
            const std::string text = value();
            char* end = nullptr;
            const double v = std::strtod(text.c_str(), &end);
            if (text.empty() || end == nullptr || *end != '\0') {
                p.error = a + " needs a number";
            }
            return v;
        };
        if (a == "--scene") {
            p.scene = value();
        } else if (a == "--scene-file") {
            p.scene_file = value();
        } else if (a == "--store") {
            p.store = value();
        } else if (a == "--script") {
            p.script = value();
        } else if (a == "--content") {
            p.content = value();
        } else if (a == "--screenshot") {
            p.screenshot = value();
        } else if (a == "--at") {
            p.screenshot_at = number();
        } else if (a == "--seconds") {
            p.seconds = number();
        } else if (a == "--dt") {
            p.dt = number();
        } else if (a == "--log") {
            p.quiet_log = false;
        } else {
            p.error = "unknown option '" + a + "'";
        }
        if (!p.error.empty()) {
            break;
        }
    }
    return p;
}

bool start_scene(GameApp& game, const ParsedArgs& p, std::string& error) {
    Engine& engine = game.engine();
    if (!p.scene_file.empty()) {
        std::unique_ptr<Scene> scene = engine.make_scene(p.scene_file);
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
    if (!engine.load_scene_now(name)) {
        error = "could not load scene '" + name + "' (see the log above)";
        return false;
    }
    return true;
}

}  // namespace

void print_usage(std::ostream& out) {
    out << "usage:\n"
           "  triform                 play the game\n"
           "  triform sim [--scene NAME | --scene-file FILE] [--script FILE] [--store FILE]\n"
           "              [--seconds S] [--dt SECONDS] [--screenshot FILE.png --at S] [--log]\n"
           "  triform check           validate every scene and template of the build\n";
}

int run_sim_command(const std::vector<std::string>& args) {
    const ParsedArgs p = parse(args);
    if (!p.error.empty()) {
        std::cerr << "triform sim: " << p.error << "\n";
        print_usage(std::cerr);
        return 2;
    }
    log::set_console_enabled(!p.quiet_log);
    nlohmann::json script = nlohmann::json::object();
    if (!p.script.empty()) {
        std::ifstream in(p.script);
        if (!in) {
            std::cerr << "triform sim: can't read script " << p.script << "\n";
            return 2;
        }
        try {
            script = nlohmann::json::parse(in);
        } catch (const nlohmann::json::parse_error& e) {
            std::cerr << "triform sim: " << p.script << ": broken JSON: " << e.what() << "\n";
            return 2;
        }
    }
    if (p.seconds >= 0) {
        script["until"] = p.seconds;
    }
    if (p.dt > 0) {
        script["dt"] = p.dt;
    }
    GameOptions options;
    options.content_dir = p.content;
    options.store_path = p.store;
    options.fresh_store = p.store.empty();
    options.headless = true;
    GameApp game(options);
    std::vector<std::string> errors;
    if (!game.init(errors)) {
        for (const std::string& e : errors) {
            std::cerr << "triform sim: " << e << "\n";
        }
        return 2;
    }
    std::string error;
    if (!start_scene(game, p, error)) {
        for (const log::Line& line : log::drain_recorded()) {
            std::cerr << line.text << "\n";
        }
        std::cerr << "triform sim: " << error << "\n";
        return 2;
    }
    SimRunner runner(game.engine(), game.input(), game.store(), std::cout);
    const int result = runner.run(script);
    game.flush_store();
    return result;
}

int run_check_command(const std::vector<std::string>& args) {
    const ParsedArgs p = parse(args);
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
    if (game.init(errors)) {
        errors = game.content().check_all(game.engine());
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

int run_play_command(const std::vector<std::string>& args) {
    const ParsedArgs p = parse(args);
    if (!p.error.empty()) {
        std::cerr << "triform: " << p.error << "\n";
        print_usage(std::cerr);
        return 2;
    }
    // The window front end is not part of this build yet: run the start scene headless.
    std::cout << "triform: no window front end in this build; running the start scene headless "
                 "for 5 s of game time.\n";
    GameOptions options;
    options.content_dir = p.content;
    options.store_path = p.store;
    GameApp game(options);
    std::vector<std::string> errors;
    if (!game.init(errors)) {
        for (const std::string& e : errors) {
            std::cerr << "triform: " << e << "\n";
        }
        return 2;
    }
    std::string error;
    if (!start_scene(game, p, error)) {
        std::cerr << "triform: " << error << "\n";
        return 2;
    }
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

}  // namespace triform
