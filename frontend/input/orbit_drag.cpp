/*
 * Tracks the fingers that landed off the buttons from one call to the next, and turns their moves
 * into at most one drag or one zoom of the orbit camera per call.
 */
#include "frontend/input/orbit_drag.hpp"

#include <algorithm>
#include <cmath>

namespace tarmac::frontend {

namespace {
float gap(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}
}  // namespace

void OrbitDrag::follow(std::span<const Touch> touches, const std::function<bool(int)>& pressing,
                       OrbitCamera& orbit) {
    // The pinch as it stood before this frame's moves.
    float before = fingers_.size() == 2 ? gap(fingers_[0].at, fingers_[1].at) : 0;
    Vec2 drag{};
    for (const Touch& t : touches) {
        auto f = std::find_if(fingers_.begin(), fingers_.end(),
                              [&](const Finger& x) { return x.id == t.fingerId; });
        bool ends = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        if (t.phase == TouchPhase::Began) {
            // A finger that lands on a button is never added, so its later moves and its lift find
            // no entry and are ignored.
            if (f == fingers_.end() && !(pressing && pressing(t.fingerId)))
                fingers_.push_back({t.fingerId, t.position});
        } else if (f != fingers_.end() && ends) {
            fingers_.erase(f);
        } else if (f != fingers_.end()) {
            if (fingers_.size() == 1)
                drag = {drag.x + t.position.x - f->at.x, drag.y + t.position.y - f->at.y};
            f->at = t.position;
        }
    }
    if (fingers_.size() == 1 && (drag.x != 0 || drag.y != 0)) orbit.drag(drag.x, drag.y);
    // A second finger that landed in this call leaves the earlier gap at 0, so zooming waits for
    // the next one. A gap growing from 100 to 200 gives 0.5.
    if (fingers_.size() == 2 && before > 1) {
        float after = gap(fingers_[0].at, fingers_[1].at);
        // Fingers spreading apart bring the car nearer.
        if (after > 1) orbit.zoom(before / after);
    }
}

}  // namespace tarmac::frontend
