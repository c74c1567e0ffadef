#pragma once
/// Chooses the view of each frame: the game's free camera rig when it is on, else the chase view behind a
/// car being driven, else the scene's own camera (the walker's, say), else the showroom's orbit round the
/// middle of the scene, where the garage shows its car. F4 swaps in a free camera of the window's own that
/// the player steers.
#include "frontend/camera/camera_pose.hpp"
#include "frontend/camera/chase_camera.hpp"
#include "frontend/camera/orbit_camera.hpp"
#include "frontend/scene_view.hpp"

namespace tarmac::frontend {

class CameraRig {
public:
    CameraPose update(const FrameScene& scene, float dt);

    /// The free camera takes over from the scene's views (and gives back) on each call.
    void toggleFree();
    bool free() const { return free_; }
    /// Moves the free camera along its own axes (metres) and turns it (degrees).
    void steer(Vec3 move, float headingDegrees, float pitchDegrees);

    /// What stops the chase view short of a wall.
    void setRayCast(ChaseCamera::RayCast ray) { ray_ = std::move(ray); }
    ChaseCamera& chase() { return chase_; }
    OrbitCamera& orbit() { return orbit_; }
    /// The orbit is the view of this frame: drags and zooms go to it.
    bool orbiting() const { return orbiting_; }

private:
    CameraPose freePose() const;

    bool free_ = false;
    Vec3 freePosition_{0, 3, -8};
    float heading_ = 0, pitch_ = 15;
    ChaseCamera chase_;
    OrbitCamera orbit_;
    ChaseCamera::RayCast ray_;
    /// The car the chase view follows.
    const SceneObject* chased_ = nullptr;
    bool orbiting_ = false;
    CameraPose last_;
};

}  // namespace tarmac::frontend
