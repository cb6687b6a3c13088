#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/store/settings_store.h"

namespace {

namespace fs = std::filesystem;

// A store in a folder of its own that is removed afterwards. The folder sits in the temp dir,
// so a durable set costs whatever a sync costs on that file system.
class BenchStore {
public:
    BenchStore()
        : dir_(fs::temp_directory_path() / ("store_bench-" + std::to_string(getpid()))),
          store_(engine::SettingsStore::Open(engine::StoreFileIn(dir_), trace_)) {}
    ~BenchStore() {
        store_.reset();
        fs::remove_all(dir_);
    }
    engine::SettingsStore& operator*() { return *store_; }

private:
    fs::path dir_;
    engine::Trace trace_;
    std::unique_ptr<engine::SettingsStore> store_;
};

void BM_DurableSet(benchmark::State& state) {
    BenchStore store;
    if ((*store).File().empty()) state.SkipWithError("the store fell back to memory");
    int32_t coins = 0;
    for (auto _ : state) (*store).Set("Coins", ++coins);
}
// A set waits on the disk, so wall time is what the game feels.
BENCHMARK(BM_DurableSet)->UseRealTime();

void BM_Get(benchmark::State& state) {
    BenchStore store;
    for (int i = 0; i < 100; ++i) (*store).Set("key" + std::to_string(i), i);
    (*store).Set("Coins", 1);
    for (auto _ : state) benchmark::DoNotOptimize((*store).Get("Coins"));
}
BENCHMARK(BM_Get);

}  // namespace

BENCHMARK_MAIN();
