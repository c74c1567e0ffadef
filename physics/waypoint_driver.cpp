#include "physics/waypoint_driver.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "host/portable_math.hpp"

namespace tarmac::physics {
namespace {

/// Radians off the target that take full lock.
constexpr float kFullLockAngle = 0.6f;
/// A sharp turn is driven at this share of the cruising speed.
constexpr float kCornerSpeedShare = 0.4f;
/// km/h of speed error for full throttle, and for full brake.
constexpr float kThrottleSpan = 10;
constexpr float kBrakeSpan = 20;

Vec3 flat(Vec3 v) {
    return {v.x, 0, v.z};
}

}  // namespace

WaypointDriver::WaypointDriver(WaypointRoute route) : route_(std::move(route)) {}

VehicleInput WaypointDriver::update(Vec3 position, Vec3 forward, float speedKmh) {
    std::size_t count = route_.waypoints.size();
    // Each call moves on at most one lap, so a radius that covers the whole route cannot spin forever.
    for (std::size_t i = 0; i < count && !finished(); ++i) {
        if (length(flat(route_.waypoints[target_] - position)) >= route_.arriveRadius) break;
        target_ = route_.loop ? (target_ + 1) % count : target_ + 1;
    }
    if (finished()) return {0, 1, 0, false};

    Vec3 toTarget = normalized(flat(route_.waypoints[target_] - position));
    Vec3 heading = normalized(flat(forward));
    // Positive to the right: in our left-handed frame, forward × right points up.
    float angle = portableAtan2(cross(heading, toTarget).y, dot(heading, toTarget));
    float steer = std::clamp(angle / kFullLockAngle, -1.0f, 1.0f);
    float wanted = route_.cruiseKmh * (1 - (1 - kCornerSpeedShare) * std::fabs(steer));
    float error = wanted - speedKmh;
    return {std::clamp(error / kThrottleSpan, 0.0f, 1.0f), std::clamp(-error / kBrakeSpan, 0.0f, 1.0f), steer,
            false};
}

void WaypointDriver::drive(VehicleRig& rig) {
    Transform t = rig.transform();
    rig.setInput(update(t.position, t.rotation.rotate({0, 0, 1}), rig.speedKmh()));
}

}  // namespace tarmac::physics
