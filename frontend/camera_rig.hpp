#pragma once
/// Chooses the view of each frame: the game's free camera rig or a camera carried by the driven car, else a
/// chase view that follows the car, else the scene's own camera, else a view of the middle of the scene. F4
/// swaps in a free camera of the window's own that the player steers.
#include "frontend/scene_view.hpp"

namespace tarmac::frontend {

struct CameraPose {
    Vec3 position;
    Quat rotation;
    float fieldOfView = 60;
    /// The point looked at, where the shadow map is centred.
    Vec3 focus;
};

class CameraRig {
public:
    CameraPose update(const FrameScene& scene, float dt);

    /// The free camera takes over from the scene's views (and gives back) on each call.
    void toggleFree();
    bool free() const { return free_; }
    /// Moves the free camera along its own axes (metres) and turns it (degrees).
    void steer(Vec3 move, float headingDegrees, float pitchDegrees);

private:
    CameraPose freePose() const;

    bool free_ = false;
    Vec3 freePosition_{0, 3, -8};
    float heading_ = 0, pitch_ = 15;
    /// The chase view's smoothed eye, and the car it follows.
    Vec3 chaseEye_;
    const SceneObject* chased_ = nullptr;
    CameraPose last_;
};

}  // namespace tarmac::frontend
