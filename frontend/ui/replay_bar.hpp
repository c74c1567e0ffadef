#pragma once
/// The window's parts for watching a drive again: the *Watch replay* button offered over a drive's result,
/// and the bar shown while a replay plays (pause, the speeds, the camera, exit). Laid out in pure code along
/// the bottom of the safe area, where only the driving buttons and the speedometer sit, and neither shows
/// while these do.
#include <cstddef>
#include <string>
#include <vector>

#include "frontend/scene_view.hpp"
#include "frontend/ui/overlay.hpp"

namespace tarmac::frontend {

/// What a tap on the bar asks for; a speed's id is `kSpeedFirst` plus its place in `ReplayClock::kSpeeds`.
enum ReplayBarId : int { kWatchReplay = 1, kReplayPause, kReplayCamera, kReplayExit, kSpeedFirst = 100 };

/// The replay as the bar shows it.
struct ReplayBarState {
    bool paused = false;
    std::size_t speed = 2;
    bool freeCamera = false;
    /// Recorded seconds since the drive started.
    double seconds = 0;
    bool ended = false;
};

struct ReplayBar {
    std::vector<OverlayButton> buttons;
    /// The replay's time and speed, over the bar.
    OverlayText status;
};

ReplayBar replayBar(const ReplayBarState& state, Vec2 screen);

/// The *Watch replay* button over a result.
OverlayButton watchReplayButton(Vec2 screen);

/// Whether the scene shows a drive's result: a race won or lost, a run over, a challenge's end.
bool showsResult(const FrameScene& scene);

}  // namespace tarmac::frontend
