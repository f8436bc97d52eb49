// A frame of a level-1 fight drawn by the scene renderer into a 1280x720 offscreen target
// (SDL's offscreen driver, or whatever SDL_VIDEODRIVER names, e.g. x11 under Xvfb): the level
// played by the road-of-one-shot script to 15 s, where the Robot fires at its second enemy
// robot, the HUD over it. Reports the frame time and, per frame, the draw calls and triangles
// the GL layer issued. With and without the sun's shadows, for comparison.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/gl_context.h"
#include "platform/render/gl_functions.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/screenshot.h"
#include "platform/runner/sim_runner.h"
#include "tests/support/headless_game.h"

namespace triform {
namespace {

constexpr glm::ivec2 kSize{1280, 720};
constexpr double kFightAt = 15.0;

void draw_level(benchmark::State& state, const char* scene, bool shadows) {
    render::WindowSettings settings;
    settings.title = "triform render bench";
    settings.size = kSize;
    settings.mode = render::WindowMode::Headless;
    std::unique_ptr<render::RenderWindow> window = render::RenderWindow::create(settings);
    if (!window) {
        state.SkipWithError("no GL context");
        return;
    }
    HeadlessGame game;
    if (!game.engine().load_scene_now(scene)) {
        state.SkipWithError("the scene did not load");
        return;
    }
    std::ifstream file(TRIFORM_FIGHT_SCRIPT);
    const nlohmann::json script = nlohmann::json::parse(file, nullptr, false);
    std::ostringstream quiet;
    SimRunner runner(game.engine(), game.input(), game.store(), quiet);
    if (script.is_discarded() || !runner.begin(script)) {
        state.SkipWithError("the fight's script did not start");
        return;
    }
    while (runner.now() + 1e-6 < kFightAt && !runner.finished()) {
        if (!runner.apply_due_actions()) {
            state.SkipWithError("the fight's script stopped");
            return;
        }
        game.engine().step(static_cast<float>(runner.frame_seconds()));
        runner.frame_done();
    }
    render::Renderer renderer;
    SceneRenderer scene_renderer(renderer, TRIFORM_CONTENT_DIR);
    scene_renderer.set_shadows(shadows);
    const render::gl::DrawCounts before = render::gl::draw_counts();
    std::int64_t frames = 0;
    for (auto _ : state) {
        window->bind_target();
        scene_renderer.draw(game.engine().scene(), window->framebuffer_size());
        window->present();  // waits until the frame is drawn
        ++frames;
    }
    const render::gl::DrawCounts after = render::gl::draw_counts();
    // TRIFORM_BENCH_SCREENSHOT=F.png shows what was measured.
    if (const char* path = std::getenv("TRIFORM_BENCH_SCREENSHOT")) {
        window->bind_target();
        scene_renderer.draw(game.engine().scene(), window->framebuffer_size());
        render::save_screenshot(*window, path);
    }
    state.counters["draw_calls"] =
        static_cast<double>(after.draw_calls - before.draw_calls) / static_cast<double>(frames);
    state.counters["triangles"] =
        static_cast<double>(after.triangles - before.triangles) / static_cast<double>(frames);
}

void BM_LevelOneFrame(benchmark::State& state) {
    draw_level(state, "1", true);
}
void BM_LevelOneFrameWithoutShadows(benchmark::State& state) {
    draw_level(state, "1", false);
}
// TRIFORM_BENCH_FRAMES=N draws exactly N frames (for counting instructions with perf, which
// a loaded machine does not skew as it skews times); otherwise frames for at least 3 s.
void frames(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond);
    if (const char* n = std::getenv("TRIFORM_BENCH_FRAMES")) {
        b->Iterations(std::max(1, std::atoi(n)));
    } else {
        b->MinTime(3.0);
    }
}
BENCHMARK(BM_LevelOneFrame)->Apply(frames);
BENCHMARK(BM_LevelOneFrameWithoutShadows)->Apply(frames);

}  // namespace
}  // namespace triform
