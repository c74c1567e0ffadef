#pragma once
/// Every key of the saved store, named once.
#include <string>
#include <string_view>

namespace tarmac::keys {

/// Garage starts over all launches.
inline constexpr std::string_view gamecounter = "gamecounter";
/// The score currency; nothing spends it.
inline constexpr std::string_view Coins = "Coins";
/// The shop currency; it can go below 0.
inline constexpr std::string_view points = "points";
/// One more than the highest race build index completed.
inline constexpr std::string_view RaceComplete = "RaceComplete";
inline constexpr std::string_view BestDistance = "BestDistance";
inline constexpr std::string_view TotalDistance = "TotalDistance";

/// "car1bought" .. "car5bought": shop car k bought (1) or not (0).
inline std::string carBought(int k) {
    return "car" + std::to_string(k) + "bought";
}
/// "City1locked" .. "City5locked": unlock level of map group k.
inline std::string cityLocked(int k) {
    return "City" + std::to_string(k) + "locked";
}

/// The coins granted at the very first garage start.
inline constexpr int kFirstStartCoins = 500;

}  // namespace tarmac::keys
