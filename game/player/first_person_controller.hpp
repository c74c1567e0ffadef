#pragma once
/// The leaner first-person twin of the on-foot player: the same two-thumb walking, no model, no
/// third-person camera, and debugging lines in the game log.
#include "game/player/two_thumb_walker.hpp"

namespace tarmac {

class FirstPersonController final : public TwoThumbWalker<FirstPersonController> {
public:
    void start() override { setUp(); }
    void update();

    static void describe(ClassBuilder<FirstPersonController>& c);

private:
    friend class TwoThumbWalker<FirstPersonController>;

    void movementFingerLifted() { host().log("Stopped tracking left finger"); }
    void lookFingerLifted() { host().log("Stopped tracking right finger"); }
    void turnModel(float) {}
    void withinDeadZone() {}
    void leavingDeadZone() {}

    /// The camera; only its pitch is set.
    Handle<SceneObject> cameraTransform;
};

}  // namespace tarmac
