// One garage frame with all 37 cars dressed (518 part colours, the headlight and wheel controllers, one
// fader), against a hand loop doing the same assignments: each part's list read and material assignment, and
// the garage's hiding of all 185 headlights while no set is chosen.
#include <benchmark/benchmark.h>

#include <chrono>

#include "tests/support/dressed_line_up.hpp"

namespace {

using tarmac::testkit::DressedLineUp;

void handLoop(DressedLineUp& scene) {
    for (const auto& p : scene.partColours) {
        const int i = *p.index;
        if (i >= 0 && static_cast<std::size_t>(i) < p.list->size())
            p.renderer->setSharedMaterial((*p.list)[i]);
    }
    for (tarmac::SceneObject* light : scene.headlights)
        light->setActive(false);
    benchmark::ClobberMemory();
}

/// Frames whose colours change, so that every assignment swaps a material; or steady ones, which only
/// compare.
void run(benchmark::State& state, bool changing) {
    DressedLineUp scene;
    auto& cross = scene.state();
    double frameNs = 0, handNs = 0;
    int step = 0;
    for (auto _ : state) {
        if (changing) {
            ++step;
            cross.BodyColor.BDcolor = step % 12;
            cross.WindowColor.x = step % 9;
            cross.RoughBlackColor.x = step % 28;
        }
        auto t0 = std::chrono::steady_clock::now();
        scene.frame();
        auto t1 = std::chrono::steady_clock::now();
        state.PauseTiming();
        if (changing) cross.BodyColor.BDcolor = (step + 6) % 12;
        auto t2 = std::chrono::steady_clock::now();
        handLoop(scene);
        auto t3 = std::chrono::steady_clock::now();
        state.ResumeTiming();
        frameNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        handNs += std::chrono::duration<double, std::nano>(t3 - t2).count();
    }
    auto n = static_cast<double>(state.iterations());
    state.counters["frame_us"] = frameNs / n / 1000;
    state.counters["hand_loop_us"] = handNs / n / 1000;
    state.counters["ratio_vs_hand_loop"] = frameNs / handNs;
}

void BM_DressedGarageFrame(benchmark::State& state) {
    run(state, false);
}
BENCHMARK(BM_DressedGarageFrame);

void BM_DressedGarageFrameColoursChanging(benchmark::State& state) {
    run(state, true);
}
BENCHMARK(BM_DressedGarageFrameColoursChanging);

}  // namespace

BENCHMARK_MAIN();
