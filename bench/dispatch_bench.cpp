// Frame dispatch: one frame of a scene with 10,000 live Update behaviours of four classes, created in mixed
// order, against a plain loop of virtual calls over a contiguous array of the same number of objects.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "tests/support/dispatch_scene.hpp"

namespace {

constexpr int kCount = 10000;

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void update() = 0;
};
template <int Kind>
struct Plain final : PlainBase {
    void update() override { ++ticks; }
    long ticks = 0;
};

/// The baseline: the same work per object, with none of the engine's bookkeeping.
struct PlainLoop {
    PlainLoop() {
        a.resize(kCount / 4);
        b.resize(kCount / 4);
        c.resize(kCount / 4);
        d.resize(kCount / 4);
        for (int i = 0; i < kCount / 4; ++i) {
            items.push_back(&a[i]);
            items.push_back(&b[i]);
            items.push_back(&c[i]);
            items.push_back(&d[i]);
        }
    }
    std::vector<Plain<0>> a;
    std::vector<Plain<1>> b;
    std::vector<Plain<2>> c;
    std::vector<Plain<3>> d;
    std::vector<PlainBase*> items;
};

void BM_PlainVirtualLoop(benchmark::State& state) {
    PlainLoop loop;
    for (auto _ : state) {
        for (PlainBase* p : loop.items) p->update();
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(kCount), benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainVirtualLoop);

void BM_EngineFrame(benchmark::State& state) {
    tarmac::testkit::DispatchScene scene(kCount);
    PlainLoop loop;
    // The baseline runs in the same process, interleaved, so the ratio holds whatever the machine is doing.
    double engineNs = 0, plainNs = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        scene.frame();
        auto t1 = std::chrono::steady_clock::now();
        state.PauseTiming();
        for (PlainBase* p : loop.items) p->update();
        benchmark::ClobberMemory();
        auto t2 = std::chrono::steady_clock::now();
        state.ResumeTiming();
        engineNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        plainNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    auto n = static_cast<double>(state.iterations());
    state.counters["ns_per_object"] = engineNs / n / kCount;
    state.counters["plain_ns_per_object"] = plainNs / n / kCount;
    state.counters["ratio_vs_plain"] = engineNs / plainNs;
}
BENCHMARK(BM_EngineFrame);

}  // namespace

BENCHMARK_MAIN();
