/*
 * Works out where in the window the garage car is framed. `showroomCarRect` gives the part kept
 * for it whatever is open, `showroomCarArea` widens that by the parts on screen, and
 * `ShowroomFraming` moves its stored area towards the result each frame.
 */
#include "frontend/ui/showroom_frame.hpp"

#include <algorithm>
#include <cmath>

#include "frontend/ui/layout.hpp"

namespace tarmac::frontend {

ScreenRect showroomCarRect(Vec2 screen) {
    float s = uiScale(screen);
    ScreenRect safe = safeArea(screen);
    // Takes a column and a gap from both sides. At scale 1, a safe width of 960 leaves 960 - 716 =
    // 244; narrower windows can go below zero, hence the clamp.
    float between = safe.w - 2 * (kShowroomColumn + kShowroomGap) * s;
    float w = std::clamp(between, 0.0f, kShowroomCarSize.x * s), h = kShowroomCarSize.y * s;
    return {(screen.x - w) / 2, (screen.y - h) / 2, w, h};
}

ScreenRect showroomCarArea(Vec2 screen, std::span<const ScreenRect> parts) {
    const ScreenRect car = showroomCarRect(screen);
    const ScreenRect safe = safeArea(screen);
    const float gap = kShowroomGap * uiScale(screen);
    float left = safe.x, right = safe.x + safe.w;
    for (const ScreenRect& part : parts) {
        // One part over the car settles the answer, whatever room the other parts leave.
        if (overlaps(part, car)) return car;
        // Only what stands beside the car's band narrows it; labels above and buttons below do not.
        if (part.y >= car.y + car.h || part.y + part.h <= car.y) continue;
        if (part.x + part.w <= car.x) left = std::max(left, part.x + part.w + gap);
        if (part.x >= car.x + car.w) right = std::min(right, part.x - gap);
    }
    // A part may end nearer to the car than the gap, which would push the edge inside the car's
    // rect; these lines keep that rect whole.
    left = std::min(left, car.x);
    right = std::max(right, car.x + car.w);
    // No wider than the car needs, and as near the window's middle as the room allows.
    const float w = std::min(right - left, std::max(car.w, kShowroomCarSize.x * uiScale(screen)));
    // Say the window is 960 wide at scale 1, with only the right column, from 610, filled: the
    // room is 0 to 602, the width 560, and the middle moves from 480 to 322.
    const float middle = std::clamp(screen.x / 2, left + w / 2, right - w / 2);
    return {middle - w / 2, car.y, w, car.h};
}

const ScreenRect& ShowroomFraming::update(Vec2 screen, std::span<const ScreenRect> parts, bool gliding,
                                          float dt) {
    const ScreenRect room = showroomCarArea(screen, parts);
    // Easing from an area that belongs to another window size or an earlier visit would sweep the
    // camera across, so the room is taken whole.
    if (!gliding || screen.x != screen_.x || screen.y != screen_.y) {
        screen_ = screen;
        return area_ = room;
    }
    // ln 10 over a quarter second.
    constexpr float kRate = 9.21f;
    // The exponential makes the glide independent of frame rate: 0.25 s leaves a tenth of the
    // distance, in one step or in several. Clamping `dt` stops a negative step from moving away
    // from the target.
    const float k = 1 - std::exp(-kRate * std::clamp(dt, 0.0f, 1.0f));
    auto mix = [k](float a, float b) { return a + (b - a) * k; };
    area_ = {mix(area_.x, room.x), mix(area_.y, room.y), mix(area_.w, room.w), mix(area_.h, room.h)};
    return area_;
}

}  // namespace tarmac::frontend
