#pragma once
/// A drivable car: a box chassis on four ray-cast wheels, with handling presets and a drift flag.
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/vehicle_telemetry.hpp"
#include "host/math.hpp"
#include "physics/handling_preset.hpp"
#include "physics/physics_world.hpp"

namespace tarmac::physics {

enum Wheel { FrontLeft = 0, FrontRight = 1, RearLeft = 2, RearRight = 3 };

struct VehicleDesc {
    Vec3 chassisHalfExtents{0.9f, 0.45f, 2.1f};
    /// Kilograms, before the preset's mass scale.
    float mass = 1200;
    /// Suspension mounts in the chassis frame, in `Wheel` order. A wheel hangs straight down from its mount.
    std::array<Vec3, 4> wheelMounts{
        {{-0.8f, -0.25f, 1.3f}, {0.8f, -0.25f, 1.3f}, {-0.8f, -0.25f, -1.3f}, {0.8f, -0.25f, -1.3f}}};
    float wheelRadius = 0.34f;
    /// Metres from mount to wheel centre with the spring unloaded.
    float suspensionRestLength = 0.35f;
    /// Spring rate per kilogram of chassis (N/m per kg); the car sinks g / (4 × this) on its springs.
    float suspensionStiffness = 30;
    float suspensionCompressionDamping = 3.5f;
    float suspensionRelaxationDamping = 4.5f;
    Vec3 position{};
    Quat rotation{};
    int layer = 0;
    std::uint32_t mask = kAllLayers;
    std::uint64_t tag = 0;
    HandlingPreset preset = HandlingPreset::Simulator;
};

struct VehicleInput {
    /// -1 to 1; negative drives backwards.
    float throttle = 0;
    /// 0 to 1; a braking wheel does not drive.
    float brake = 0;
    /// -1 (full left) to 1 (full right).
    float steer = 0;
    /// Locks the rear wheels and lets them slide as the preset allows.
    bool handbrake = false;
};

/// Slip (sideways speed over speed along the ground) above which a wheel drifts: a slip angle of about 14°.
constexpr float kDriftSlipThreshold = 0.25f;
inline bool isDriftSlip(float slip) {
    return std::fabs(slip) > kDriftSlipThreshold;
}

/// The rig updates itself inside every step of its world. Destroy it before the world.
class VehicleRig {
public:
    /// Throws std::invalid_argument, naming the field and the tag, for a description that cannot be built.
    VehicleRig(PhysicsWorld& world, const VehicleDesc& desc);
    ~VehicleRig();
    VehicleRig(const VehicleRig&) = delete;
    VehicleRig& operator=(const VehicleRig&) = delete;

    /// The chassis: its transform is the car's, and its tag comes with its collisions.
    BodyId body() const;
    Transform transform() const;

    /// Puts the car there at rest, its wheels straight and its telemetry cleared of the motion it had.
    void placeAtRest(Vec3 position, Quat rotation);

    /// Values are clamped to their ranges; the input holds until it is set again.
    void setInput(const VehicleInput& input);
    const VehicleInput& input() const;
    /// While false the input is ignored: no drive, the wheels steer back to centre, and all four wheels brake
    /// at the preset's full brake force, so a car the driver has left stops and stays put.
    void setCanBeControlled(bool canBeControlled);
    bool canBeControlled() const;

    void applyPreset(HandlingPreset preset);
    /// Any row, for tuning by hand.
    void applyTuning(const HandlingTuning& tuning);
    const HandlingTuning& tuning() const;

    /// Kilometres per hour over the ground (the chassis's up axis left out), negative while going backwards.
    float speedKmh() const;
    /// The slip at the rear right wheel's ground contact after the last step's tyre forces: the chassis's
    /// sideways speed there (positive towards the car's right) over its speed along the ground, at least
    /// 1 m/s; the tangent of the slip angle once the car is moving. Empty while that wheel is off the ground.
    std::optional<float> rearRightSlip() const;
    /// The drift flag of the last step: the rear right wheel's slip is over the threshold. A wheel off the
    /// ground has no slip, so a car in the air or on its side is not drifting.
    bool drifting() const;
    bool wheelOnGround(Wheel wheel) const;
    /// The tag of the body under a wheel as of the last step, or 0 while the wheel is in the air.
    std::uint64_t groundTag(Wheel wheel) const;
    /// Speed, gear, engine, controls, wheel contacts and slips, and the latest hard collision, as of the last
    /// step; for the presentation.
    const VehicleTelemetry& telemetry() const;
    /// For drawing: the wheel's centre and its rotation, steering and spin included.
    Transform wheelTransform(Wheel wheel) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace tarmac::physics
