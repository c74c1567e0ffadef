/*
 * Loads the points and bought flags from the saved preferences at start, sets the locks and map
 * buttons from them, and handles purchases. TotalPoints is the working copy: buyCar checks and
 * lowers it, then writes it back together with the car's flag, so start has to run before a
 * purchase. The map buttons are settled in start alone.
 */
#include "game/menus/dravo_coins.hpp"

#include <string>

#include "game/state/saved_keys.hpp"
#include "host/host.hpp"

namespace tarmac {

namespace {
using D = DravoCoins;

/// Points that car n costs, car 1 first.
constexpr std::array<int, D::kCars> kCarPrices{15000, 25000, 33500, 47500, 65000};

/// A map button of the open-world menu, usable while the points at scene start are more than `above`.
struct MapUnlock {
    Handle<MenuButton> D::*button;
    Handle<SceneObject> D::*lock;
    int above;
};
// The test in start is strictly greater, so each limit is one below the round figure: JapanCity1
// stays off at 49999 points and comes on at 50000.
constexpr std::array<MapUnlock, 3> kMapUnlocks{{
    {&D::JapanCity1, &D::JapanCity1Locked, 49999},
    {&D::JapanCity2, &D::JapanCity2Locked, 74999},
    {&D::BeachCity, &D::BeachCityLocked, 44999},
}};
}  // namespace

void DravoCoins::describe(ClassBuilder<DravoCoins>& c) {
    c.field("TotalPoints", &D::TotalPoints);
    c.field("TotalPointsText", &D::TotalPointsText);
    c.family("Car{n}Locked", &D::CarLocked, 1);
    c.family("Car{n}Bought", &D::CarBoughtFlag, 1);
    c.field("CarBought", &D::CarBought);
    c.field("FailedPurchase", &D::FailedPurchase);
    c.field("JapanCity2", &D::JapanCity2);
    c.field("BeachCity", &D::BeachCity);
    c.field("JapanCity1", &D::JapanCity1);
    c.field("JapanCity1Locked", &D::JapanCity1Locked);
    c.field("JapanCity2Locked", &D::JapanCity2Locked);
    c.field("BeachCityLocked", &D::BeachCityLocked);
    c.operations("BuyCar{n}", 1, kCars, &D::buyCar);
}

void DravoCoins::start() {
    PrefsStore& prefs = host().prefs();
    TotalPoints = prefs.getInt(keys::points);
    showPoints();
    for (const MapUnlock& map : kMapUnlocks)
        (this->*map.button)->setInteractable(false);
    for (int k = 1; k <= kCars; ++k)
        CarBoughtFlag[k - 1] = prefs.getInt(keys::carBought(k));
    // The covers all go up first, so a stored flag of 0, or of anything but 1, leaves its car
    // locked.
    for (auto& lock : CarLocked)
        lock->setActive(true);
    for (int k = 0; k < kCars; ++k)
        if (CarBoughtFlag[k] == 1) CarLocked[k]->setActive(false);
    // The lock marks are only ever hidden here; the scene data starts them shown.
    for (const MapUnlock& map : kMapUnlocks) {
        if (TotalPoints <= map.above) continue;
        (this->*map.button)->setInteractable(true);
        (this->*map.lock)->setActive(false);
    }
}

void DravoCoins::buyCar(int n) {
    // Cars count from 1 to kCars while the array counts from 0: car 2 reads entry 1, which is
    // 25000.
    const int price = kCarPrices[n - 1];
    // Points equal to the price are enough: 15000 points buy car 1 and leave 0.
    if (TotalPoints < price) {
        FailedPurchase->play();
        return;
    }
    TotalPoints -= price;
    CarLocked[n - 1]->setActive(false);
    host().prefs().setInt(keys::points, TotalPoints);
    host().prefs().setInt(keys::carBought(n), 1);
    showPoints();
    CarBought->play();
}

void DravoCoins::showPoints() {
    TotalPointsText->setText(std::to_string(TotalPoints));
}

}  // namespace tarmac
