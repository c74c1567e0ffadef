// Window frame time at 720p: a city drive (a chased car, traffic, buildings, lights and the driving
// interface) drawn at medium and at low graphics, against the window's fixed cost of a frame (an empty scene)
// measured in the same run. Needs a display: run it under `xvfb-run -a -s "-screen 0 1280x720x24"` for Mesa's
// software OpenGL.
#include <benchmark/benchmark.h>

#include <chrono>
#include <iostream>
#include <string>

#include "frontend/game_window.hpp"
#include "tests/frontend/drive_scene.hpp"

namespace {

using namespace tarmac;

frontend::GameWindow* window() {
    static std::unique_ptr<frontend::GameWindow> w = [] {
        frontend::WindowOptions options;
        options.vsync = false;
        options.interactive = false;
        std::string error;
        auto made = frontend::GameWindow::open(options, error);
        if (!made) std::cerr << "window_frame_bench: " << error << "\n";
        return made;
    }();
    return w.get();
}

/// The empty scene's time per frame, measured first in the run.
double baselineSeconds = 0;

void run(benchmark::State& state, void (*build)(test::BuiltScene&), bool baseline = false) {
    frontend::GameWindow* w = window();
    if (!w) {
        state.SkipWithError("no display");
        return;
    }
    test::BuiltScene scene;
    build(scene);
    w->attach(scene.engine());
    for (int i = 0; i < 5; ++i)
        scene.engine().frame(1.0 / 60);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        scene.engine().frame(1.0 / 60);
    double perFrame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                      static_cast<double>(state.iterations());
    scene.engine().setFrameObserver(nullptr);
    if (baseline) baselineSeconds = perFrame;
    if (!baseline && baselineSeconds > 0) state.counters["x_empty_scene"] = perFrame / baselineSeconds;
}

void BM_EmptyScene(benchmark::State& state) {
    run(
        state, [](test::BuiltScene&) {}, true);
}
void BM_CityDriveMedium(benchmark::State& state) {
    run(state, [](test::BuiltScene& s) { test::cityDrive(s, false); });
}
void BM_CityDriveLow(benchmark::State& state) {
    run(state, [](test::BuiltScene& s) { test::cityDrive(s, true); });
}
// Wall-clock time: the drawing happens in the driver's threads as much as in this one.
BENCHMARK(BM_EmptyScene)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(BM_CityDriveMedium)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(BM_CityDriveLow)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
