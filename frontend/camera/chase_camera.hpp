#pragma once
/// The view behind a driven car: it trails the car on damped springs in position and heading, so it lags
/// into a turn and swings round after it; it aims ahead into the turn, widens its field of view with speed,
/// comes in front of a wall that would stand between it and the car, and shakes after a hard hit.
#include <functional>
#include <optional>

#include "frontend/camera/camera_pose.hpp"
#include "frontend/camera/spring.hpp"
#include "frontend/motion/pose_history.hpp"

namespace tarmac::frontend {

struct ChaseParams {
    /// Metres behind and above the car where the camera rests.
    float distance = 7.2f, height = 2.7f;
    /// Metres above the car's origin that the camera aims at, and ahead of it at speed.
    float aimHeight = 1.0f, aimAhead = 4.0f;
    /// Seconds for the springs to cover most of the way to where the car wants the camera.
    float positionSettle = 0.18f, headingSettle = 0.35f;
    /// Degrees the aim leads the heading per degree a second of turning, and at most.
    float turnLead = 0.18f, maxTurnLead = 14.0f;
    /// Field of view in degrees at rest, and added at `fovSpeed` m/s and above.
    float fieldOfView = 60, fovWiden = 14, fovSpeed = 45;
    /// Metres kept between the camera and a wall in front of it, and the closest it comes to the car.
    float wallGap = 0.3f, nearest = 1.2f;
};

class ChaseCamera {
public:
    /// Where a ray from `origin` along the unit `direction` first meets something within `length` metres,
    /// as a distance along it; empty when the way is clear.
    using RayCast = std::function<std::optional<float>(Vec3 origin, Vec3 direction, float length)>;

    explicit ChaseCamera(ChaseParams params = {}) : params_(params) {}

    /// The view for a car drawn at `car` this frame, `dt` seconds after the last. A non-finite car pose
    /// keeps the last view.
    CameraPose update(const Pose& car, float dt, const RayCast& ray);
    /// The next update starts at rest behind the car instead of springing there (a new car or scene).
    void reset() { fresh_ = true; }
    /// A short shake, up to about half a metre at strength 1, fading within half a second.
    void shake(float strength);
    const ChaseParams& params() const { return params_; }
    void setFieldOfView(float degrees) { params_.fieldOfView = degrees; }

private:
    ChaseParams params_;
    bool fresh_ = true;
    Spring3 eye_;
    Spring heading_;
    Spring fov_;
    float lastCarHeading_ = 0, turnRate_ = 0;
    Vec3 lastCar_;
    float speed_ = 0;
    float shake_ = 0, shakeTime_ = 0;
    CameraPose last_;
};

}  // namespace tarmac::frontend
