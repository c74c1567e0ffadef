// Window frame time at 720p: a city drive built in code (a chased car, traffic, buildings, lights and the
// driving interface) drawn at medium and at low graphics, and one shipped scene of each kind with physics
// (the garage, a highway run, the night highway, a city, a career race, the stunt city, a drift level) with
// the car driven, each at render scale 1 and 0.7, against the window's fixed cost of a frame (an empty scene)
// measured in the same run. Needs a display: run it under
// `xvfb-run -a -s "-screen 0 1280x720x24"` for Mesa's software OpenGL.
#include <benchmark/benchmark.h>

#include <chrono>
#include <iostream>
#include <string>

#include "app/physics_wiring.hpp"
#include "engine/core/launch.hpp"
#include "engine/services/diagnostics.hpp"
#include "frontend/game_window.hpp"
#include "game/registry/game_registry.hpp"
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
/// A shipped scene, reached as a player would not need to: loaded straight from its list, car driven ahead,
/// drawn at the given render scale.
void runShipped(benchmark::State& state, SceneSet set, SceneIndex index, const char* scale) {
    frontend::GameWindow* w = window();
    if (!w) {
        state.SkipWithError("no display");
        return;
    }
    GameDefinition game{&gameRegistry(), [] { return makeLaunchState(); }};
    LaunchOptions options;
    options.contentRoot = TARMAC_CONTENT_DIR;
    options.prefsPath = ":memory:";
    RecordingDiagnostics diagnostics;
    LoadReport report;
    std::unique_ptr<Launch> launch = Launch::create(game, options, diagnostics, report);
    if (!launch) {
        state.SkipWithError(report.format().c_str());
        return;
    }
    attachPhysics(*launch);
    Engine& engine = launch->engine();
    engine.settings().set("render.scale", scale);
    w->attach(engine);
    engine.frame(1.0 / 60);
    engine.loadScene(set, index);
    engine.setDrivingInput({0.6f, 0, 0.1f, false});
    for (int i = 0; i < 30; ++i)
        engine.frame(1.0 / 60);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        engine.frame(1.0 / 60);
    double perFrame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                      static_cast<double>(state.iterations());
    engine.setFrameObserver(nullptr);
    if (baselineSeconds > 0) state.counters["x_empty_scene"] = perFrame / baselineSeconds;
}

/// One scene of each kind the game ships: the garage's showroom, a highway level, the open world's night
/// highway, a city, a career race, the stunt city and a drift level.
struct ShippedScene {
    const char* name;
    SceneSet set;
    SceneIndex index;
};
constexpr ShippedScene kShipped[] = {
    {"Garage", SceneSet::OpenWorld, 0},       {"HighwayEasy", SceneSet::Highway, 1},
    {"NightHighway", SceneSet::OpenWorld, 7}, {"City", SceneSet::CityCareer, 1},
    {"CareerRace", SceneSet::CityCareer, 9},  {"StuntCity", SceneSet::OpenWorld, 5},
    {"DriftLevel", SceneSet::CityCareer, 7},
};
/// Each is measured at the window's full size and at the least scale a slow machine should have to take.
constexpr const char* kScales[] = {"1", "0.7"};

// Wall-clock time: the drawing happens in the driver's threads as much as in this one. The CPU column is the
// whole process's, the driver's threads with it: on a shared machine it moves less than the wall clock.
BENCHMARK(BM_EmptyScene)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_CityDriveMedium)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(BM_CityDriveLow)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime()->MeasureProcessCPUTime();
}  // namespace

int main(int argc, char** argv) {
    // After the empty scene and the drive built in code, registered above, so the baseline runs first.
    for (const ShippedScene& scene : kShipped)
        for (const char* scale : kScales)
            benchmark::RegisterBenchmark(
                (std::string("BM_Shipped") + scene.name + "/scale:" + scale).c_str(),
                [scene, scale](benchmark::State& state) { runShipped(state, scene.set, scene.index, scale); })
                ->Unit(benchmark::kMillisecond)
                ->MinTime(2)
                ->UseRealTime()
                ->MeasureProcessCPUTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
