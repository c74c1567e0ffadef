#pragma once
/// A car's engine and automatic gearbox: from the throttle and the road speed to the drive at the wheels.
///
/// The engine's torque follows one shared curve over its revs, scaled by the preset's peak torque, and is cut
/// at the redline. With the throttle shut it holds the car back (engine braking) while the clutch is in. The
/// gearbox shifts up near the redline and down when the revs fall low, with a short gap in the drive at each
/// shift; in first gear the clutch slips, so the car pulls away from rest. Plain arithmetic: no Bullet.
#include "physics/handling_preset.hpp"

namespace tarmac::physics {

class Drivetrain {
public:
    /// Revolutions per minute of an idling engine.
    static constexpr float kIdleRpm = 900;

    /// Takes the preset's engine and gears; `wheelRadius` in metres. Keeps the gear it is in where it can.
    void setTuning(const HandlingTuning& tuning, float wheelRadius);

    /// One step of `dt` seconds. `throttle` is -1 to 1 (negative selects reverse); `roadSpeed` is the driven
    /// wheels' speed over the ground along the car's forward, m/s, negative backwards. Returns the drive at
    /// the wheels in newtons along the car's forward: negative when reversing, and against the motion when
    /// the engine brakes.
    float update(float throttle, float roadSpeed, float dt);
    /// Out of gear, at idle, with no drive: a parked car. The next `update` picks the gear for its speed.
    void disengage();

    /// 1 and up forward, 0 neutral, -1 reverse.
    int gear() const { return gear_; }
    float rpm() const { return rpm_; }
    float redlineRpm() const { return redline_; }

private:
    /// The overall ratio (gearbox × final drive) of a gear; reverse takes first's.
    float ratio(int gear) const;
    /// Engine revs the road speed gives in a gear, with the clutch in.
    float wheelRpm(int gear, float roadSpeed) const;
    /// The lowest forward gear that keeps the revs below the up-shift point at this speed.
    int gearFor(float roadSpeed) const;

    float peakTorque_ = 0;
    float redline_ = 6000;
    float engineBraking_ = 0;
    float wheelRadius_ = 0.34f;
    int gears_ = 1;
    float firstRatio_ = 1;
    /// Each gear's ratio over the one below it.
    float step_ = 1;
    int gear_ = 0;
    float rpm_ = kIdleRpm;
    /// Seconds left of the gap in the drive while a shift goes through.
    float shifting_ = 0;
};

}  // namespace tarmac::physics
