/*
 * Each frame refreshes the touch state, then looks around and moves according to which fingers are
 * down.
 */
#include "game/player/first_person_controller.hpp"

namespace tarmac {

using F = FirstPersonController;

void FirstPersonController::describe(ClassBuilder<FirstPersonController>& c) {
    c.field("cameraTransform", &F::cameraTransform);
    describeWalking(c);
    describeTuning(c);
    describeTracking(c);
}

void FirstPersonController::update() {
    getTouchInput();
    // An id of -1 means no finger holds that role; the two checks are independent, so one frame
    // can both turn and move.
    if (rightFingerId != -1) {
        host().log("Rotating");
        lookAround(*cameraTransform);
    }
    if (leftFingerId != -1) {
        host().log("Moving");
        move();
    }
}

}  // namespace tarmac
