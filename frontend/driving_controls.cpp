#include "frontend/driving_controls.hpp"

#include <algorithm>
#include <cmath>

namespace tarmac::frontend {

namespace {
// Laid out as a thumb reaches them: two steer buttons bottom left, brake then throttle bottom right.
constexpr struct {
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
}  // namespace

UiRect driveButtonRect(DriveButton button) {
    return kLayout[static_cast<int>(button)].rect;
}
const char* driveButtonCaption(DriveButton button) {
    return kLayout[static_cast<int>(button)].caption;
}

std::array<bool, 4> heldDriveButtons(std::span<const Touch> touches, Vec2 screen) {
    std::array<bool, 4> held{};
    for (const Touch& t : touches) {
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        Vec2 p = flipY(t.position, screen);
        for (DriveButton b : kDriveButtons)
            if (hitTarget(place(driveButtonRect(b), screen), screen).contains(p))
                held[static_cast<int>(b)] = true;
    }
    return held;
}

DrivingInput combine(const DrivingSources& s) {
    auto held = [&](DriveButton b) { return s.held[static_cast<int>(b)]; };
    DrivingInput in;
    float steer =
        axis(s.keyLeft || held(DriveButton::Left), s.keyRight || held(DriveButton::Right)) + s.padSteer;
    in.steer = std::clamp(steer, -1.0f, 1.0f);
    in.throttle = std::max({s.keyThrottle || held(DriveButton::Throttle) ? 1.0f : 0.0f, s.padThrottle});
    in.brake = std::max({s.keyBrake || held(DriveButton::Brake) ? 1.0f : 0.0f, s.padBrake});
    in.throttle = std::clamp(in.throttle, 0.0f, 1.0f);
    in.brake = std::clamp(in.brake, 0.0f, 1.0f);
    if (s.autoAccelerate && in.brake == 0) in.throttle = 1;
    in.handbrake = s.keyHandbrake || s.padHandbrake;
    return in;
}

}  // namespace tarmac::frontend
