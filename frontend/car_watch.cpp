#include "frontend/car_watch.hpp"

#include <algorithm>
#include <cmath>

namespace tarmac::frontend {

namespace {
/// A velocity change beyond this in one frame is a hit, not braking or steering (m/s).
constexpr float kHitChange = 3.0f;
/// Metres below the chassis box that the tyres meet the ground, on their springs.
constexpr float kTyreDrop = 0.4f;
/// Without telemetry, the dial and the engine note take the gear a five-speed box would be in: the speed in
/// km/h at which each gear's range ends, laid out as the box shifts up.
constexpr float kGearTops[] = {28, 52, 82, 118, 1000};
constexpr float kIdleRpm = 900, kShiftRpm = 6200;

void boxGear(CarReadout& out) {
    float kmh = out.speedKmh();
    if (kmh < -1) {
        out.gear = -1;
        out.rpm = kIdleRpm + (kShiftRpm - kIdleRpm) * std::min(-kmh / kGearTops[0], 1.0f);
        return;
    }
    if (kmh < 1 && out.throttle <= 0) {
        out.gear = 0;
        out.rpm = kIdleRpm;
        return;
    }
    float low = 0;
    int gear = 1;
    for (float top : kGearTops) {
        if (kmh < top || gear == 5) {
            // Each upshift lands at about 60% of the shift speed; first gear starts from idle.
            float from = gear == 1 ? kIdleRpm : 0.6f * kShiftRpm;
            float span = (gear == 5 ? 250 : top) - low;
            out.gear = gear;
            out.rpm = std::min(from + (kShiftRpm - from) * std::max(kmh - low, 0.0f) / span, 7200.0f);
            return;
        }
        low = top;
        ++gear;
    }
}

}  // namespace

CarReadout CarWatch::read(const FrameScene& scene, float throttle, float dt,
                          const VehicleTelemetry* telemetry) {
    CarReadout out;
    const CarRig* rig = scene.car;
    const SceneObject* car = rig ? &rig->object() : nullptr;
    if (car != car_) {
        moving_ = false;
        impacts_ = telemetry ? telemetry->impactCount : 0;
    }
    car_ = car;
    if (!rig) return out;
    out.present = true;
    if (telemetry) {
        const VehicleTelemetry& t = *telemetry;
        out.speed = t.speed;
        out.gear = t.gear;
        out.rpm = t.rpm;
        out.throttle = std::fabs(t.throttle);
        for (std::size_t w = 0; w < out.wheels.size(); ++w)
            out.wheels[w] = {t.wheels[w].contact, t.wheels[w].onGround, t.wheels[w].slip};
        if (t.impactCount != impacts_) out.hit = t.impactImpulse;
        impacts_ = t.impactCount;
        return out;
    }
    out.speed = std::isfinite(rig->speedKmh()) ? rig->speedKmh() / 3.6f : 0.0f;
    out.throttle = throttle;
    boxGear(out);
    const Pose& pose = scene.carPose;
    // Wheels just inside the chassis box's corners, as the vehicle package hangs them.
    Vec3 half = rig->size * 0.5f;
    for (int w = 0; w < 4; ++w) {
        Vec3 local{(w % 2 == 0 ? -1.0f : 1.0f) * (half.x - 0.1f), -half.y - kTyreDrop,
                   (w < 2 ? 1.0f : -1.0f) * (half.z - 0.8f)};
        WheelReadout& wheel = out.wheels[static_cast<std::size_t>(w)];
        wheel.contact = pose.position + pose.rotation.rotate(local);
        wheel.onGround = true;
        wheel.slip = w >= 2 && rig->drifting() ? 2 * kSlideSlip : 0;
    }
    if (dt > 0) {
        Vec3 velocity = (pose.position - lastPosition_) * (1.0f / dt);
        float change = length(velocity - lastVelocity_);
        // A car put somewhere else by the rules jumps further than any hit could throw it.
        if (moving_ && change > kHitChange && change < 60) out.hit = change * rig->mass;
        lastVelocity_ = velocity;
        moving_ = true;
    }
    lastPosition_ = pose.position;
    return out;
}

}  // namespace tarmac::frontend
