#pragma once
/// What the vehicle package tells the presentation about one car, as of the last fixed step: the speedometer,
/// engine sound, tyre smoke, skid marks, squeal and crash shake read it. It is read-only and never reaches
/// the rules, which see only the car rig's speed and drift flag.
#include <array>
#include <cstdint>

#include "host/math.hpp"

namespace tarmac {

struct WheelTelemetry {
    /// World position of the tyre's ground contact; while the wheel is in the air, the lowest point its ray
    /// reaches.
    Vec3 contact{};
    bool onGround = false;
    /// Sideways speed at the contact over the speed along the ground there (at least 1 m/s): the measure the
    /// drift flag reads at the rear right wheel. Positive towards the car's right; 0 in the air.
    float slip = 0;
};

struct VehicleTelemetry {
    /// Metres per second over the ground, negative while going backwards.
    float speed = 0;
    /// 1 and up forward, 0 neutral, -1 reverse.
    int gear = 0;
    /// Engine revolutions per minute, and the engine's idle and redline, so a sound can scale between them.
    float rpm = 0;
    float idleRpm = 0;
    float redlineRpm = 0;
    /// The controls the car took this step (zero drive and full brake while nobody may drive it): throttle -1
    /// to 1, negative backwards; brake 0 to 1.
    float throttle = 0;
    float brake = 0;
    bool handbrake = false;
    /// Front left, front right, rear left, rear right.
    std::array<WheelTelemetry, 4> wheels{};
    /// The latest hard collision of the chassis: its impulse in newton-seconds and where it struck. The count
    /// goes up by one at each hard collision, so a reader that keeps the last count seen spots a new one.
    float impactImpulse = 0;
    Vec3 impactPoint{};
    std::uint32_t impactCount = 0;
};

}  // namespace tarmac
