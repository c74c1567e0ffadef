#pragma once
/// The handling presets of the vehicle package and what each one sets on a car.
#include <array>

namespace tarmac::physics {

/// The values are those stored by the game, so the adaptor converts with a cast.
enum class HandlingPreset { Simulator = 0, Racing = 1, SemiArcade = 2, Drift = 3, Fun = 4, Custom = 5 };
constexpr int kHandlingPresetCount = 6;

/// One row of the handling table. Grip values are Bullet friction slips: how many times its load a tyre can
/// push sideways and lengthwise together before it slides.
struct HandlingTuning {
    float frontGrip;
    float rearGrip;
    /// Rear grip while the handbrake is held; below `rearGrip` the tail steps out.
    float handbrakeRearGrip;
    float maxSteerDegrees;
    /// Newton-metres at the crankshaft at the top of the torque curve; the curve's shape is shared.
    float peakTorque;
    /// Engine revolutions per minute where the fuel is cut; the gearbox shifts up a little before it.
    float redlineRpm;
    /// Forward gears; their ratios step evenly (geometrically) from first to top.
    int gears;
    /// Road speed at the redline in first gear and in top gear: the top gear sets the top speed.
    float firstGearKmh;
    float topSpeedKmh;
    /// Share of the drive on the front axle: 0 rear-wheel drive, 0.5 four-wheel drive.
    float frontDrive;
    /// Newtons of braking at full brake, over all four wheels.
    float brakeForce;
    /// Newtons of braking on the rear axle with the handbrake on.
    float handbrakeForce;
    /// Newton-metres the engine holds back with the throttle shut, at the redline (less at lower revs).
    float engineBraking;
    /// Drag coefficient times frontal area, square metres: drag is 1/2 × air density × this × speed².
    float dragArea;
    /// Rolling resistance as a share of the car's weight.
    float rollingResistance;
    /// 0 to 1: how much of the drive is cut while the rear slides sideways (traction control).
    float tractionHelp;
    /// 0 to 1: how much sideways tyre force rolls the body; less keeps the car flat and on its wheels.
    float rollInfluence;
    /// Newtons of downforce per (m/s) squared of speed.
    float downforce;
    /// Per second: how fast a yaw rate beyond what the steering asks for is taken away (stability control).
    float stabilityHelp;
    /// Multiplies the car's own mass.
    float massScale;
};

/// Rows in the order of `HandlingPreset`.
extern const std::array<HandlingTuning, kHandlingPresetCount> kHandlingTable;

/// The row of a preset; an out-of-range value falls back to Simulator.
const HandlingTuning& handlingTuning(HandlingPreset preset);

}  // namespace tarmac::physics
