/*
 * Turns fingers, keys and a pad into one driving input. Button rectangles start from a fixed table
 * and then take the player's slider, pedal size and left-handed choices; the touch tests use those
 * same rectangles. Held buttons and the slider's turn are worked out separately and meet the other
 * sources in combine, with nothing kept between calls.
 */
#include "frontend/driving_controls.hpp"

#include <algorithm>
#include <cmath>

namespace tarmac::frontend {

namespace {
// Laid out as a thumb reaches them: two steer buttons bottom left, brake then throttle bottom right.
constexpr struct {
    // Rows must follow the order of DriveButton: lookups index by the enum's value and do not read
    // this field.
    DriveButton button;
    const char* caption;
    UiRect rect;
} kLayout[] = {
    {DriveButton::Left, "<", {{0, 0}, {100, 100}, {130, 130}}},
    {DriveButton::Right, ">", {{0, 0}, {250, 100}, {130, 130}}},
    {DriveButton::Brake, "BRAKE", {{1, 0}, {-250, 90}, {130, 110}}},
    {DriveButton::Throttle, "GAS", {{1, 0}, {-100, 110}, {130, 150}}},
};

float axis(bool negative, bool positive) {
    return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
}

/// The slider spans both steer buttons.
constexpr UiRect kSlider{{0, 0}, {175, 100}, {280, 120}};

bool down(const Touch& t) {
    return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
}
}  // namespace

UiRect driveButtonRect(DriveButton button, const DriveLayout& layout) {
    UiRect r = kLayout[static_cast<int>(button)].rect;
    bool steer = button == DriveButton::Left || button == DriveButton::Right;
    if (steer && layout.slider)
        r = button == DriveButton::Left ? kSlider : UiRect{r.anchor, r.offset, {0, 0}};
    if (!steer) {
        // A bigger pedal keeps its gap to the corner it sits in.
        r.size = {r.size.x * layout.pedalScale, r.size.y * layout.pedalScale};
        r.offset = {r.offset.x * layout.pedalScale, r.offset.y * layout.pedalScale};
    }
    // Mirrored last, after scaling: at normal size the throttle's anchor 1 and offset -100 become
    // 0 and 100.
    if (layout.leftHanded) {
        r.anchor.x = 1 - r.anchor.x;
        r.offset.x = -r.offset.x;
    }
    return r;
}
const char* driveButtonCaption(DriveButton button, const DriveLayout& layout) {
    if (layout.slider && button == DriveButton::Left) return "<   steer   >";
    return kLayout[static_cast<int>(button)].caption;
}

std::array<bool, 4> heldDriveButtons(std::span<const Touch> touches, Vec2 screen, const DriveLayout& layout) {
    std::array<bool, 4> held{};
    for (const Touch& t : touches) {
        if (!down(t)) continue;
        Vec2 p = flipY(t.position, screen);
        for (DriveButton b : kDriveButtons) {
            bool slider = layout.slider && (b == DriveButton::Left || b == DriveButton::Right);
            // The slider is left out, since a finger on it would otherwise count in combine as
            // full left on top of its own turn.
            if (!slider && hitTarget(place(driveButtonRect(b, layout), screen), screen).contains(p))
                held[static_cast<int>(b)] = true;
        }
    }
    return held;
}

float sliderSteer(std::span<const Touch> touches, Vec2 screen, const DriveLayout& layout) {
    if (!layout.slider) return 0;
    ScreenRect r = place(driveButtonRect(DriveButton::Left, layout), screen);
    // Full turn comes at 0.4 of the width from the middle, short of the edge: 112 in a width of
    // 280. With several fingers on the slider, the last in the list wins.
    float turn = 0;
    for (const Touch& t : touches)
        if (Vec2 p = flipY(t.position, screen); down(t) && r.contains(p))
            turn = std::clamp((p.x - r.center().x) / (r.w * 0.4f), -1.0f, 1.0f);
    return turn;
}

DrivingInput combine(const DrivingSources& s) {
    auto held = [&](DriveButton b) { return s.held[static_cast<int>(b)]; };
    DrivingInput in;
    // Opposite sources cancel before the clamp: a left key with the pad at 0.5 right gives -0.5.
    float steer = axis(s.keyLeft || held(DriveButton::Left), s.keyRight || held(DriveButton::Right)) +
                  s.padSteer + s.touchSteer;
    in.steer = std::clamp(steer, -1.0f, 1.0f);
    in.throttle = std::max({s.keyThrottle || held(DriveButton::Throttle) ? 1.0f : 0.0f, s.padThrottle});
    in.brake = std::max({s.keyBrake || held(DriveButton::Brake) ? 1.0f : 0.0f, s.padBrake});
    in.throttle = std::clamp(in.throttle, 0.0f, 1.0f);
    in.brake = std::clamp(in.brake, 0.0f, 1.0f);
    // Even a light brake stops the automatic throttle, but a throttle held by hand stays.
    if (s.autoAccelerate && in.brake == 0) in.throttle = 1;
    in.handbrake = s.keyHandbrake || s.padHandbrake;
    return in;
}

}  // namespace tarmac::frontend
