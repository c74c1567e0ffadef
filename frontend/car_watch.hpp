#pragma once
/// Reads the driven car of each frame into a `CarReadout`. With the vehicle package's telemetry, everything
/// comes from it: speed, gear, rpm, each wheel's contact and slip, and each new hard collision. A car without
/// it (no physics) is read from its rig and drawn pose: the speed, wheels at the corners sliding with the
/// drift flag, the gear a five-speed box would be in, and a hit from a sudden change of velocity.
#include "engine/core/vehicle_telemetry.hpp"
#include "frontend/car_readout.hpp"
#include "frontend/scene_view.hpp"

namespace tarmac::frontend {

class CarWatch {
public:
    /// `throttle`: the driver's, 0 to 1; `dt`: seconds of game time since the last frame (0 while paused).
    CarReadout read(const FrameScene& scene, float throttle, float dt, const VehicleTelemetry* telemetry);

private:
    const SceneObject* car_ = nullptr;
    Vec3 lastPosition_, lastVelocity_;
    bool moving_ = false;
    std::uint32_t impacts_ = 0;
};

}  // namespace tarmac::frontend
