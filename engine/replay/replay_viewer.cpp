/*
 * Builds a separate launch from a recording and drives it with recorded frames. Opening goes from
 * file check to header, launch, physics and player, and stops with an error at the first step that
 * fails. After that, skipping and clocked play both go through `playOne`, which keeps the frame
 * count.
 */
#include "engine/replay/replay_viewer.hpp"

namespace tarmac::replay {

std::unique_ptr<ReplayViewer> ReplayViewer::open(const ViewerSource& source,
                                                 std::span<const std::uint8_t> file, std::string_view name,
                                                 std::string& error) {
    auto result = read(file);
    if (auto* bad = std::get_if<ReadError>(&result)) {
        error = describe(name, *bad);
        return nullptr;
    }
    std::unique_ptr<ReplayViewer> viewer(new ReplayViewer());
    // Moved to its final place before the player is made, because the playback keeps a reference
    // to it.
    viewer->recording_ = std::get<Recording>(std::move(result));
    auto start = startFrom(viewer->recording_.header, error);
    if (!start) {
        error = std::string(name) + ": " + error;
        return nullptr;
    }
    viewer->start_ = std::move(*start);
    LoadReport report;
    viewer->launch_ = Launch::create(*source.game, playbackOptions(viewer->start_, source.contentRoot),
                                     viewer->diagnostics_, report);
    if (!viewer->launch_) {
        error = std::string(name) + ": the game's content does not load: " + report.format();
        return nullptr;
    }
    if (source.physics) source.physics(*viewer->launch_);
    begin(viewer->engine(), viewer->start_);
    viewer->player_ = std::make_unique<LaunchPlayer>(viewer->engine(), viewer->recording_);
    return viewer;
}

bool ReplayViewer::playOne() {
    const auto delta = player_->feedFrame();
    if (!delta) return false;
    // Counts only frames really fed, so `ended` turns true with the last one.
    ++played_;
    engine().frame(*delta);
    return true;
}

void ReplayViewer::skipTo(std::uint32_t frame) {
    // Nothing is drawn on the way, even in a window that already shows the replay.
    FrameObserver* observer = engine().frameObserver();
    engine().setFrameObserver(nullptr);
    // Only goes forward: a frame already passed plays nothing, and one past the end stops at the
    // last.
    while (played_ < frame && playOne()) {
    }
    engine().setFrameObserver(observer);
    shown_ = 0;
}

int ReplayViewer::advance() {
    int played = 0;
    // The clock is asked once per real frame, since each tick uses up what it owes; frames owed
    // past the end are dropped.
    for (int owed = clock_.tick(); played < owed && playOne(); ++played)
        shown_ += engine().lastRealDelta();
    return played;
}

}  // namespace tarmac::replay
