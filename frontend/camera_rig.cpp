#include "frontend/camera_rig.hpp"

#include <algorithm>
#include <cmath>

namespace tarmac::frontend {

namespace {
bool ridesIn(const SceneObject* o, const SceneObject* car) {
    for (; o; o = o->parent())
        if (o == car) return true;
    return false;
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
    // A camera the scene carries in the car marks the driving view; the chase view stands in for it.
    bool carCamera = cameraObject && ridesIn(cameraObject, car);
    bool wasOrbiting = orbiting_;
    CameraPose view = last_;
    orbiting_ = false;
    if (free_) {
        view = freePose();
    } else if (scene.driving() && (!scene.cameraLeads || carCamera)) {
        if (chased_ != car) chase_.reset();
        chased_ = car;
        if (carCamera) chase_.setFieldOfView(scene.camera->fieldOfView);
        view = chase_.update(scene.carPose, dt, ray_);
    } else if (cameraObject) {
        const Pose& p = scene.cameraPose;
        view = {p.position, p.rotation, scene.camera->fieldOfView,
                p.position + p.rotation.rotate({0, 0, 10})};
    } else {
        if (!wasOrbiting) orbit_.reset();
        orbiting_ = true;
        view = orbit_.update(dt);
    }
    // A scene camera on a body gone non-finite keeps the last good view.
    if (finite(view)) last_ = view;
    if (!scene.driving()) chased_ = nullptr;
    return last_;
}

}  // namespace tarmac::frontend
