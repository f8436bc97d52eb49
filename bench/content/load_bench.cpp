// Loading each scene of the build to its first frame, as the game does on a scene change:
// the scene's objects and templates built, created and enabled calls, navigation (from the
// bake beside the scene when it is fresh), and one frame. A scene that does not load is an
// error naming the scene, with the log lines that say why.
//
//   build/bench/content/triform_load_bench
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/content/content_catalog.h"
#include "platform/core/log.h"
#include "platform/nav/navigation_system.h"
#include "tests/support/headless_game.h"

namespace triform {
namespace {

void BM_LoadScene(benchmark::State& state, const std::string& scene) {
    log::set_console_enabled(false);
    HeadlessGame game;  // every type and module the game has
    if (game.content() == nullptr) {
        state.SkipWithError(game.content_error().c_str());
        return;
    }
    for (auto _ : state) {
        if (!game.engine().load_scene_now(scene)) {
            std::string error = "scene '" + scene + "' did not load";
            for (const log::Line& line : log::recorded()) {
                error += "; " + line.text;
            }
            state.SkipWithError(error.c_str());
            return;
        }
        game.engine().step(1.0f / 60.0f);
        state.PauseTiming();
        const NavigationSystem* nav = game.engine().scene()->system<NavigationSystem>();
        state.SetLabel(std::string("navigation ") +
                       (nav != nullptr ? to_string(nav->bake_state()) : "none"));
        game.engine().unload_scene();
        log::clear_recorded();
        state.ResumeTiming();
    }
}

// One benchmark per scene of the build, so scenes added later are measured too.
const bool registered = [] {
    std::vector<std::string> errors;
    std::unique_ptr<ContentCatalog> content = ContentCatalog::open(TRIFORM_CONTENT_DIR, errors);
    if (content == nullptr) {
        return false;
    }
    for (const std::string& scene : content->scene_names()) {
        benchmark::RegisterBenchmark(("BM_LoadScene/" + scene).c_str(), BM_LoadScene, scene)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
}  // namespace triform
