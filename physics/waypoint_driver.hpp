#pragma once
/// A simple driver for opponent cars: steers at the next waypoint and keeps to a cruising speed.
#include <cstddef>
#include <vector>

#include "host/math.hpp"
#include "physics/vehicle_rig.hpp"

namespace tarmac::physics {

struct WaypointRoute {
    std::vector<Vec3> waypoints;
    /// Metres: a waypoint this close (measured on the ground plane) counts as reached.
    float arriveRadius = 6;
    float cruiseKmh = 70;
    /// Back to the first waypoint after the last, or stop there.
    bool loop = true;
};

class WaypointDriver {
public:
    explicit WaypointDriver(WaypointRoute route);

    /// The input for a car at `position` facing `forward` at `speedKmh`, after moving on past every waypoint
    /// already reached. Corners are taken slower, and a finished (or empty) route brakes to a stop.
    VehicleInput update(Vec3 position, Vec3 forward, float speedKmh);
    /// Reads the rig's placement and speed and sets its input.
    void drive(VehicleRig& rig);

    std::size_t target() const { return target_; }
    bool finished() const { return target_ >= route_.waypoints.size(); }

private:
    WaypointRoute route_;
    std::size_t target_ = 0;
};

}  // namespace tarmac::physics
