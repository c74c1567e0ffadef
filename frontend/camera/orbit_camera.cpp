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
    distance_ = std::clamp(distance_ * factor, params_.nearest, std::max(params_.furthest, fit_));
    zoomed_ = true;
    idle_ = 0;
}

void OrbitCamera::keepWithin(Vec2 fraction, float aspect) {
    fit_ = 0;
    if (!(fraction.x > 0) || !(fraction.y > 0) || !(aspect > 0) || !std::isfinite(aspect)) return;
    // The car's half extents over the view's half tangents, across and up, seen from its nearest corner,
    // which stands up to half its diagonal nearer than the centre.
    Vec2 half = params_.carHalfExtent;
    float t = std::tan(params_.fieldOfView * kDegToRad / 2);
    fit_ = half.x + std::max(half.x / (std::min(fraction.x, 1.0f) * aspect * t),
                             half.y / (std::min(fraction.y, 1.0f) * t));
}

CameraPose OrbitCamera::update(float dt) {
    dt = std::isfinite(dt) ? std::clamp(dt, 0.0f, 1.0f) : 0.0f;
    // Until the player zooms, the view stands where the whole car shows in its part of the window.
    if (!zoomed_) distance_ = std::max(params_.distance, fit_);
    idle_ += dt;
    if (idle_ > params_.idleWait) heading_ = wrapDegrees(heading_ + params_.idleTurn * dt);
    float h = heading_ * kDegToRad, p = pitch_ * kDegToRad;
    Vec3 eye =
        params_.centre + Vec3{std::sin(h) * std::cos(p), std::sin(p), std::cos(h) * std::cos(p)} * distance_;
    return {eye, facing(eye, params_.centre), params_.fieldOfView, params_.centre};
}

}  // namespace tarmac::frontend
