#pragma once
/// What the window's effects, sounds and speedometer read of the driven car each frame: its speed, gear and
/// engine speed, each wheel's ground contact and slip, and how hard it was last hit.
#include <array>
#include <cmath>

#include "host/math.hpp"

namespace tarmac::frontend {

/// Slip (sideways speed over speed along the ground) above which a wheel slides, as for the drift flag.
constexpr float kSlideSlip = 0.25f;

struct WheelReadout {
    /// Where the tyre touches the ground, world metres.
    Vec3 contact;
    bool onGround = false;
    /// Sideways speed over speed along the ground at the contact.
    float slip = 0;

    /// On the ground at a real place, sliding past the drift flag's threshold.
    bool sliding() const {
        return onGround && std::fabs(slip) > kSlideSlip && std::isfinite(contact.x) &&
               std::isfinite(contact.y) && std::isfinite(contact.z);
    }
};

struct CarReadout {
    /// Whether a driven car is there at all; the rest is zero without one.
    bool present = false;
    /// Metres per second over the ground, negative backwards.
    float speed = 0;
    /// 1 and up forwards, 0 neutral, -1 reverse.
    int gear = 0;
    float rpm = 0;
    float throttle = 0;
    /// In `Wheel` order: front left, front right, rear left, rear right.
    std::array<WheelReadout, 4> wheels{};
    /// Newton-seconds of the hardest hit since the last frame; 0 without one.
    float hit = 0;

    float speedKmh() const { return speed * 3.6f; }
};

}  // namespace tarmac::frontend
