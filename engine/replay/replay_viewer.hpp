#pragma once
/// A recording watched again: a launch of its own, built from the recording's header over a store in
/// memory, played frame by frame at the pace of a `ReplayClock`. It shares nothing with a running game, so
/// watching never disturbs the game the player returns to, never writes their store, and is never recorded.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/launch.hpp"
#include "engine/replay/launch_header.hpp"
#include "engine/replay/launch_player.hpp"
#include "engine/replay/replay_clock.hpp"
#include "engine/services/diagnostics.hpp"

namespace tarmac::replay {

/// What a viewer builds its launch from.
struct ViewerSource {
    const GameDefinition* game = nullptr;
    std::filesystem::path contentRoot = "content";
    /// Plugs the physics into the new launch (the app's wiring).
    std::function<void(Launch&)> physics;
};

class ReplayViewer {
public:
    /// The viewer of a recording's bytes, its launch begun and no frame played; null with one line in
    /// `error` ("NAME: byte N: what", or what in the header is wrong) when it cannot be played.
    static std::unique_ptr<ReplayViewer> open(const ViewerSource& source, std::span<const std::uint8_t> file,
                                              std::string_view name, std::string& error);
    ReplayViewer(const ReplayViewer&) = delete;
    ReplayViewer& operator=(const ReplayViewer&) = delete;

    /// Plays the frames before `frame` as fast as they run, with no window looking: the start of a drive
    /// that a long launch reached late.
    void skipTo(std::uint32_t frame);
    /// One real frame: plays as many recorded frames as the clock owes. Returns how many were played.
    int advance();
    bool ended() const { return played_ >= recording_.frameCount; }

    ReplayClock& clock() { return clock_; }
    const ReplayClock& clock() const { return clock_; }
    Engine& engine() { return launch_->engine(); }
    const LaunchStart& start() const { return start_; }
    const Recording& recording() const { return recording_; }
    std::uint32_t framesPlayed() const { return played_; }
    /// Recorded seconds played since the frame `skipTo` reached.
    double secondsShown() const { return shown_; }
    const LaunchPlayer& player() const { return *player_; }

private:
    ReplayViewer() = default;
    bool playOne();

    RecordingDiagnostics diagnostics_;
    Recording recording_;
    LaunchStart start_;
    std::unique_ptr<Launch> launch_;
    std::unique_ptr<LaunchPlayer> player_;
    ReplayClock clock_;
    std::uint32_t played_ = 0;
    double shown_ = 0;
};

}  // namespace tarmac::replay
