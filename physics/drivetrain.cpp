#include "physics/drivetrain.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "host/portable_math.hpp"

namespace tarmac::physics {
namespace {

/// The torque curve shared by every engine: share of the peak torque at a share of the redline.
struct CurvePoint {
    float rpmShare;
    float torqueShare;
};
// clang-format off
constexpr std::array<CurvePoint, 6> kTorqueCurve = {{
    {0.00f, 0.55f},
    {0.20f, 0.72f},
    {0.45f, 0.95f},
    {0.65f, 1.00f},
    {0.85f, 0.93f},
    {1.00f, 0.82f},
}};
// clang-format on

/// Share of the redline at which the gearbox shifts up, and below which it shifts down. The gap between them
/// is wider than any step between gears, so a shift never lands where the next one would begin.
constexpr float kUpShiftShare = 0.93f;
constexpr float kDownShiftShare = 0.42f;
/// Seconds without drive while a shift goes through.
constexpr float kShiftSeconds = 0.18f;
/// Share of the engine's torque that reaches the wheels.
constexpr float kEfficiency = 0.9f;
/// Revs a full throttle holds in first gear while the clutch slips, as a share of the redline.
constexpr float kLaunchShare = 0.4f;
/// Engine braking at no revs, as a share of its value at the redline: friction that does not vanish.
constexpr float kEngineBrakingFloor = 0.3f;
constexpr float kRadPerSecToRpm = 60 / (2 * std::numbers::pi_v<float>);

float torqueShare(float rpmShare) {
    rpmShare = std::clamp(rpmShare, 0.0f, 1.0f);
    for (std::size_t i = 1; i < kTorqueCurve.size(); ++i) {
        const CurvePoint& a = kTorqueCurve[i - 1];
        const CurvePoint& b = kTorqueCurve[i];
        if (rpmShare <= b.rpmShare)
            return a.torqueShare +
                   (b.torqueShare - a.torqueShare) * (rpmShare - a.rpmShare) / (b.rpmShare - a.rpmShare);
    }
    return kTorqueCurve.back().torqueShare;
}

}  // namespace

void Drivetrain::setTuning(const HandlingTuning& t, float wheelRadius) {
    peakTorque_ = std::max(0.0f, t.peakTorque);
    redline_ = std::max(2 * kIdleRpm, t.redlineRpm);
    engineBraking_ = std::max(0.0f, t.engineBraking);
    wheelRadius_ = wheelRadius;
    gears_ = std::max(1, t.gears);
    // Revs per (m/s) at the redline speed of first and top gear: ratio = redline (rad/s) × radius / speed.
    float redlineRadPerSec = redline_ / kRadPerSecToRpm;
    float first = std::max(1.0f, t.firstGearKmh) / 3.6f;
    float top = std::max(first, t.topSpeedKmh / 3.6f);
    firstRatio_ = redlineRadPerSec * wheelRadius / first;
    float topRatio = redlineRadPerSec * wheelRadius / top;
    step_ = gears_ > 1 ? portablePow(topRatio / firstRatio_, 1.0f / float(gears_ - 1)) : 1;
    gear_ = std::min(gear_, gears_);
}

float Drivetrain::ratio(int gear) const {
    return firstRatio_ * portablePow(step_, float(std::max(gear, 1) - 1));
}

float Drivetrain::wheelRpm(int gear, float roadSpeed) const {
    return std::fabs(roadSpeed) / wheelRadius_ * ratio(gear) * kRadPerSecToRpm;
}

int Drivetrain::gearFor(float roadSpeed) const {
    int gear = 1;
    while (gear < gears_ && wheelRpm(gear, roadSpeed) > kUpShiftShare * redline_)
        ++gear;
    return gear;
}

void Drivetrain::disengage() {
    gear_ = 0;
    rpm_ = kIdleRpm;
    shifting_ = 0;
}

float Drivetrain::update(float throttle, float roadSpeed, float dt) {
    if (throttle < 0) {
        gear_ = -1;
    } else if (gear_ <= 0 && !(gear_ == -1 && throttle == 0 && roadSpeed < -0.5f)) {
        // Out of reverse once the throttle asks forward, or the car has stopped rolling back.
        gear_ = gearFor(roadSpeed);
    }

    if (gear_ > 0) {
        float revs = wheelRpm(gear_, roadSpeed);
        if (gear_ < gears_ && revs > kUpShiftShare * redline_ && throttle > 0) {
            ++gear_;
            shifting_ = kShiftSeconds;
        } else if (gear_ > 1 && revs < kDownShiftShare * redline_) {
            --gear_;
            shifting_ = kShiftSeconds;
        }
    }
    shifting_ = std::max(0.0f, shifting_ - dt);

    float pedal = std::fabs(throttle);
    float clutchRpm = wheelRpm(gear_, roadSpeed);
    // The clutch slips below the revs that the throttle holds in first gear or reverse.
    float slipRpm = std::abs(gear_) == 1 ? kIdleRpm + (kLaunchShare * redline_ - kIdleRpm) * pedal : kIdleRpm;
    rpm_ = std::clamp(std::max(clutchRpm, slipRpm), kIdleRpm, redline_);
    if (shifting_ > 0) return 0;

    float drive = clutchRpm >= redline_ ? 0 : pedal * peakTorque_ * torqueShare(rpm_ / redline_);
    // The engine brakes only through an engaged clutch, against the way the wheels turn.
    float braking = 0;
    if (clutchRpm > kIdleRpm)
        braking = (1 - pedal) * engineBraking_ *
                  (kEngineBrakingFloor + (1 - kEngineBrakingFloor) * std::min(1.0f, clutchRpm / redline_));
    float toWheels = ratio(gear_) * kEfficiency / wheelRadius_;
    float direction = gear_ < 0 ? -1.0f : 1.0f;
    float against = roadSpeed > 0 ? -1.0f : 1.0f;
    return (direction * drive + against * braking) * toWheels;
}

}  // namespace tarmac::physics
