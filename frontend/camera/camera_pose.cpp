/*
 * Turns a line of sight into heading and pitch, and tests poses for NaN or infinity.
 */
#include "frontend/camera/camera_pose.hpp"

#include <algorithm>
#include <cmath>

namespace tarmac::frontend {

Quat facing(Vec3 from, Vec3 to) {
    Vec3 d = normalized(to - from);
    float heading = std::atan2(d.x, d.z) * kRadToDeg;
    // A target straight above gives pitch -90; the clamp stops rounding past 1 from making `asin`
    // return NaN.
    float pitch = -std::asin(std::clamp(d.y, -1.0f, 1.0f)) * kRadToDeg;
    return Quat::euler({pitch, heading, 0});
}

bool finite(const CameraPose& p) {
    for (float v : {p.position.x, p.position.y, p.position.z, p.rotation.x, p.rotation.y, p.rotation.z,
                    p.rotation.w, p.fieldOfView, p.focus.x, p.focus.y, p.focus.z})
        if (!std::isfinite(v)) return false;
    return true;
}

}  // namespace tarmac::frontend
