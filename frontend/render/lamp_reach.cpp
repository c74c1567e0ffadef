#include "frontend/render/lamp_reach.hpp"

#include <algorithm>
#include <cmath>

namespace tarmac::frontend {

LampReach lampReach(const LightItem& lamp) {
    if (lamp.type != Light::Type::Spot) return {lamp.position, lamp.range};
    // The cone's tip, its rim at the range and the beam's far end all lie within this sphere: it touches the
    // tip and the rim, its centre on the axis at range / (2 cos half angle).
    const float radius = lamp.range / (2 * std::cos(kSpotHalfAngleDegrees * kDegToRad));
    const Vec3 axis = normalized(lamp.direction);
    return {lamp.position + axis * radius, radius, lamp.position, axis};
}

namespace {

/// Whether the sphere meets a spot's endless cone: its centre lies less than its radius outside the cone's
/// side, and not wholly behind the tip. A point light's has no side.
bool meetsCone(const LampReach& reach, Vec3 centre, float radius) {
    if (reach.axis.x == 0 && reach.axis.y == 0 && reach.axis.z == 0) return true;
    const Vec3 offset = centre - reach.tip;
    const float along = dot(offset, reach.axis);
    const float aside = std::sqrt(std::max(dot(offset, offset) - along * along, 0.0f));
    const float angle = kSpotHalfAngleDegrees * kDegToRad;
    // The distance from the centre to the cone's side, in the plane through the axis and the centre.
    return std::cos(angle) * aside - std::sin(angle) * along < radius && along > -radius;
}

}  // namespace

bool reachesSphere(const LampReach& reach, Vec3 centre, float radius) {
    return length(centre - reach.centre) < reach.radius + radius && meetsCone(reach, centre, radius);
}

bool reachesBox(const LampReach& reach, const Mat4& model) {
    const Vec3 centre = model.column(3);
    Vec3 axes[3];
    float lengths[3], squares = 0;
    for (int c = 0; c < 3; ++c) {
        axes[c] = model.column(c);
        lengths[c] = length(axes[c]);
        squares += lengths[c] * lengths[c];
    }
    bool square = lengths[0] > 0 && lengths[1] > 0 && lengths[2] > 0;
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b)
            square = square && std::abs(dot(axes[a], axes[b])) <= 1e-3f * lengths[a] * lengths[b];
    if (!square) return reachesSphere(reach, centre, 0.5f * std::sqrt(squares));
    // Along each of the box's own axes, how far the reach's centre lies beyond the box's face.
    const Vec3 offset = reach.centre - centre;
    float outside = 0;
    for (int c = 0; c < 3; ++c) {
        const float beyond = std::max(std::abs(dot(offset, axes[c])) / lengths[c] - 0.5f * lengths[c], 0.0f);
        outside += beyond * beyond;
    }
    return outside < reach.radius * reach.radius && meetsCone(reach, centre, 0.5f * std::sqrt(squares));
}

}  // namespace tarmac::frontend
