// What the progress store costs a frame: a save of a few changed keys, and a read.
#include <benchmark/benchmark.h>
#include <unistd.h>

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
