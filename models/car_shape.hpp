#pragma once
/// The side outline of a car from its proportions: the heights of its body along its length, its belt line,
/// the feet of its windscreen and rear window, and its wheel arches. The generator's parts all follow it.
#include "host/math.hpp"
#include "models/car_params.hpp"

namespace tarmac::models {

struct CarShape {
    explicit CarShape(const CarParams& params);

    const CarParams& p;
    float halfWidth, nose, tail;
    float clearance, belt, noseTop, tailTop;
    /// Where the windscreen and the rear window meet the body, and where the roof begins and ends.
    float screenFoot, rearFoot, roofFront, roofRear;
    float frontAxle, rearAxle, wheelRadius, tyreWidth, wheelX;
    /// The wheel arch's radius, a little more than the tyre's.
    float archRadius;
    /// The glass house's half width at the belt and at the roof.
    float glassBottom, glassTop;

    /// The top of the body (below the glass) at `z`.
    float top(float z) const;
    /// The underside at `z`, raised over the wheels to make the arches.
    float bottom(float z) const;
    /// The glass house's half width at height `y`.
    float glassHalfWidth(float y) const;
};

}  // namespace tarmac::models
