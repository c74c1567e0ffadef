// What recording costs a frame: the garage and a highway run with physics, fed driving input and a thumb on
// the screen that change every `changeEvery` frames (1: a pad's stick and a sliding thumb; 20: keys and a
// thumb held on a pedal). Both are timed in the same loop, so the share of the recorder is a ratio of one
// run: `record_share` is the recorder's time over the frame's, with the clock's own cost taken off.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "app/physics_wiring.hpp"
#include "engine/replay/launch_header.hpp"
#include "engine/replay/launch_recorder.hpp"
#include "engine/services/diagnostics.hpp"
#include "game/registry/game_registry.hpp"

namespace {

using namespace tarmac;
using Clock = std::chrono::steady_clock;

void recordedFrames(benchmark::State& state, SceneSet set, SceneIndex index) {
    const long changeEvery = state.range(0);
    RecordingDiagnostics diagnostics;
    GameDefinition game{&gameRegistry(), [] { return makeLaunchState(); }};
    replay::LaunchStart start{"bench", 3, {}, set, index, {1280, 720}, {}};
    LoadReport report;
    auto launch =
        Launch::create(game, replay::playbackOptions(start, TARMAC_CONTENT_DIR), diagnostics, report);
    if (!launch) {
        state.SkipWithError("the content does not load");
        return;
    }
    attachPhysics(*launch);
    Engine& engine = launch->engine();
    replay::begin(engine, start);
    replay::LaunchRecorder recorder(engine, replay::headerFor(start));
    double recording = 0, framing = 0, clock = 0;
    long i = 0;
    for (auto _ : state) {
        const long phase = i / changeEvery;
        engine.setDrivingInput(
            {1, 0, static_cast<float>(std::sin(0.03 * static_cast<double>(phase))), false});
        engine.setTouches({{1, TouchPhase::Moved, {200.0f + static_cast<float>(phase % 400), 100}, {1, 0}}});
        const auto tc = Clock::now();
        const auto t0 = Clock::now();
        const double delta = recorder.beforeFrame(1.0 / 60);
        const auto t1 = Clock::now();
        engine.frame(delta);
        const auto t2 = Clock::now();
        clock += std::chrono::duration<double>(t0 - tc).count();
        recording += std::chrono::duration<double>(t1 - t0).count();
        framing += std::chrono::duration<double>(t2 - t1).count();
        ++i;
    }
    state.counters["frame_us"] = 1e6 * framing / static_cast<double>(i);
    state.counters["record_us"] = 1e6 * (recording - clock) / static_cast<double>(i);
    state.counters["record_share"] = (recording - clock) / framing;
}

BENCHMARK_CAPTURE(recordedFrames, garage, SceneSet::OpenWorld, 0)->Arg(1)->Arg(20)->Iterations(3000);
BENCHMARK_CAPTURE(recordedFrames, highway, SceneSet::Highway, 1)->Arg(1)->Arg(20)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
