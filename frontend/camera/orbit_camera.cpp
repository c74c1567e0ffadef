#include "frontend/camera/orbit_camera.hpp"

#include <algorithm>
#include <cmath>

#include "frontend/camera/spring.hpp"

namespace tarmac::frontend {

void OrbitCamera::drag(float dx, float dy) {
    if (!std::isfinite(dx) || !std::isfinite(dy)) return;
    heading_ = wrapDegrees(heading_ + dx * params_.dragRate);
    pitch_ = std::clamp(pitch_ + dy * params_.dragRate, params_.lowest, params_.highest);
    idle_ = 0;
}

void OrbitCamera::zoom(float factor) {
    if (!(factor > 0) || !std::isfinite(factor)) return;
    distance_ = std::clamp(distance_ * factor, params_.nearest, params_.furthest);
    idle_ = 0;
}

CameraPose OrbitCamera::update(float dt) {
    dt = std::isfinite(dt) ? std::clamp(dt, 0.0f, 1.0f) : 0.0f;
    idle_ += dt;
    if (idle_ > params_.idleWait) heading_ = wrapDegrees(heading_ + params_.idleTurn * dt);
    float h = heading_ * kDegToRad, p = pitch_ * kDegToRad;
    Vec3 eye =
        params_.centre + Vec3{std::sin(h) * std::cos(p), std::sin(p), std::cos(h) * std::cos(p)} * distance_;
    return {eye, facing(eye, params_.centre), params_.fieldOfView, params_.centre};
}

}  // namespace tarmac::frontend
