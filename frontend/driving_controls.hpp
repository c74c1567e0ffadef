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

/// The player's choices for the on-screen controls.
struct DriveLayout {
    /// One steering slider in place of the two steer buttons: how far from its middle a finger rests is how
    /// far the wheel turns.
    bool slider = false;
    /// The pedals' size, 1 as usual.
    float pedalScale = 1;
    /// Steering on the right and the pedals on the left.
    bool leftHanded = false;
};

/// Where a driving button sits, at 720p from the bottom left corners. With the slider, `Left` is the whole
/// slider and `Right` has no size.
UiRect driveButtonRect(DriveButton button, const DriveLayout& layout = {});
const char* driveButtonCaption(DriveButton button, const DriveLayout& layout = {});

struct DrivingSources {
    bool keyLeft = false, keyRight = false, keyThrottle = false, keyBrake = false, keyHandbrake = false;
    /// The pad's stick (-1..1) and triggers (0..1).
    float padSteer = 0, padThrottle = 0, padBrake = 0;
    bool padHandbrake = false;
    /// Which on-screen buttons a finger holds, by `DriveButton`.
    std::array<bool, 4> held{};
    /// The steering slider's turn, -1..1.
    float touchSteer = 0;
    /// The player's setting: the throttle is held whenever the brake is not.
    bool autoAccelerate = false;
};

/// Which driving buttons the touches now down hold, in a window of `screen` pixels (touches y up).
std::array<bool, 4> heldDriveButtons(std::span<const Touch> touches, Vec2 screen,
                                     const DriveLayout& layout = {});
/// The turn (-1..1) of the fingers on the steering slider, 0 without the slider or a finger on it.
float sliderSteer(std::span<const Touch> touches, Vec2 screen, const DriveLayout& layout);

DrivingInput combine(const DrivingSources& s);

}  // namespace tarmac::frontend
