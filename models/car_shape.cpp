#include "models/car_shape.hpp"

#include <algorithm>
#include <cmath>

namespace tarmac::models {

namespace {

/// The kinds' stances: ground clearance (m) and how high the belt line sits, as a share of the height above
/// the clearance.
struct Stance {
    float clearance, beltShare;
};

Stance stanceOf(BodyKind kind) {
    switch (kind) {
        case BodyKind::Sports:
        case BodyKind::Roadster:
            return {0.1f, 0.6f};
        case BodyKind::Coupe:
            return {0.12f, 0.56f};
        case BodyKind::Suv:
        case BodyKind::Pickup:
            return {0.26f, 0.56f};
        case BodyKind::Van:
            return {0.18f, 0.46f};
        case BodyKind::Bus:
            return {0.28f, 0.34f};
        default:
            return {0.15f, 0.54f};
    }
}

}  // namespace

CarShape::CarShape(const CarParams& params) : p(params) {
    Stance stance = stanceOf(p.kind);
    halfWidth = 0.5f * p.width;
    nose = 0.5f * p.length;
    tail = -nose;
    wheelRadius = 0.5f * p.wheel;
    tyreWidth = std::clamp(0.12f + 0.18f * p.wheel, 0.18f, 0.36f);
    wheelX = halfWidth - 0.5f * tyreWidth - 0.04f;
    frontAxle = 0.5f * p.wheelbase;
    rearAxle = -frontAxle;
    archRadius = wheelRadius + 0.05f;
    clearance = std::min(stance.clearance, 0.45f * p.wheel);
    belt = clearance + (p.height - clearance) * stance.beltShare;
    // The belt stays clear of the arches and leaves the glass some height.
    belt = std::clamp(belt, p.wheel + 0.12f, p.height - 0.25f);
    noseTop = std::max(belt - p.bonnetSlope, clearance + 0.3f);
    tailTop = std::max(belt - p.bootSlope, clearance + 0.3f);
    screenFoot = nose - p.bonnet * p.length;
    // A rear window with no boot still stops short of the tail, above the tail lights.
    rearFoot = tail + std::max(p.boot * p.length, 0.1f);
    roofFront = std::min(p.roofFront * nose, screenFoot - 0.1f);
    roofRear = std::max(p.roofRear * nose, rearFoot + 0.02f);
    roofRear = std::min(roofRear, roofFront - 0.2f);
    glassBottom = halfWidth - 0.07f;
    // Tumblehome: the glass leans in towards the roof, more on low cars.
    glassTop = glassBottom - std::clamp(0.5f * (p.height - belt), 0.05f, 0.2f);
}

float CarShape::top(float z) const {
    if (z > screenFoot) {
        float t = (z - screenFoot) / std::max(nose - screenFoot, 0.01f);
        return belt - (belt - noseTop) * std::pow(t, 1.6f);
    }
    if (z < rearFoot && p.boot > 0) {
        float t = (rearFoot - z) / std::max(rearFoot - tail, 0.01f);
        return belt - (belt - tailTop) * std::pow(t, 1.6f);
    }
    return belt;
}

float CarShape::bottom(float z) const {
    float y = clearance;
    for (float axle : {frontAxle, rearAxle}) {
        float dz = z - axle;
        if (std::fabs(dz) < archRadius)
            y = std::max(y, wheelRadius + std::sqrt(archRadius * archRadius - dz * dz));
    }
    // The body never closes up to less than a thin sill over the wheels.
    return std::min(y, top(z) - 0.14f);
}

float CarShape::glassHalfWidth(float y) const {
    float t = std::clamp((y - belt) / std::max(p.height - belt, 0.01f), 0.0f, 1.0f);
    return glassBottom + (glassTop - glassBottom) * t;
}

}  // namespace tarmac::models
