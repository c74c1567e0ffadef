#pragma once
/// Reads the driven car of each frame into a `CarReadout`: its speed from its rig, where its wheels touch the
/// ground from its drawn pose and size, its slide from the rig's drift flag (the rear wheels slide with it),
/// and a hard hit from a sudden change of its velocity.
#include "frontend/car_readout.hpp"
#include "frontend/scene_view.hpp"

namespace tarmac::frontend {

class CarWatch {
public:
    /// `throttle`: the driver's, 0 to 1; `dt`: seconds of game time since the last frame (0 while paused).
    CarReadout read(const FrameScene& scene, float throttle, float dt);

private:
    const SceneObject* car_ = nullptr;
    Vec3 lastPosition_, lastVelocity_;
    bool moving_ = false;
};

}  // namespace tarmac::frontend
