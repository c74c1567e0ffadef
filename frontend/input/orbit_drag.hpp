#pragma once
/// Turns fingers and the mouse on the showroom into the orbit camera's moves: one finger dragging off the
/// buttons circles and tips the view, two fingers pinching bring it nearer or further.
#include <functional>
#include <span>
#include <vector>

#include "frontend/camera/orbit_camera.hpp"
#include "host/host.hpp"

namespace tarmac::frontend {

class OrbitDrag {
public:
    /// `pressing`: the finger went down on a button and belongs to it.
    void follow(std::span<const Touch> touches, const std::function<bool(int fingerId)>& pressing,
                OrbitCamera& orbit);
    void reset() { fingers_.clear(); }

private:
    struct Finger {
        int id;
        Vec2 at;
    };
    std::vector<Finger> fingers_;
};

}  // namespace tarmac::frontend
