/*
 * Places the common frame of an overlay screen and turns raw touches into ids of tapped buttons.
 * `TapTracker` remembers each pressed finger with a button id, not a rect, so a press survives the
 * buttons being laid out again between frames.
 */
#include "frontend/ui/overlay.hpp"

#include <algorithm>

#include "frontend/ui/layout.hpp"

namespace tarmac::frontend {

namespace {
const OverlayButton* buttonAt(std::span<const OverlayButton> buttons, Vec2 p, Vec2 screen) {
    // Tested in list order, so the earlier button wins where two hit targets overlap.
    for (const OverlayButton& b : buttons)
        if (hitTarget(b.rect, screen).contains(p)) return &b;
    return nullptr;
}
}  // namespace

ScreenRect centredPanel(Vec2 size, Vec2 screen) {
    float s = uiScale(screen);
    ScreenRect area = safeArea(screen);
    float w = std::min(size.x * s, area.w), h = std::min(size.y * s, area.h);
    return {area.x + (area.w - w) / 2, area.y + (area.h - h) / 2, w, h};
}

ScreenRect titleRect(const OverlayScreen& shown, Vec2 screen) {
    float s = uiScale(screen);
    return {shown.panel.x, shown.panel.y + 16 * s, shown.panel.w, 56 * s};
}

std::vector<int> TapTracker::feed(std::span<const Touch> touches, std::span<const OverlayButton> buttons,
                                  Vec2 screen) {
    std::vector<int> taps;
    for (const Touch& t : touches) {
        // Touches count y up and button rects count it down, so the point is flipped before any
        // hit test.
        Vec2 p = flipY(t.position, screen);
        if (t.phase == TouchPhase::Began)
            if (const OverlayButton* b = buttonAt(buttons, p, screen)) downs_.push_back({t.fingerId, b->id});
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) continue;
        auto d =
            std::find_if(downs_.begin(), downs_.end(), [&](const Down& x) { return x.finger == t.fingerId; });
        // A finger that went down beside the buttons has no record, so lifting it over one is not
        // a tap.
        if (d == downs_.end()) continue;
        const OverlayButton* b = buttonAt(buttons, p, screen);
        if (t.phase == TouchPhase::Ended && b && b->id == d->id) taps.push_back(b->id);
        // Removed on a cancel or a miss as well, or a later touch with the same finger id would
        // match the stale press.
        downs_.erase(d);
    }
    return taps;
}

}  // namespace tarmac::frontend
