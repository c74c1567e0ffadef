#pragma once
/// Where the on-screen interface lands in a window of any size: scene files give rects at 720p, y up.
#include "host/math.hpp"
#include "host/ui.hpp"

namespace tarmac::frontend {

/// A rectangle in window pixels, from the top left with y growing downwards (the way it is drawn).
struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;

    Vec2 center() const { return {x + w / 2, y + h / 2}; }
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

/// The smallest side of a target a finger can hit, in pixels at 720p.
constexpr float kFingerSize = 48;

/// Pixels of the window per pixel at 720p: the interface scales with the window's height.
inline float uiScale(Vec2 screen) {
    return screen.y > 0 ? screen.y / 720.0f : 1.0f;
}

/// A `UiRect` inside `area`: centred on its anchor point (fractions of the area from its bottom left) plus
/// its offset, both in 720p pixels times `scale`.
ScreenRect placeIn(const ScreenRect& area, const UiRect& rect, float scale);

/// The drawn rect of an element placed on the whole window.
ScreenRect place(const UiRect& rect, Vec2 screen);

/// The pressable area of a drawn rect: grown about its centre so no side is under a finger's size.
ScreenRect hitTarget(const ScreenRect& drawn, Vec2 screen);

/// Converts between window pixels from the top left and touch pixels from the bottom left.
inline Vec2 flipY(Vec2 p, Vec2 screen) {
    return {p.x, screen.y - p.y};
}

}  // namespace tarmac::frontend
