#pragma once
/// Plays a recording into a launch built from its header: each frame feeds the engine what the recorded
/// frame was fed, then runs it on the recorded delta.
#include <string>
#include <vector>

#include "engine/replay/replay_file.hpp"

namespace tarmac {

class Engine;

namespace replay {

class LaunchPlayer {
public:
    LaunchPlayer(Engine& engine, const Recording& recording) : engine_(engine), playback_(recording) {}
    /// Feeds and runs the next frame; false once every frame has played.
    bool playFrame();
    /// Feeds the next frame without running it and returns its delta, for a window that runs the frame
    /// itself; nullopt at the end.
    std::optional<double> feedFrame();
    /// Events whose target was not where the recording found it: the playback has left the recorded run.
    const std::vector<std::string>& strayEvents() const { return stray_; }

private:
    Engine& engine_;
    Playback playback_;
    FrameInput frame_;
    std::vector<std::string> stray_;
};

}  // namespace replay
}  // namespace tarmac
