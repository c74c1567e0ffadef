#include "frontend/ui_layout.hpp"

#include <algorithm>

namespace tarmac::frontend {

ScreenRect place(const UiRect& rect, Vec2 screen) {
    float s = uiScale(screen);
    float w = rect.size.x * s, h = rect.size.y * s;
    // Anchor and offset count from the bottom left; the drawn rect counts from the top left.
    float cx = rect.anchor.x * screen.x + rect.offset.x * s;
    float cyUp = rect.anchor.y * screen.y + rect.offset.y * s;
    return {cx - w / 2, screen.y - cyUp - h / 2, w, h};
}

ScreenRect hitTarget(const ScreenRect& drawn, Vec2 screen) {
    float least = kFingerSize * uiScale(screen);
    float w = std::max(drawn.w, least), h = std::max(drawn.h, least);
    Vec2 c = drawn.center();
    return {c.x - w / 2, c.y - h / 2, w, h};
}

}  // namespace tarmac::frontend
