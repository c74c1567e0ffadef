#pragma once
/// What a car model is made from: its body kind and proportions, as the car table in content gives them.
#include <array>
#include <string>
#include <string_view>

namespace tarmac::models {

enum class BodyKind {
    Hatchback,
    Saloon,
    Estate,
    Coupe,
    Sports,
    Suv,
    Pickup,
    Van,
    Taxi,
    Police,
    Roadster,
    Bus
};

/// The face of a rim; each of a car's three wheel sets has one.
enum class RimStyle { Star5, Spoke10, Dish, Split6, Turbine };

/// Metres, with the car's centre on the ground at the origin, x right, y up and z forward.
struct CarParams {
    BodyKind kind = BodyKind::Saloon;
    float length = 4.4f, width = 1.8f, height = 1.45f;
    /// Between the front and the rear axle.
    float wheelbase = 2.7f;
    /// Where the roof begins and ends, from -1 at the tail to 1 at the nose.
    float roofFront = 0.1f, roofRear = -0.55f;
    /// Share of the length from the nose to the foot of the windscreen.
    float bonnet = 0.3f;
    /// Metres the bonnet falls from the windscreen's foot to the nose.
    float bonnetSlope = 0.1f;
    /// Share of the length from the foot of the rear window to the tail; 0 for a rear window that runs down
    /// to the tail (hatchback, estate, van).
    float boot = 0.2f;
    /// Metres the boot lid falls towards the tail.
    float bootSlope = 0.05f;
    /// Tyre diameter.
    float wheel = 0.64f;
    /// The rim faces of wheel sets 1, 2 and 3.
    std::array<RimStyle, 3> rims{RimStyle::Star5, RimStyle::Spoke10, RimStyle::Dish};
};

/// The name a car table uses for a kind or a rim style, and back; false for an unknown name.
std::string_view kindName(BodyKind kind);
bool kindByName(std::string_view name, BodyKind& out);
std::string_view rimName(RimStyle style);
bool rimByName(std::string_view name, RimStyle& out);

}  // namespace tarmac::models
