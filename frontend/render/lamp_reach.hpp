#pragma once
/// Where a lamp's light can fall, kept tight: software OpenGL runs every lamp of a shape's list on each pixel
/// of the shape, so a lamp that cannot reach a shape must stay out of its list.
#include "frontend/scene_view.hpp"
#include "frontend/view_math.hpp"

namespace tarmac::frontend {

/// A spot lights the cone of this half angle about its forward axis, and nothing outside it.
inline constexpr float kSpotHalfAngleDegrees = 30;

/// A sphere holding all that a lamp lights, in metres.
struct LampReach {
    Vec3 centre;
    float radius;
};

/// A point light's range about it; a spot's cone and the cap of its beam, which lie in a sphere well inside
/// the range about the spot.
LampReach lampReach(const LightItem& lamp);
/// Whether the reach meets the sphere about `centre`.
bool reachesSphere(const LampReach& reach, Vec3 centre, float radius);
/// Whether the reach meets the unit box about the origin, -0.5 to 0.5 along each axis, as `model` places it;
/// a sheared or flattened box is measured by the sphere round it.
bool reachesBox(const LampReach& reach, const Mat4& model);

}  // namespace tarmac::frontend
