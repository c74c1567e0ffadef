// Write latency of the saved store, against a plain SQLite upsert with synchronous=FULL measured side by side
// in the same loop, on files in the system's temporary folder.
//
// Goal: p99 of a store write under 100 us, with no write paying for a checkpoint. The store checkpoints on a
// thread of its own when the WAL passes its size, and the engine at scene loads; the argument is the number
// of writes between two loads (their checkpoints untimed, reported apart).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/services/diagnostics.hpp"
#include "engine/services/sqlite_prefs_store.hpp"

namespace tarmac {
namespace {

using Clock = std::chrono::steady_clock;

class BenchDir {
public:
    BenchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarmac-store-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
        path_ = pattern;
    }
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;
    ~BenchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string file(const char* name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

/// The baseline: what a plain SQLite connection does by default for a durable write (WAL, synchronous=FULL,
/// automatic checkpoints), with a prepared upsert.
class FullSyncUpsert {
public:
    explicit FullSyncUpsert(const std::string& path) {
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("cannot open " + path);
        sqlite3_exec(db_,
                     "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
                     "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db_,
                           "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           -1, &upsert_, nullptr);
    }
    FullSyncUpsert(const FullSyncUpsert&) = delete;
    FullSyncUpsert& operator=(const FullSyncUpsert&) = delete;
    ~FullSyncUpsert() {
        sqlite3_finalize(upsert_);
        sqlite3_close(db_);
    }

    void write(const std::string& key, int value) {
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, value);
        sqlite3_step(upsert_);
        sqlite3_reset(upsert_);
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

double microseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::micro>(duration).count();
}

double percentile(std::vector<double>& samples, double fraction) {
    if (samples.empty()) return 0.0;
    const auto rank = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1));
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(rank), samples.end());
    return samples[rank];
}

void setLatencyCounters(benchmark::State& state, const char* prefix, std::vector<double>& samples) {
    const std::string name(prefix);
    state.counters[name + "_p50_us"] = percentile(samples, 0.50);
    state.counters[name + "_p99_us"] = percentile(samples, 0.99);
    state.counters[name + "_max_us"] =
        samples.empty() ? 0.0 : *std::max_element(samples.begin(), samples.end());
}

void storeWrite(benchmark::State& state) {
    const auto writesPerScene = static_cast<std::size_t>(state.range(0));
    const std::array<std::string, 6> keys = {"Coins",         "points",       "gamecounter",
                                             "TotalDistance", "BestDistance", "RaceComplete"};
    BenchDir dir;
    StderrDiagnostics diagnostics;
    auto store = SqlitePrefsStore::open(dir.file("prefs.sqlite3"), diagnostics);
    FullSyncUpsert baseline(dir.file("baseline.sqlite3"));

    const auto expected = static_cast<std::size_t>(state.max_iterations);
    std::vector<double> storeTimes, baselineTimes, checkpointTimes;
    storeTimes.reserve(expected);
    baselineTimes.reserve(expected);
    std::size_t count = 0;
    for (auto _ : state) {
        // Every write changes the value: SQLite writes nothing for an unchanged row.
        const std::string& key = keys[count % keys.size()];
        const int value = static_cast<int>(count);
        const auto start = Clock::now();
        store->setInt(key, value);
        const auto stored = Clock::now();
        baseline.write(key, value);
        const auto done = Clock::now();

        state.SetIterationTime(std::chrono::duration<double>(stored - start).count());
        storeTimes.push_back(microseconds(stored - start));
        baselineTimes.push_back(microseconds(done - stored));
        if (++count % writesPerScene == 0) {
            const auto before = Clock::now();
            store->checkpoint();
            checkpointTimes.push_back(microseconds(Clock::now() - before));
        }
    }
    setLatencyCounters(state, "store", storeTimes);
    setLatencyCounters(state, "full", baselineTimes);
    state.counters["checkpoint_p50_us"] = percentile(checkpointTimes, 0.50);
    // Writes that would stall a frame: the background checkpoint must not add to them.
    state.counters["store_over_1ms"] = static_cast<double>(
        std::count_if(storeTimes.begin(), storeTimes.end(), [](double us) { return us > 1000; }));
    state.counters["full_over_1ms"] = static_cast<double>(
        std::count_if(baselineTimes.begin(), baselineTimes.end(), [](double us) { return us > 1000; }));
    // Below 1: the store is faster than the durable baseline.
    state.counters["ratio_p50"] = percentile(storeTimes, 0.50) / percentile(baselineTimes, 0.50);
    state.counters["ratio_p99"] = percentile(storeTimes, 0.99) / percentile(baselineTimes, 0.99);
}

// 200 writes is a busy scene; 5000 writes without a scene load grows the WAL to about 20 MB.
BENCHMARK(storeWrite)->Arg(200)->Arg(5000)->Iterations(20000)->UseManualTime()->Unit(benchmark::kMicrosecond);

/// Times the thread slept since the last call (a lock, a sync, a read from disk), told apart from being
/// preempted by the scheduler, which a loaded machine does to any frame.
long sleepsOfThisThread() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

/// What a frame pays for its writes while the background checkpoint copies the WAL. Each iteration is one
/// frame writing a batch of keys (the end of a race writes several at once); frames follow one another
/// without a pause, so that the WAL passes its size again and again and many batches land while a checkpoint
/// runs, the worst case. Frames that found a checkpoint in progress are reported apart from quiet ones.
///
/// Goal: no frame past 1 ms and `ratio_p99` (checkpoint frames against quiet frames) near 1. On a loaded
/// machine the wall times also hold preemption; `*_frames_that_slept` counts frames whose thread gave up the
/// processor itself, which is what waiting for the checkpoint would do.
void storeFrameDuringCheckpoint(benchmark::State& state) {
    const std::array<std::string, 6> keys = {"Coins",         "points",       "gamecounter",
                                             "TotalDistance", "BestDistance", "RaceComplete"};
    const auto batch = static_cast<std::size_t>(state.range(0));
    BenchDir dir;
    StderrDiagnostics diagnostics;
    auto store = SqlitePrefsStore::open(dir.file("prefs.sqlite3"), diagnostics);

    std::vector<double> quiet, duringCheckpoint;
    quiet.reserve(static_cast<std::size_t>(state.max_iterations));
    duringCheckpoint.reserve(static_cast<std::size_t>(state.max_iterations));
    int quietSlept = 0, checkpointSlept = 0;
    int value = 0;
    for (auto _ : state) {
        const bool checkpointing = store->checkpointInProgress();
        const long sleepsBefore = sleepsOfThisThread();
        const auto start = Clock::now();
        for (std::size_t i = 0; i < batch; ++i)
            store->setInt(keys[i % keys.size()], ++value);
        const auto took = Clock::now() - start;
        const bool slept = sleepsOfThisThread() != sleepsBefore;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        (checkpointing ? duringCheckpoint : quiet).push_back(microseconds(took));
        (checkpointing ? checkpointSlept : quietSlept) += slept ? 1 : 0;
    }
    store->waitForCheckpoint();
    state.counters["frames_in_checkpoint"] = static_cast<double>(duringCheckpoint.size());
    state.counters["checkpoint_frames_that_slept"] = checkpointSlept;
    state.counters["quiet_frames_that_slept"] = quietSlept;
    setLatencyCounters(state, "checkpoint_frame", duringCheckpoint);
    setLatencyCounters(state, "quiet_frame", quiet);
    const auto over1ms = [](const std::vector<double>& frames) {
        return std::count_if(frames.begin(), frames.end(), [](double us) { return us > 1000; });
    };
    state.counters["frames_over_1ms"] = static_cast<double>(over1ms(quiet) + over1ms(duringCheckpoint));
    state.counters["ratio_p99"] = percentile(duringCheckpoint, 0.99) / percentile(quiet, 0.99);
}

BENCHMARK(storeFrameDuringCheckpoint)
    ->Arg(6)
    ->Iterations(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarmac

BENCHMARK_MAIN();
