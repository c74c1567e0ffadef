#pragma once
/// Records a launch as it plays: just before each frame, what the engine is about to be fed. A window or a
/// headless driver calls `beforeFrame` with its real delta and runs the frame on the delta it returns.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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
    /// The first frame of the scene running now, the frame that loaded it: a replay viewer plays the frames
    /// before it unseen.
    std::uint32_t sceneStartFrame() const { return sceneStart_; }
    /// The file of the frames so far, with no final hash; the recording goes on untouched.
    std::vector<std::uint8_t> snapshot() const;
    /// The file, with the hash of the scene as it stands now.
    std::vector<std::uint8_t> finish();

private:
    Engine& engine_;
    Header header_;
    Recorder recorder_;
    std::vector<InputEvent> events_;
    std::uint64_t loadsSeen_ = 0;
    bool loadWasPending_ = false;
    std::uint32_t sceneStart_ = 0;
};

/// The text a Tune event keeps: the preset's number, or "reset".
std::string tuningText(std::optional<HandlingPreset> preset);
/// Reads the tuning a Tune event's text names into `preset` (nullopt: reset); false for a text naming none.
bool tuningFrom(std::string_view text, std::optional<HandlingPreset>& preset);

/// The hash a playback must end on: the live scene and every class-level field.
std::uint64_t launchHash(Engine& engine);

}  // namespace replay
}  // namespace tarmac
