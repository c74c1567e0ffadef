#pragma once
/// What a driven car's slides leave behind, frame by frame: skid marks on the road and tyre smoke in the air,
/// read from the car as the frame draws it. A new car (another scene) starts with a clean road.
#include <vector>

#include "frontend/car_watch.hpp"
#include "frontend/effects/skid_marks.hpp"
#include "frontend/effects/tyre_smoke.hpp"

namespace tarmac::frontend {

class SlideEffects {
public:
    /// Reads the driven car (from its telemetry when there is one) and moves the effects on by `dt` seconds
    /// of game time; the car as read.
    const CarReadout& update(const FrameScene& scene, float throttle, float dt,
                             const VehicleTelemetry* telemetry = nullptr);
    /// The marks and the smoke, appended to the frame's shapes.
    void draw(std::vector<DrawItem>& out) const;
    const CarReadout& car() const { return car_; }
    const SkidMarks& skidMarks() const { return skids_; }
    const TyreSmoke& smoke() const { return smoke_; }

private:
    CarWatch watch_;
    CarReadout car_;
    SkidMarks skids_;
    TyreSmoke smoke_;
    Handle<const SceneObject> shown_;
};

}  // namespace tarmac::frontend
