/*
 * Ties body kinds and rim styles to the words a car table uses for them, with one table of pairs
 * per enum and a linear search in either direction. A value added to either enum needs a pair here
 * too, or it has no name and no name finds it.
 */
#include "models/car_params.hpp"

#include <utility>

namespace tarmac::models {

namespace {

constexpr std::pair<BodyKind, std::string_view> kKinds[] = {
    {BodyKind::Hatchback, "hatchback"}, {BodyKind::Saloon, "saloon"},     {BodyKind::Estate, "estate"},
    {BodyKind::Coupe, "coupe"},         {BodyKind::Sports, "sports"},     {BodyKind::Suv, "suv"},
    {BodyKind::Pickup, "pickup"},       {BodyKind::Van, "van"},           {BodyKind::Taxi, "taxi"},
    {BodyKind::Police, "police"},       {BodyKind::Roadster, "roadster"}, {BodyKind::Bus, "bus"},
};

constexpr std::pair<RimStyle, std::string_view> kRims[] = {
    {RimStyle::Star5, "star5"},   {RimStyle::Spoke10, "spoke10"}, {RimStyle::Dish, "dish"},
    {RimStyle::Split6, "split6"}, {RimStyle::Turbine, "turbine"},
};

// The view points at a string literal, so it stays valid for the whole run; a value with no pair
// gives an empty view.
template <typename T, std::size_t N>
std::string_view nameIn(const std::pair<T, std::string_view> (&table)[N], T value) {
    for (const auto& [v, name] : table)
        if (v == value) return name;
    return {};
}

// Names match exactly, case included. `out` is written only on a match, so a caller's default
// survives an unknown name.
template <typename T, std::size_t N>
bool valueIn(const std::pair<T, std::string_view> (&table)[N], std::string_view name, T& out) {
    for (const auto& [v, n] : table)
        if (n == name) {
            out = v;
            return true;
        }
    return false;
}

}  // namespace

std::string_view kindName(BodyKind kind) {
    return nameIn(kKinds, kind);
}
bool kindByName(std::string_view name, BodyKind& out) {
    return valueIn(kKinds, name, out);
}
std::string_view rimName(RimStyle style) {
    return nameIn(kRims, style);
}
bool rimByName(std::string_view name, RimStyle& out) {
    return valueIn(kRims, name, out);
}

}  // namespace tarmac::models
