// Costs of the engine core's per-frame machinery: frame-call dispatch against a plain loop of
// virtual calls, timed routines, repeating calls, and heap allocations in a steady frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/core/allocation_counter.h"
#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/type_builder.h"

namespace triform {
namespace {

using bench::start_counting_allocations;
using bench::stop_counting_allocations;

constexpr float kFrame = 1.0f / 60.0f;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// ---- the behaviours under test --------------------------------------------------------------

struct FrameCounter : Behaviour {
    long frames = 0;
    void on_frame() override { ++frames; }
};

struct RoutineHost : Behaviour {
    long resumes = 0;
    Routine wait_one_frame() { co_await wait_frame(); }
    Routine loop_frames() {
        while (true) {
            co_await wait_frame();
            ++resumes;
        }
    }
};

struct Ticker : Behaviour {
    long calls = 0;
    void Tick() { ++calls; }
    static void reflect(TypeBuilder<Ticker>& t) { t.op("Tick", &Ticker::Tick); }
};

// A busy scene's behaviour: frame calls, a looping routine and a repeating call.
struct Busy : Behaviour {
    long frames = 0;
    long ticks = 0;
    void on_frame() override { ++frames; }
    void Tick() { ++ticks; }
    Routine patrol() {
        while (true) {
            co_await wait_seconds(0.1);
            co_await wait_frame();
        }
    }
    static void reflect(TypeBuilder<Busy>& t) { t.op("Tick", &Busy::Tick); }
};

void register_bench_types() {
    register_type<Ticker>("BenchTicker");
    register_type<Busy>("BenchBusy");
}

// An engine running one scene of `count` objects, each with one T.
template <typename T>
struct BenchScene {
    Engine engine;
    std::vector<T*> behaviours;

    explicit BenchScene(int count) {
        register_bench_types();
        auto scene = engine.make_scene("bench");
        behaviours.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            SceneObject& object = scene->create_object("object" + std::to_string(i));
            behaviours.push_back(&object.add_component<T>());
        }
        engine.adopt_scene(std::move(scene));
        engine.step(kFrame);  // first-frame calls are out of the way
    }
};

// ---- the plain loop the dispatch is measured against ----------------------------------------

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void on_frame() = 0;
};
struct PlainCounter : PlainBase {
    long frames = 0;
    void on_frame() override { ++frames; }
};
struct PlainOther : PlainBase {  // a second kind keeps the call truly virtual
    long frames = 0;
    void on_frame() override { frames += 2; }
};

std::vector<std::unique_ptr<PlainBase>> make_plain(int count) {
    std::vector<std::unique_ptr<PlainBase>> objects;
    for (int i = 0; i < count; ++i) {
        objects.push_back(std::make_unique<PlainCounter>());
    }
    objects.push_back(std::make_unique<PlainOther>());
    objects.pop_back();
    return objects;
}

__attribute__((noinline)) void plain_frame(const std::vector<std::unique_ptr<PlainBase>>& objects) {
    for (const auto& o : objects) {
        o->on_frame();
    }
    benchmark::ClobberMemory();
}

// Plain-loop cost per object in ns, timed over at least 50 ms.
double plain_ns_per_object(int count) {
    const auto objects = make_plain(count);
    long rounds = 0;
    const Clock::time_point start = Clock::now();
    do {
        for (int i = 0; i < 100; ++i) {
            plain_frame(objects);
        }
        rounds += 100;
    } while (seconds_since(start) < 0.05);
    return seconds_since(start) * 1e9 / (static_cast<double>(rounds) * count);
}

void BM_PlainVirtualLoop(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const auto objects = make_plain(count);
    for (auto _ : state) {
        plain_frame(objects);
    }
    state.counters["ns_per_object"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(100)->Arg(1000)->Arg(10000);

// A whole Engine::step per iteration: the first-frame, physics-step (0 or 1 per 1/60 s frame at a
// 0.02 s step), frame and late-frame passes over the frame list, with empty scheduler runs.
void BM_EngineStepDispatch(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    BenchScene<FrameCounter> bench(count);
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        bench.engine.step(kFrame);
    }
    const double engine_ns =
        seconds_since(start) * 1e9 / (static_cast<double>(state.iterations()) * count);
    const double plain_ns = plain_ns_per_object(count);
    benchmark::DoNotOptimize(bench.behaviours.front()->frames);
    state.counters["ns_per_behaviour"] = engine_ns;
    state.counters["plain_ns_per_object"] = plain_ns;
    state.counters["ratio_to_plain"] = engine_ns / plain_ns;
}
BENCHMARK(BM_EngineStepDispatch)->Arg(100)->Arg(1000)->Arg(10000);

// The frame-call pass alone (Scene::run_frames), the part of a step that is one virtual call
// per behaviour, against the same plain loop.
void BM_SceneRunFrames(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    BenchScene<FrameCounter> bench(count);
    Scene& scene = *bench.engine.scene();
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        scene.run_frames();
    }
    const double engine_ns =
        seconds_since(start) * 1e9 / (static_cast<double>(state.iterations()) * count);
    const double plain_ns = plain_ns_per_object(count);
    benchmark::DoNotOptimize(bench.behaviours.front()->frames);
    state.counters["ns_per_behaviour"] = engine_ns;
    state.counters["plain_ns_per_object"] = plain_ns;
    state.counters["ratio_to_plain"] = engine_ns / plain_ns;
}
BENCHMARK(BM_SceneRunFrames)->Arg(100)->Arg(1000)->Arg(10000);

// ---- timed routines -------------------------------------------------------------------------

// Starting a routine that waits one frame; `named` uses a name too long for the short-string
// buffer, as scripts' names ("SpawnEnemiesRoutine") usually are.
void routine_start(benchmark::State& state, bool named) {
    BenchScene<RoutineHost> bench(1);
    RoutineHost& host = *bench.behaviours.front();
    constexpr int kBatch = 1000;
    const std::string name = named ? "SpawnEnemiesRoutine" : "";
    std::size_t allocations = 0;
    for (auto _ : state) {
        start_counting_allocations();
        for (int i = 0; i < kBatch; ++i) {
            host.start_routine(name, host.wait_one_frame());
        }
        allocations += stop_counting_allocations();
        state.PauseTiming();
        bench.engine.step(kFrame);  // the batch resumes once and ends
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.counters["ns_per_start"] = benchmark::Counter(
        kBatch, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_start"] =
        static_cast<double>(allocations) / (static_cast<double>(state.iterations()) * kBatch);
}
void BM_RoutineStart(benchmark::State& state) {
    routine_start(state, false);
}
void BM_RoutineStartNamed(benchmark::State& state) {
    routine_start(state, true);
}
BENCHMARK(BM_RoutineStart);
BENCHMARK(BM_RoutineStartNamed);

// N routines of one behaviour, each waiting a frame in a loop: one resume each per frame.
void BM_RoutineResume(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    BenchScene<RoutineHost> bench(1);
    RoutineHost& host = *bench.behaviours.front();
    for (int i = 0; i < count; ++i) {
        host.start_routine(host.loop_frames());
    }
    bench.engine.step(kFrame);
    const long before = host.resumes;
    for (auto _ : state) {
        bench.engine.step(kFrame);
    }
    const double resumes = static_cast<double>(host.resumes - before);
    state.counters["ns_per_resume"] =
        benchmark::Counter(resumes, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->Arg(100)->Arg(1000)->Arg(10000);

// ---- repeating calls ------------------------------------------------------------------------

// N behaviours, each calling its op every frame: rate 0 ("every 0 s") or rate = one frame. Only
// the delayed-call pass runs (Scene::run_invokes), with the clock moved on by hand, so the
// figure is the call itself and not the frame around it.
void repeating_call(benchmark::State& state, bool rate_of_one_frame) {
    const int count = static_cast<int>(state.range(0));
    BenchScene<Ticker> bench(count);
    for (Ticker* t : bench.behaviours) {
        t->invoke_repeating("Tick", 0.0, rate_of_one_frame ? kFrame : 0.0);
    }
    Scene& scene = *bench.engine.scene();
    GameTime& time = bench.engine.time();
    auto total_calls = [&] {
        long calls = 0;
        for (const Ticker* t : bench.behaviours) {
            calls += t->calls;
        }
        return calls;
    };
    const long before = total_calls();
    for (auto _ : state) {
        time.time += kFrame;
        ++time.frame;
        scene.run_invokes();
    }
    const double calls = static_cast<double>(total_calls() - before);
    state.counters["ns_per_call"] =
        benchmark::Counter(calls, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["calls_per_frame"] = calls / static_cast<double>(state.iterations()) / count;
}
void BM_RepeatingCallRateZero(benchmark::State& state) {
    repeating_call(state, false);
}
void BM_RepeatingCallEveryFrame(benchmark::State& state) {
    repeating_call(state, true);
}
BENCHMARK(BM_RepeatingCallRateZero)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_RepeatingCallEveryFrame)->Arg(100)->Arg(1000)->Arg(10000);

// ---- one-shot calls by name ------------------------------------------------------------------

// N behaviours each ask for a one-shot call of their op by name with no delay, and the
// delayed-call pass runs them: the name is looked up once, as the call is scheduled, and the
// pass calls the operation through its pointer. Against the same one-shot calls scheduled
// with the operation already in hand (ratio_to_op: what naming it costs) and against plain
// direct calls of the method (ratio_to_direct: what delaying it costs at all).
double g_direct_ns_per_call = 0.0;
double g_by_op_ns_per_call = 0.0;

void BM_DirectCall(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    BenchScene<Ticker> bench(count);
    const auto start = Clock::now();
    for (auto _ : state) {
        for (Ticker* t : bench.behaviours) {
            benchmark::DoNotOptimize(t);
            t->Tick();
        }
        benchmark::ClobberMemory();
    }
    const double calls = static_cast<double>(state.iterations()) * count;
    g_direct_ns_per_call = seconds_since(start) * 1e9 / calls;
    state.counters["ns_per_call"] = g_direct_ns_per_call;
}
BENCHMARK(BM_DirectCall)->Arg(1000);

void BM_OneShotCallByOp(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    BenchScene<Ticker> bench(count);
    Scene& scene = *bench.engine.scene();
    GameTime& time = bench.engine.time();
    const OpInfo& tick = *bench.behaviours.front()->type_info()->find_op("Tick");
    const auto start = Clock::now();
    for (auto _ : state) {
        for (Ticker* t : bench.behaviours) {
            scene.invokes().schedule(*t, tick, time.time, -1.0);
        }
        time.time += kFrame;
        ++time.frame;
        scene.run_invokes();
    }
    const double calls = static_cast<double>(state.iterations()) * count;
    g_by_op_ns_per_call = seconds_since(start) * 1e9 / calls;
    state.counters["ns_per_call"] = g_by_op_ns_per_call;
}
BENCHMARK(BM_OneShotCallByOp)->Arg(1000);

void BM_OneShotCallByName(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    BenchScene<Ticker> bench(count);
    Scene& scene = *bench.engine.scene();
    GameTime& time = bench.engine.time();
    const auto start = Clock::now();
    for (auto _ : state) {
        for (Ticker* t : bench.behaviours) {
            t->invoke("Tick", 0.0);
        }
        time.time += kFrame;
        ++time.frame;
        scene.run_invokes();
    }
    const double calls = static_cast<double>(state.iterations()) * count;
    const double ns_per_call = seconds_since(start) * 1e9 / calls;
    state.counters["ns_per_call"] = ns_per_call;
    if (g_direct_ns_per_call > 0.0) {
        state.counters["ratio_to_direct"] = ns_per_call / g_direct_ns_per_call;
    }
    if (g_by_op_ns_per_call > 0.0) {
        state.counters["ratio_to_op"] = ns_per_call / g_by_op_ns_per_call;
    }
}
BENCHMARK(BM_OneShotCallByName)->Arg(1000);

// ---- heap allocations in a steady frame -----------------------------------------------------

// 1,000 behaviours, 100 of them running a patrol routine (0.1 s waits and frame waits) and 100
// more with a repeating call every 0.05 s. After a one-second warm-up, a frame should not
// allocate at all. To find an allocation: gdb --args core_bench
// --benchmark_filter=SteadyState, `break triform::bench::allocation_seen`, run, bt.
void BM_SteadyStateAllocations(benchmark::State& state) {
    BenchScene<Busy> bench(1000);
    for (int i = 0; i < 100; ++i) {
        bench.behaviours[static_cast<std::size_t>(i)]->start_routine(
            "Patrol", bench.behaviours[static_cast<std::size_t>(i)]->patrol());
    }
    for (int i = 100; i < 200; ++i) {
        bench.behaviours[static_cast<std::size_t>(i)]->invoke_repeating("Tick", 0.0005 * i, 0.05);
    }
    for (int frame = 0; frame < 60; ++frame) {
        bench.engine.step(kFrame);
    }
    std::size_t allocations = 0;
    for (auto _ : state) {
        start_counting_allocations();
        bench.engine.step(kFrame);
        allocations += stop_counting_allocations();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["routines"] = static_cast<double>(bench.engine.scene()->routines().count());
    state.counters["repeating_calls"] =
        static_cast<double>(bench.engine.scene()->invokes().count());
}
BENCHMARK(BM_SteadyStateAllocations)->Iterations(600);

}  // namespace
}  // namespace triform
