#include "frontend/camera_rig.hpp"

#include <algorithm>
#include <cmath>

namespace tarmac::frontend {

namespace {
Quat facing(Vec3 from, Vec3 to) {
    Vec3 d = normalized(to - from);
    float heading = std::atan2(d.x, d.z) * kRadToDeg;
    float pitch = -std::asin(std::clamp(d.y, -1.0f, 1.0f)) * kRadToDeg;
    return Quat::euler({pitch, heading, 0});
}
}  // namespace

void CameraRig::toggleFree() {
    if (!free_) {
        // Start where the view is now, so the switch does not jump.
        freePosition_ = last_.position;
        Vec3 e = last_.rotation.toEuler();
        pitch_ = e.x > 180 ? e.x - 360 : e.x;
        heading_ = e.y;
    }
    free_ = !free_;
}

void CameraRig::steer(Vec3 move, float headingDegrees, float pitchDegrees) {
    heading_ += headingDegrees;
    pitch_ = std::clamp(pitch_ + pitchDegrees, -89.0f, 89.0f);
    freePosition_ += headingPitch(heading_, pitch_).rotate(move);
}

CameraPose CameraRig::freePose() const {
    Quat q = headingPitch(heading_, pitch_);
    return {freePosition_, q, 60, freePosition_ + q.rotate({0, 0, 10})};
}

CameraPose CameraRig::update(const FrameScene& scene, float dt) {
    const SceneObject* car = scene.car ? &scene.car->object() : nullptr;
    const SceneObject* cameraObject = scene.camera ? &scene.camera->object() : nullptr;
    if (free_) {
        last_ = freePose();
    } else if (car && !scene.cameraLeads) {
        // Behind and above the car, easing after it so turns and bumps read smoothly.
        Vec3 carPos = car->position();
        Vec3 forward = car->rotation().rotate({0, 0, 1});
        forward = normalized(Vec3{forward.x, 0, forward.z});
        Vec3 target = carPos + Vec3{0, 1.2f, 0};
        Vec3 wanted = carPos - forward * 7.0f + Vec3{0, 3.0f, 0};
        if (chased_ != car) chaseEye_ = wanted;
        chased_ = car;
        float k = 1.0f - std::exp(-6.0f * std::max(dt, 0.0f));
        chaseEye_ += (wanted - chaseEye_) * k;
        last_ = {chaseEye_, facing(chaseEye_, target), 60, target};
    } else if (cameraObject) {
        Vec3 p = cameraObject->position();
        Quat q = cameraObject->rotation();
        last_ = {p, q, scene.camera->fieldOfView, p + q.rotate({0, 0, 10})};
    } else {
        // No camera in the scene: look at the middle of it, where the garage shows its car.
        Vec3 eye{4.5f, 2.6f, -6.5f};
        last_ = {eye, facing(eye, {0, 0.7f, 0}), 50, {0, 0.7f, 0}};
    }
    if (!car) chased_ = nullptr;
    return last_;
}

}  // namespace tarmac::frontend
