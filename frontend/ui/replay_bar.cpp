/*
 * Lays out the replay controls and the button that offers a replay, and tells whether a scene is
 * showing a result. Both layout functions cut strips from the bottom of the safe area and centre
 * their items in them. Nothing is kept between calls: the caller passes the current state and gets
 * buttons back, each with an id from `ReplayBarId` for its taps.
 */
#include "frontend/ui/replay_bar.hpp"

#include <array>
#include <cstdio>
#include <string_view>

#include "engine/replay/replay_clock.hpp"
#include "frontend/ui/layout.hpp"

namespace tarmac::frontend {
namespace {

/// Pixels at 720p.
constexpr float kBarHeight = 64, kGap = 10, kStatusWidth = 420, kStatusHeight = 36;
constexpr float kPauseWidth = 130, kSpeedWidth = 84, kCameraWidth = 190, kExitWidth = 110;
constexpr Vec2 kWatchSize{280, 64};

/// The panels the rules show when a drive is over.
constexpr std::array<std::string_view, 3> kResultPanels{"WinPanel", "LostPanel", "LosePanel"};

const char* speedCaption(std::size_t speed) {
    // One caption for each entry of `ReplayClock::kSpeeds`, in the same order. The assert holds
    // only the count, and `speed` is not checked, so callers must pass an index into that table; 2
    // gives "x1".
    static constexpr const char* kCaptions[] = {"x0.25", "x0.5", "x1", "x2", "x4"};
    static_assert(std::size(kCaptions) == replay::ReplayClock::kSpeeds.size());
    return kCaptions[speed];
}

}  // namespace

ReplayBar replayBar(const ReplayBarState& state, Vec2 screen) {
    const float s = uiScale(screen);
    ScreenRect area = safeArea(screen);
    ScreenRect row = cut(area, Side::Bottom, kBarHeight * s, kGap * s);
    const ScreenRect statusRow = cut(area, Side::Bottom, kStatusHeight * s);

    // The sizes must be listed in the order the buttons are pushed below, since `at` simply walks
    // the resulting rects. With five speeds that makes eight items, 850 wide plus seven gaps of
    // 10, so 920 at 720p.
    ItemSizes sizes{{kPauseWidth * s, kBarHeight * s}};
    for (std::size_t i = 0; i < replay::ReplayClock::kSpeeds.size(); ++i)
        sizes.push_back({kSpeedWidth * s, kBarHeight * s});
    sizes.push_back({kCameraWidth * s, kBarHeight * s});
    sizes.push_back({kExitWidth * s, kBarHeight * s});
    const std::vector<ScreenRect> rects = stack(row, Axis::Row, sizes, kGap * s, Align::Center);

    ReplayBar bar;
    std::size_t at = 0;
    bar.buttons.push_back({kReplayPause, rects[at++], state.paused || state.ended ? "> Play" : "II  Pause"});
    for (std::size_t i = 0; i < replay::ReplayClock::kSpeeds.size(); ++i)
        bar.buttons.push_back(
            {kSpeedFirst + static_cast<int>(i), rects[at++], speedCaption(i), i == state.speed});
    bar.buttons.push_back({kReplayCamera, rects[at++], state.freeCamera ? "Chase camera" : "Free camera"});
    bar.buttons.push_back({kReplayExit, rects[at++], "Exit"});

    char text[64];
    // An ended replay reads "(end)" even when it is also paused. snprintf cuts the text to the
    // buffer rather than overrunning it.
    std::snprintf(text, sizeof text, "Replay  %s  %.1f s%s", speedCaption(state.speed), state.seconds,
                  state.ended    ? "  (end)"
                  : state.paused ? "  (paused)"
                                 : "");
    bar.status = {stack(statusRow, Axis::Row, {{kStatusWidth * s, kStatusHeight * s}}, 0, Align::Center)[0],
                  text, 26};
    return bar;
}

OverlayButton watchReplayButton(Vec2 screen) {
    const float s = uiScale(screen);
    ScreenRect area = safeArea(screen);
    ScreenRect row = cut(area, Side::Bottom, kWatchSize.y * s);
    return {kWatchReplay, stack(row, Axis::Row, {{kWatchSize.x * s, kWatchSize.y * s}}, 0, Align::Center)[0],
            "Watch replay"};
}

bool showsResult(const FrameScene& scene) {
    // Climbs from each interface part through its parents, so a result panel is found from a child
    // as well as from the panel itself.
    for (const Part* part : scene.interface)
        for (const SceneObject* o = &part->object(); o; o = o->parent())
            for (std::string_view name : kResultPanels)
                if (o->name() == name && o->live()) return true;
    return false;
}

}  // namespace tarmac::frontend
