// Runner scripts as `triform sim --script` reads them, played in the small demo scene.
// Each run is cut to a short stretch of simulated time so one input cannot stall the fuzzer;
// actions, queries and their values are what is explored.
#include <sstream>

#include "fuzz_game.h"
#include "platform/core/json_file.h"
#include "platform/runner/sim_runner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace triform;
    GameApp& app = fuzz::game();
    std::string error;
    std::optional<nlohmann::json> script =
        parse_json_text(fuzz::as_text(data, size), "script.json", error);
    if (!script) {
        return 0;
    }
    if (script->is_object()) {
        (*script)["until"] = 0.5;
        if (auto dt = script->find("dt");
            dt != script->end() && dt->is_number() && !(dt->get<double>() >= 1.0 / 240)) {
            script->erase("dt");  // too many frames per run for a fuzzer
        }
    }
    if (!app.engine().load_scene_now("demo")) {
        __builtin_trap();
    }
    app.engine().set_time_scale(1.0f);
    std::ostringstream out;
    SimRunner runner(app.engine(), app.input(), app.store(), out);
    runner.run(*script);
    app.engine().unload_scene();
    fuzz::forget_log();
    return 0;
}
