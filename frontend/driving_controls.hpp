#pragma once
/// The driver's controls from every source at once: keys, the on-screen pedals and steer buttons, a pad.
#include <array>
#include <span>

#include "frontend/ui_layout.hpp"
#include "host/host.hpp"

namespace tarmac::frontend {

/// The on-screen driving buttons: steering on the left, the pedals on the right.
enum class DriveButton { Left, Right, Brake, Throttle };
constexpr std::array<DriveButton, 4> kDriveButtons{DriveButton::Left, DriveButton::Right, DriveButton::Brake,
                                                   DriveButton::Throttle};

/// Where a driving button sits, at 720p from the bottom left corners.
UiRect driveButtonRect(DriveButton button);
const char* driveButtonCaption(DriveButton button);

struct DrivingSources {
    bool keyLeft = false, keyRight = false, keyThrottle = false, keyBrake = false, keyHandbrake = false;
    /// The pad's stick (-1..1) and triggers (0..1).
    float padSteer = 0, padThrottle = 0, padBrake = 0;
    bool padHandbrake = false;
    /// Which on-screen buttons a finger holds, by `DriveButton`.
    std::array<bool, 4> held{};
    /// The player's setting: the throttle is held whenever the brake is not.
    bool autoAccelerate = false;
};

/// Which driving buttons the touches now down hold, in a window of `screen` pixels (touches y up).
std::array<bool, 4> heldDriveButtons(std::span<const Touch> touches, Vec2 screen);

DrivingInput combine(const DrivingSources& s);

}  // namespace tarmac::frontend
