// A frame of level 1 in a fight, as built from content/: the Robot stands before "EnemyRobot 2"
// with its rifle firing, the enemy fires back (the Robot is immune, so the fight goes on), and
// every frame spawns, moves and ends bullets and muzzle flashes. After two seconds of warm-up,
// 600 frames (10 s) are stepped one by one: CPU time and heap allocations per frame.
//
// To find where a frame allocates: gdb --args triform_fight_frame_bench, then
// `break triform::bench::allocation_seen`, run, bt.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/core/allocation_counter.h"
#include "game/flow/game_over_manager.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "tests/support/headless_game.h"

namespace triform {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

void step(HeadlessGame& game, int frames) {
    for (int i = 0; i < frames; ++i) {
        game.input().begin_frame();
        game.engine().step(kFrame);
    }
}

void BM_LevelOneFightFrame(benchmark::State& state) {
    log::set_console_enabled(false);
    for (auto _ : state) {
        HeadlessGame game;
        Engine& engine = game.engine();
        if (!engine.load_scene_now("1")) {
            state.SkipWithError("scene 1 did not load");
            return;
        }
        step(game, static_cast<int>(8.6 / kFrame));  // the intro
        Scene& scene = *engine.scene();
        SceneObject* close =
            scene.find_path("PlayerRig/level/PanelsCanvas/InstructionsPanel/Box/CloseButton");
        SceneObject* robot = scene.find_path("PlayerRig/level/TransformController/Robot");
        SceneObject* handler = scene.find_path("PlayerRig/level/RobotHandler");
        if (close == nullptr || robot == nullptr || handler == nullptr) {
            state.SkipWithError("level 1 lacks the instructions, the Robot or its handler");
            return;
        }
        scene.system<UiSystem>()->click(*close->get_component<Button>());
        robot->set_position({50.0f, 0.1f, 20.0f});  // 25 units before "EnemyRobot 2"
        Component* robot_handler = handler->get_component_by_type_name("RobotHandler");
        robot_handler->type_info()->find_op("Firee")->call(*robot_handler, nullptr);
        GameOverManager::ReviveImmunity = true;
        step(game, 120);  // warm-up: pools, lists and caches reach their working size

        std::size_t allocations = 0;
        std::size_t frames_allocating = 0;
        double seconds = 0.0;
        for (int frame = 0; frame < 600; ++frame) {
            game.input().begin_frame();
            const auto start = std::chrono::steady_clock::now();
            bench::start_counting_allocations();
            engine.step(kFrame);
            const std::size_t made = bench::stop_counting_allocations();
            seconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            allocations += made;
            frames_allocating += made > 0 ? 1 : 0;
        }
        state.counters["ms_per_frame"] = seconds / 600.0 * 1e3;
        state.counters["allocs_per_frame"] = static_cast<double>(allocations) / 600.0;
        state.counters["frames_allocating"] = static_cast<double>(frames_allocating);
    }
}
BENCHMARK(BM_LevelOneFightFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace triform
