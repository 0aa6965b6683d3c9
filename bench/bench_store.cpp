// Store reads (called many times per frame) and durable writes.
// Run with --benchmark_repetitions=9 --benchmark_report_aggregates_only=true for medians.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/store.h"

namespace {

namespace fs = std::filesystem;
using platform::Store;

constexpr int kKeys = 100;

// A file-backed store in its own temporary folder, removed afterwards.
class BenchStore {
public:
    BenchStore() {
        platform::log::setStderrEnabled(false);
        std::string pattern = (fs::temp_directory_path() / "cc_bench_store_XXXXXX").string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
        store_ = Store::open(dir_ / "store.db");
        // Keys shaped like the game's: settings, per-route records.
        for (int i = 0; i < kKeys; ++i) {
            keys_.push_back("progress.route" + std::to_string(i) + ".bestTime");
            store_->setInt(keys_.back(), i * 7);
        }
    }
    ~BenchStore() {
        store_.reset();
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
        platform::log::setStderrEnabled(true);
    }
    // False (with the reason given to state) if the store has no file behind it.
    bool ready(benchmark::State& state) const {
        if (store_->file().empty()) state.SkipWithError("store is not file-backed");
        return !store_->file().empty();
    }

    Store& store() { return *store_; }
    const std::vector<std::string>& keys() const { return keys_; }

private:
    fs::path dir_;
    std::unique_ptr<Store> store_;
    std::vector<std::string> keys_;
};

void BM_ReadInt(benchmark::State& state) {
    BenchStore b;
    if (!b.ready(state)) return;
    // Walk all keys so one hot cache line does not flatter the lookup.
    std::vector<std::string_view> keys(b.keys().begin(), b.keys().end());
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.store().getInt(keys[i]));
        if (++i == keys.size()) i = 0;
    }
}
BENCHMARK(BM_ReadInt);

void BM_ReadAbsentKey(benchmark::State& state) {
    BenchStore b;
    if (!b.ready(state)) return;
    const std::string_view key = "progress.route999.bestTime";
    for (auto _ : state) benchmark::DoNotOptimize(b.store().getInt(key, -1));
}
BENCHMARK(BM_ReadAbsentKey);

void BM_WriteInt(benchmark::State& state) {
    BenchStore b;
    if (!b.ready(state)) return;
    int value = 0;
    for (auto _ : state) b.store().setInt("progress.coins", ++value);
}
BENCHMARK(BM_WriteInt)->UseRealTime();

void BM_WriteString(benchmark::State& state) {
    BenchStore b;
    if (!b.ready(state)) return;
    const std::string names[] = {"Crude Courier haulage, depot 4", "Night run to the refinery",
                                 "Mountain pass, no brakes"};
    size_t i = 0;
    for (auto _ : state) {
        b.store().setString("profile.lastRoute", names[i]);
        if (++i == std::size(names)) i = 0;
    }
}
BENCHMARK(BM_WriteString)->UseRealTime();

}  // namespace
