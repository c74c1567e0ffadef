#pragma once
/// Records a launch as it plays: just before each frame, what the engine is about to be fed. A window or a
/// headless driver calls `beforeFrame` with its real delta and runs the frame on the delta it returns.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/replay/replay_file.hpp"

namespace tarmac {

class Engine;

namespace replay {

class LaunchRecorder {
public:
    /// `header` names the build, the seed and the launch's settings (see `launchSettings`).
    LaunchRecorder(Engine& engine, Header header);
    /// Records the coming frame and returns its delta rounded to whole microseconds, the delta a playback
    /// runs the same frame on.
    double beforeFrame(double realDelta);
    std::uint32_t frameCount() const { return recorder_.frameCount(); }
    /// The file, with the hash of the scene as it stands now.
    std::vector<std::uint8_t> finish();

private:
    Engine& engine_;
    Header header_;
    Recorder recorder_;
    std::vector<InputEvent> events_;
};

/// The hash a playback must end on: the live scene and every class-level field.
std::uint64_t launchHash(Engine& engine);

}  // namespace replay
}  // namespace tarmac
