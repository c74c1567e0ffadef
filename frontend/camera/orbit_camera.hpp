#pragma once
/// The showroom's view of the car on show: dragged by a finger or the mouse it circles the car and tips over
/// it, a wheel or a pinch brings it nearer or further, and left alone for a moment it turns slowly round by
/// itself, so the wheels and the rear come into view.
#include "frontend/camera/camera_pose.hpp"

namespace tarmac::frontend {

struct OrbitParams {
    /// The point circled, metres.
    Vec3 centre{0, 0.7f, 0};
    /// Degrees at the start: round the car from its front, and above the floor.
    float heading = 145, pitch = 14;
    /// Metres from the centre at the start, and the nearest and furthest allowed.
    float distance = 8.3f, nearest = 4.0f, furthest = 14.0f;
    float lowest = 2, highest = 60;
    /// Degrees per pixel of drag.
    float dragRate = 0.3f;
    /// Seconds without a drag before it turns by itself, and then degrees a second.
    float idleWait = 3, idleTurn = 8;
    float fieldOfView = 50;
    /// Half the width and half the height, metres, that a car on show takes from any side: half the
    /// diagonal of a long saloon, and its height with the floor seen beneath it.
    Vec2 carHalfExtent{2.5f, 1.3f};
};

class OrbitCamera {
public:
    explicit OrbitCamera(OrbitParams params = {}) : params_(params) {}

    /// A drag by this many pixels: right turns the view round to the right, up tips it higher.
    void drag(float dx, float dy);
    /// Nearer for a factor below 1, further above; wheel notches and pinches both come as factors.
    void zoom(float factor);
    /// Keeps the car within `fraction` of the window's width and height (the middle the garage keeps clear
    /// of its panels) by standing back as far as that needs; `aspect` is the window's width over its height.
    /// Called each frame before `update`; once the player zooms, the distance is theirs.
    void keepWithin(Vec2 fraction, float aspect);
    CameraPose update(float dt);
    /// Back to the starting view (a new scene).
    void reset() { *this = OrbitCamera(params_); }
    float heading() const { return heading_; }
    float distance() const { return distance_; }

private:
    OrbitParams params_;
    float heading_ = params_.heading, pitch_ = params_.pitch, distance_ = params_.distance;
    float idle_ = 0;
    /// The nearest distance that keeps the car within its part of the window.
    float fit_ = 0;
    bool zoomed_ = false;
};

}  // namespace tarmac::frontend
