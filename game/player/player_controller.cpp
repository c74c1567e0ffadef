/*
 * Touches are read first in each frame, and the finger slots they leave decide what follows: the
 * right one turns the view, the left one walks. Third person pitches the pole instead of the
 * first-person camera, and fixedUpdate then places the camera along the ray from that pole, using
 * the resting distance that start measured.
 */
#include "game/player/player_controller.hpp"

#include <cmath>

#include "game/state/cross_scene_state.hpp"

namespace tarmac {

using P = PlayerController;

void PlayerController::describe(ClassBuilder<PlayerController>& c) {
    c.field("mode", &P::mode);
    describeWalking(c);
    c.field("fpCameraTransform", &P::fpCameraTransform);
    c.field("cameraPole", &P::cameraPole);
    c.field("tpCameraTransform", &P::tpCameraTransform);
    c.field("graphics", &P::graphics);
    describeTuning(c);
    c.field("cameraObstacleLayers", &P::cameraObstacleLayers);
    c.field("maxCameraDistance", &P::maxCameraDistance);
    c.field("isMoving", &P::isMoving);
    describeTracking(c);
    c.operation("ResetInput", &P::ResetInput);
}

void PlayerController::awake() {
    Handle<Behaviour>& instance = crossState(host()).PlayerController.instance;
    if (!instance) {
        instance = this;
    } else if (instance.get() != this) {
        host().destroy(object());
    }
}

void PlayerController::start() {
    setUp();
    if (thirdPerson()) {
        cameraPitch = cameraPole->localEulerAngles().x;
        // Replaces the bound value, and is read before moveCamera first runs: a camera already
        // pulled in by a wall would give too short a distance.
        maxCameraDistance = tpCameraTransform->localPosition().z;
    }
}

void PlayerController::update() {
    getTouchInput();
    if (rightFingerId != -1) lookAround(thirdPerson() ? *cameraPole : *fpCameraTransform);
    if (leftFingerId != -1) move();
}

void PlayerController::fixedUpdate() {
    if (thirdPerson()) moveCamera();
}

void PlayerController::ResetInput() {
    // -1 marks a free slot. A finger still on the screen must lift and land again, because a slot
    // is filled only when a touch begins.
    leftFingerId = -1;
    rightFingerId = -1;
}

/// The camera sits where a wall cuts the ray from the pole; with the way clear it is back at rest at once.
void PlayerController::moveCamera() {
    const Vec3 pole = cameraPole->position();
    const Vec3 direction = normalized(tpCameraTransform->position() - pole);
    const auto hit = host().raycast(pole, direction, std::fabs(maxCameraDistance),
                                    static_cast<std::uint32_t>(cameraObstacleLayers));
    if (hit)
        tpCameraTransform->setPosition(hit->point);
    else
        tpCameraTransform->setLocalPosition({0, 0, maxCameraDistance});
}

}  // namespace tarmac
