#pragma once
/// A view: where the eye is, how it is turned, how wide it sees and what it looks at.
#include "host/math.hpp"

namespace tarmac::frontend {

struct CameraPose {
    Vec3 position;
    Quat rotation;
    /// Vertical, in degrees.
    float fieldOfView = 60;
    /// The point looked at, where the shadow map is centred.
    Vec3 focus;
};

/// The rotation of an eye at `from` looking at `to`, upright.
Quat facing(Vec3 from, Vec3 to);
/// Every number of the pose is finite.
bool finite(const CameraPose& pose);

}  // namespace tarmac::frontend
