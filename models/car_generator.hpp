#pragma once
/// The car model generator: proportions in, one sub-mesh per part out, with the places a car's template puts
/// its lamps, wheels, plate and rear lettering.
#include <array>
#include <string_view>
#include <vector>

#include "models/car_params.hpp"
#include "models/mesh.hpp"

namespace tarmac::models {

/// Where a model's objects sit, in the model's frame (the car's centre on the ground).
struct CarLayout {
    /// Wheel centres: front left, front right, back left, back right.
    std::array<Vec3, 4> wheels;
    float wheelRadius = 0, tyreWidth = 0;
    /// The headlamps' middle: their glow ("Lamps") is built about it and their spot lights shine from it.
    Vec3 lamp;
    /// The middle of the rear plate ("Plate" is built about it) and of the rear window's lettering.
    Vec3 plate, rearText;
};

/// The parts every model has, in the order they are built. The face of each wheel set's rim ("Rim1".."Rim3")
/// is built about one wheel's centre, facing right; left wheels turn it round. "Lamps" and "Plate" are built
/// about their layout points, every other part in the model's frame. "TaxiSign" and "PoliceBar" are empty
/// on other kinds.
inline constexpr std::string_view kCarParts[] = {
    "Body",         "Windows",     "Interior",    "Trim",        "Grille",      "FrontInside1",
    "FrontInside2", "FrontTrans1", "FrontTrans2", "BackInside1", "BackInside2", "BackTrans1",
    "BackTrans2",   "Lamps",       "Plate",       "Tyres",       "Rims",        "WheelBacks",
    "Rim1",         "Rim2",        "Rim3",        "TaxiSign",    "PoliceBar"};

/// The parts that make a car's shape against the sun, all built in the model's frame, the body first. The
/// rest lie within them (lamps, grille, plate, interior, the rims behind their wheel backs), so the car's
/// shadow is theirs: a shadow map draws them as one mesh under the body's placement, one draw a car and not
/// twenty.
inline constexpr std::string_view kShadowParts[] = {"Body",       "Windows",  "Trim",     "Tyres",
                                                    "WheelBacks", "TaxiSign", "PoliceBar"};

struct CarModel {
    CarLayout layout;
    /// One per name of `kCarParts`, in that order.
    std::vector<SubMesh> parts;

    /// The part of that name, or null.
    const SubMesh* part(std::string_view name) const;
};

CarLayout layoutOf(const CarParams& params);
/// The triangles of every part of `kShadowParts`, joined.
TriangleList shadowOutline(const CarModel& model);
CarModel buildCar(const CarParams& params);

}  // namespace tarmac::models
