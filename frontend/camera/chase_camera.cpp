#include "frontend/camera/chase_camera.hpp"

#include <algorithm>
#include <cmath>

namespace tarmac::frontend {

namespace {

constexpr Vec3 kUp{0, 1, 0};

Vec3 along(float headingDegrees) {
    float h = headingDegrees * kDegToRad;
    return {std::sin(h), 0, std::cos(h)};
}

bool finite(const Pose& p) {
    for (float v :
         {p.position.x, p.position.y, p.position.z, p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w})
        if (!std::isfinite(v)) return false;
    return true;
}

}  // namespace

void ChaseCamera::shake(float strength) {
    if (!std::isfinite(strength)) return;
    shake_ = std::clamp(std::max(shake_, strength), 0.0f, 1.0f);
}

CameraPose ChaseCamera::update(const Pose& car, float dt, const RayCast& ray) {
    if (!finite(car)) return last_;
    dt = std::isfinite(dt) ? std::clamp(dt, 0.0f, 0.5f) : 0.0f;
    const ChaseParams& p = params_;
    // The car's heading over the ground; standing on its nose or its tail it keeps the last one.
    Vec3 forward = car.rotation.rotate({0, 0, 1});
    float carHeading = std::hypot(forward.x, forward.z) > 0.1f ? std::atan2(forward.x, forward.z) * kRadToDeg
                                                               : lastCarHeading_;
    if (fresh_) {
        heading_ = {carHeading, 0};
        eye_.reset(car.position - along(carHeading) * p.distance + kUp * p.height);
        fov_ = {p.fieldOfView, 0};
        speed_ = turnRate_ = 0;
        shake_ = 0;
        fresh_ = false;
    } else if (dt > 0) {
        float follow = std::min(1.0f, dt * 8.0f);
        speed_ += (length(car.position - lastCar_) / dt - speed_) * follow;
        turnRate_ += (wrapDegrees(carHeading - lastCarHeading_) / dt - turnRate_) * follow;
    }
    lastCar_ = car.position;
    lastCarHeading_ = carHeading;

    // The heading spring takes the short way round to the car's heading.
    float heading =
        heading_.step(heading_.value + wrapDegrees(carHeading - heading_.value), p.headingSettle, dt);
    heading_.value = wrapDegrees(heading);
    Vec3 rest = car.position - along(heading) * p.distance + kUp * p.height;
    Vec3 eye = eye_.step(rest, p.positionSettle, dt);

    // Aim ahead of the car, further the faster it goes, and into the turn it is making.
    float pace = std::clamp(speed_ / 20.0f, 0.0f, 1.0f);
    float lead = std::clamp(turnRate_ * p.turnLead, -p.maxTurnLead, p.maxTurnLead);
    Vec3 aim = car.position + kUp * p.aimHeight + along(carHeading + lead) * (p.aimAhead * pace);

    // A wall between the car and the camera: the camera comes in front of it. The ray starts over the roof,
    // outside the car's own body.
    Vec3 pivot = car.position + kUp * (p.aimHeight + 0.6f);
    Vec3 out = eye - pivot;
    float reach = length(out);
    if (ray && reach > 1e-3f) {
        Vec3 direction = out * (1.0f / reach);
        if (std::optional<float> hit = ray(pivot, direction, reach + p.wallGap); hit && std::isfinite(*hit))
            eye = pivot + direction * std::clamp(*hit - p.wallGap, std::min(p.nearest, reach), reach);
    }

    if (shake_ > 0.001f) {
        shakeTime_ += dt;
        Vec3 side = cross(kUp, along(heading));
        float a = 0.5f * shake_;
        eye += kUp * (a * std::sin(shakeTime_ * 53.0f)) + side * (a * std::sin(shakeTime_ * 41.0f + 1.3f));
        shake_ *= std::exp(-dt * 7.0f);
    } else {
        shake_ = 0;
    }

    float fov = fov_.step(p.fieldOfView + p.fovWiden * std::clamp(speed_ / p.fovSpeed, 0.0f, 1.0f), 0.6f, dt);
    CameraPose pose{eye, facing(eye, aim), fov, aim};
    if (frontend::finite(pose)) last_ = pose;
    return last_;
}

}  // namespace tarmac::frontend
