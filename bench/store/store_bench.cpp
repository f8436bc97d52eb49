// What the progress store costs a frame: a save of a few changed keys, and a read.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/sqlite_store.h"

namespace {

// A store file in a fresh temp folder, removed afterwards.
class BenchFile {
  public:
    BenchFile() {
        std::string pattern = std::filesystem::temp_directory_path() / "triform-bench-XXXXXX";
        folder_ = mkdtemp(pattern.data()) ? pattern : std::string("/tmp");
    }
    ~BenchFile() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::string path() const { return (folder_ / "progress.db").string(); }

  private:
    std::filesystem::path folder_;
};

std::vector<std::string> key_names(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) {
        keys.push_back("Item " + std::to_string(i));
    }
    return keys;
}

// Changes `range(0)` keys and saves them; the changes themselves cost tens of nanoseconds.
void BM_SaveChangedKeys(benchmark::State& state) {
    triform::log::set_console_enabled(false);
    BenchFile file;
    triform::SqliteStore store(file.path());
    std::vector<std::string> keys = key_names(static_cast<int>(state.range(0)));
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (const std::string& key : keys) {
            store.set_int(key, round);
        }
        if (!store.save()) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SaveChangedKeys)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// 10,000 saves of 10 changed keys each, one per frame as a busy game might: the worst save is
// the worst frame saving causes (a save that folded the log into the file would wait for the
// disk). Reports the worst, the 99.9th percentile and the median save in milliseconds.
void BM_SaveSpikes(benchmark::State& state) {
    triform::log::set_console_enabled(false);
    std::vector<std::string> keys = key_names(10);
    for (auto _ : state) {
        BenchFile file;
        triform::SqliteStore store(file.path());
        std::vector<double> seconds;
        seconds.reserve(10000);
        for (int round = 1; round <= 10000; ++round) {
            for (const std::string& key : keys) {
                store.set_int(key, round);
            }
            const auto start = std::chrono::steady_clock::now();
            const bool saved = store.save();
            seconds.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            if (!saved) {
                state.SkipWithError("save failed");
                return;
            }
        }
        std::sort(seconds.begin(), seconds.end());
        state.counters["worst_ms"] = seconds.back() * 1e3;
        state.counters["p999_ms"] = seconds[seconds.size() * 999 / 1000] * 1e3;
        state.counters["median_ms"] = seconds[seconds.size() / 2] * 1e3;
    }
}
BENCHMARK(BM_SaveSpikes)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same 10,000 timings of plain computation about as long as a save (no disk, no system
// call): the worst of these is what the machine's own scheduling adds to any frame, the floor
// under the worst save above.
void BM_SaveSpikesNoiseFloor(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<double> seconds;
        seconds.reserve(10000);
        double sink = 0.0;
        for (int round = 1; round <= 10000; ++round) {
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < 20000; ++i) {
                sink += 1.0 / (i + round);
            }
            benchmark::DoNotOptimize(sink);
            seconds.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        std::sort(seconds.begin(), seconds.end());
        state.counters["worst_ms"] = seconds.back() * 1e3;
        state.counters["p999_ms"] = seconds[seconds.size() * 999 / 1000] * 1e3;
        state.counters["median_ms"] = seconds[seconds.size() / 2] * 1e3;
    }
}
BENCHMARK(BM_SaveSpikesNoiseFloor)->Iterations(1)->Unit(benchmark::kMillisecond);

// A save with nothing changed, as the app does at every flush point.
void BM_SaveNothingPending(benchmark::State& state) {
    BenchFile file;
    triform::SqliteStore store(file.path());
    store.set_int("Level", 1);
    store.save();
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.save());
    }
}
BENCHMARK(BM_SaveNothingPending);

void BM_GetInt(benchmark::State& state) {
    BenchFile file;
    triform::SqliteStore store(file.path());
    std::vector<std::string> keys = key_names(100);
    for (const std::string& key : keys) {
        store.set_int(key, 1);
    }
    store.save();
    const std::string& key = keys[57];
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.get_int(key));
    }
}
BENCHMARK(BM_GetInt);

// Opening a file of 100 keys: checks it and reads every value, once at start.
void BM_Open(benchmark::State& state) {
    BenchFile file;
    {
        triform::SqliteStore store(file.path());
        for (const std::string& key : key_names(100)) {
            store.set_int(key, 1);
        }
    }
    for (auto _ : state) {
        triform::SqliteStore store(file.path());
        benchmark::DoNotOptimize(store.get_int("Item 3"));
    }
}
BENCHMARK(BM_Open)->Unit(benchmark::kMicrosecond);

}  // namespace
