#include "frontend/ui_layout.hpp"

#include <algorithm>

namespace tarmac::frontend {

ScreenRect placeIn(const ScreenRect& area, const UiRect& rect, float scale) {
    float w = rect.size.x * scale, h = rect.size.y * scale;
    // Anchor and offset count from the bottom left; the drawn rect counts from the top left.
    float cx = area.x + rect.anchor.x * area.w + rect.offset.x * scale;
    float cy = area.y + area.h - rect.anchor.y * area.h - rect.offset.y * scale;
    return {cx - w / 2, cy - h / 2, w, h};
}

ScreenRect place(const UiRect& rect, Vec2 screen) {
    return placeIn({0, 0, screen.x, screen.y}, rect, uiScale(screen));
}

ScreenRect hitTarget(const ScreenRect& drawn, Vec2 screen) {
    float least = kFingerSize * uiScale(screen);
    float w = std::max(drawn.w, least), h = std::max(drawn.h, least);
    Vec2 c = drawn.center();
    return {c.x - w / 2, c.y - h / 2, w, h};
}

}  // namespace tarmac::frontend
