// Write latency of the saved store, against a plain SQLite upsert with synchronous=FULL measured side by side
// in the same loop, on files in the system's temporary folder (TMPDIR): keep it on a real disk, since in a
// folder held in memory every sync is free.
//
// Goal: p99 of a store write under 100 us, with no write paying for a checkpoint. The store checkpoints on a
// thread of its own when the WAL passes its size, and the engine at scene loads; the argument is the number
// of writes between two loads (their checkpoints untimed, reported apart).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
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

/// Context switches of this thread so far: `waits` where it gave up the processor itself (a lock, a sync, a
/// read from disk), `preemptions` where the scheduler took it away for another thread, which a busy core does
/// to any frame.
struct Switches {
    long waits = 0;
    long preemptions = 0;
};

Switches switchesOfThisThread() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return {usage.ru_nvcsw, usage.ru_nivcsw};
}

/// Processor time of this thread: the frame's own work, without the time it waited or was preempted.
Clock::duration cpuTimeOfThisThread() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

/// Per-frame figures of one kind of frame (quiet, or while a checkpoint runs).
struct FrameTimes {
    std::vector<double> wall;
    std::vector<double> cpu;
    int waited = 0;
    int preempted = 0;
    /// The longest time a frame that gave up the processor itself took: what waiting for the checkpoint
    /// would cost.
    double longestWaitingFrame = 0.0;

    void reserve(std::size_t count) {
        wall.reserve(count);
        cpu.reserve(count);
    }
    void add(double wallUs, double cpuUs, Switches before, Switches after) {
        wall.push_back(wallUs);
        cpu.push_back(cpuUs);
        if (after.waits != before.waits) {
            ++waited;
            longestWaitingFrame = std::max(longestWaitingFrame, wallUs);
        }
        preempted += after.preemptions != before.preemptions ? 1 : 0;
    }
    void report(benchmark::State& state, const std::string& prefix) {
        setLatencyCounters(state, (prefix + "_frame").c_str(), wall);
        setLatencyCounters(state, (prefix + "_cpu").c_str(), cpu);
        state.counters[prefix + "_frames"] = static_cast<double>(wall.size());
        state.counters[prefix + "_frames_that_waited"] = waited;
        state.counters[prefix + "_frames_preempted"] = preempted;
        state.counters[prefix + "_longest_waiting_frame_us"] = longestWaitingFrame;
    }
};

std::int64_t fileSize(const std::string& path) {
    std::error_code missing;
    const auto size = std::filesystem::file_size(path, missing);
    return missing ? 0 : static_cast<std::int64_t>(size);
}

/// What a frame pays for its writes while the background checkpoint copies the WAL. Each iteration is one
/// frame writing a batch of keys (the end of a race writes several at once), followed by the rest of the
/// frame: the second argument, in microseconds, in which the game's thread waits for the display. With no
/// pause frames follow one another at once, so that the WAL passes its size again and again and many batches
/// land while a checkpoint runs, the worst case; with one, the checkpointer has the processor between frames
/// as it has in the game. Frames that found a checkpoint in progress are reported apart from quiet ones.
///
/// Goal: no frame past 1 ms and `ratio_p99` (checkpoint frames against quiet frames) near 1. Wall times hold
/// preemption by other threads (on a core shared with the checkpointer, by the checkpointer itself);
/// `*_frames_that_waited` counts frames whose thread gave up the processor itself, which is what waiting for
/// the checkpoint would do, and `*_cpu_*` the frame's own work. `wal_max_bytes` is the largest the WAL grew.
void storeFrameDuringCheckpoint(benchmark::State& state) {
    const std::array<std::string, 6> keys = {"Coins",         "points",       "gamecounter",
                                             "TotalDistance", "BestDistance", "RaceComplete"};
    const auto batch = static_cast<std::size_t>(state.range(0));
    const auto restOfFrame = std::chrono::microseconds(state.range(1));
    BenchDir dir;
    StderrDiagnostics diagnostics;
    const std::string path = dir.file("prefs.sqlite3");
    auto store = SqlitePrefsStore::open(path, diagnostics);

    FrameTimes quiet, duringCheckpoint;
    quiet.reserve(static_cast<std::size_t>(state.max_iterations));
    duringCheckpoint.reserve(static_cast<std::size_t>(state.max_iterations));
    std::int64_t walMax = 0;
    int value = 0;
    for (auto _ : state) {
        const bool checkpointing = store->checkpointInProgress();
        const Switches before = switchesOfThisThread();
        const auto cpuStart = cpuTimeOfThisThread();
        const auto start = Clock::now();
        for (std::size_t i = 0; i < batch; ++i)
            store->setInt(keys[i % keys.size()], ++value);
        const auto took = Clock::now() - start;
        const auto cpu = cpuTimeOfThisThread() - cpuStart;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        (checkpointing ? duringCheckpoint : quiet)
            .add(microseconds(took), microseconds(cpu), before, switchesOfThisThread());
        walMax = std::max(walMax, fileSize(path + "-wal"));
        if (restOfFrame.count() > 0) std::this_thread::sleep_for(restOfFrame);
    }
    store->waitForCheckpoint();
    duringCheckpoint.report(state, "checkpoint");
    quiet.report(state, "quiet");
    const auto over1ms = [](const std::vector<double>& frames) {
        return std::count_if(frames.begin(), frames.end(), [](double us) { return us > 1000; });
    };
    state.counters["frames_over_1ms"] =
        static_cast<double>(over1ms(quiet.wall) + over1ms(duringCheckpoint.wall));
    state.counters["ratio_p99"] = percentile(duringCheckpoint.wall, 0.99) / percentile(quiet.wall, 0.99);
    state.counters["wal_max_bytes"] = static_cast<double>(walMax);
}

// Back to back, and with 2 ms for the rest of each frame (a frame at a few hundred per second).
BENCHMARK(storeFrameDuringCheckpoint)
    ->Args({6, 0})
    ->Args({6, 2000})
    ->Iterations(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarmac

BENCHMARK_MAIN();
