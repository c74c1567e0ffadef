/*
 * Tests points against rotated boxes and works out a heading along a road that suits the way a car
 * faces.
 */
#include "physics/safety_net.hpp"

#include <cmath>

#include "host/portable_math.hpp"

namespace tarmac::physics {
namespace {

/// A road box counts as having a length when it is this many times longer than it is wide.
constexpr float kLengthyShare = 1.5f;

Quat headingOf(Vec3 direction) {
    return Quat::axisAngle({0, 1, 0}, portableAtan2(direction.x, direction.z) * kRadToDeg);
}

}  // namespace

void SafetyNet::addBox(Vec3 centre, Quat rotation, Vec3 size) {
    boxes_.push_back({centre, rotation.inverse(), size * 0.5f});
}

bool SafetyNet::inside(Vec3 point) const {
    // With no boxes there is no limit, so any point counts as inside.
    if (boxes_.empty()) return true;
    for (const Box& b : boxes_) {
        Vec3 local = b.toLocal.rotate(point - b.centre);
        if (std::fabs(local.x) <= b.half.x && std::fabs(local.y) <= b.half.y &&
            std::fabs(local.z) <= b.half.z)
            return true;
    }
    return false;
}

Quat SafetyNet::alongRoad(const Collider& road, Quat roadRotation, Vec3 carForward) {
    Vec3 flatForward{carForward.x, 0, carForward.z};
    Vec3 axis = flatForward;
    if (road.shape == ColliderShape::Box || road.shape == ColliderShape::Mesh) {
        // A road 10 wide and 14 long is too square to give a direction, so the car's own is kept;
        // at 16 long its z axis is used.
        if (road.size.z > road.size.x * kLengthyShare)
            axis = roadRotation.rotate({0, 0, 1});
        else if (road.size.x > road.size.z * kLengthyShare)
            axis = roadRotation.rotate({1, 0, 0});
    }
    axis.y = 0;
    // Of the road's two directions, takes the one nearer the car's.
    if (dot(axis, flatForward) < 0) axis = -axis;
    // A nearly vertical axis has no heading.
    if (length(axis) < 1e-4f) return {};
    return headingOf(axis);
}

}  // namespace tarmac::physics
