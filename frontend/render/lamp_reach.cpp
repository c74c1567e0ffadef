#include "frontend/render/lamp_reach.hpp"

#include <algorithm>
#include <cmath>

namespace tarmac::frontend {

LampReach lampReach(const LightItem& lamp) {
    if (lamp.type != Light::Type::Spot) return {lamp.position, lamp.range};
    // The cone's tip, its rim at the range and the beam's far end all lie within this sphere: it touches the
    // tip and the rim, its centre on the axis at range / (2 cos half angle).
    const float radius = lamp.range / (2 * std::cos(kSpotHalfAngleDegrees * kDegToRad));
    return {lamp.position + normalized(lamp.direction) * radius, radius};
}

bool reachesSphere(const LampReach& reach, Vec3 centre, float radius) {
    return length(centre - reach.centre) < reach.radius + radius;
}

bool reachesBox(const LampReach& reach, const Mat4& model) {
    const Vec3 centre{model.at(0, 3), model.at(1, 3), model.at(2, 3)};
    Vec3 axes[3];
    float lengths[3], squares = 0;
    for (int c = 0; c < 3; ++c) {
        axes[c] = {model.at(0, c), model.at(1, c), model.at(2, c)};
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
    return outside < reach.radius * reach.radius;
}

}  // namespace tarmac::frontend
