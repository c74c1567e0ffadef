#include "game/menus/menu_controller.hpp"

#include "game/state/cross_scene_state.hpp"
#include "game/state/saved_keys.hpp"

namespace tarmac {

namespace {
/// Which car records a car number belongs to: the choice writes them, and the garage start shows the car when
/// any of them holds its number.
struct CarRecords {
    int first, last;
    bool runner, dravo, city;
};
constexpr CarRecords kCarRecords[] = {
    {1, 10, true, true, false},
    {11, 16, true, false, false},
    {17, 37, false, false, true},
};

const CarRecords& recordsOf(int n) {
    for (const auto& r : kCarRecords)
        if (n >= r.first && n <= r.last) return r;
    return kCarRecords[0];
}
}  // namespace

void MenuController::describe(ClassBuilder<MenuController>& c) {
    c.field("TotalCoin", &MenuController::TotalCoin);
    c.field("CoinPoints", &MenuController::CoinPoints);
    c.field("MediumGraphic", &MenuController::MediumGraphic);
    c.field("LowGraphic", &MenuController::LowGraphic);
    c.field("NextSound", &MenuController::NextSound);
    c.family("Car{n}", &MenuController::Car, 1);
    c.family("Car{n}BTNS", &MenuController::CarBTNS, 1);
    c.field("LoadingPanel", &MenuController::LoadingPanel);
    c.field("GameCounter", &MenuController::GameCounter);
    c.operations("Car{n}Select", 1, kCars, &MenuController::carSelect);
    c.operation("OpenMoreGames", &MenuController::OpenMoreGames);
    c.operation("OpenMirellGames", &MenuController::OpenMirellGames);
}

void MenuController::start() {
    PrefsStore& prefs = host().prefs();
    auto& state = crossState(host());

    int count = prefs.getInt(keys::gamecounter);
    GameCounter = count;
    // The grant sets the coins, once, while no garage start has ever been counted.
    if (count == 0) prefs.setInt(keys::Coins, keys::kFirstStartCoins);
    GameCounter = count + 1;
    prefs.setInt(keys::gamecounter, count + 1);

    CoinPoints = prefs.getInt(keys::Coins);
    TotalCoin->setText(std::to_string(CoinPoints));

    MediumGraphic->setActive(false);
    LowGraphic->setActive(false);
    if (state.RunnerController.ShadowSelect == 0) MediumGraphic->setActive(true);
    if (state.RunnerController.ShadowSelect == 1) LowGraphic->setActive(true);

    hideAllCars();
    LoadingPanel->setActive(false);

    if (state.RunnerController.CarSelect == 0 || state.DravoController.CarSelect == 0)
        state.RunnerController.CarSelect = 1;
    // One car stands in the garage: the last one chosen. The three records may name different cars (each
    // set keeps its own), and showing all of them would stack cars and their names on one spot.
    int shown = state.MenuController.LastCarChoice;
    for (int n = 1; n <= kCars && shown == 0; ++n) {
        const CarRecords& r = recordsOf(n);
        bool chosen = (r.runner && state.RunnerController.CarSelect == n) ||
                      (r.dravo && state.DravoController.CarSelect == n) ||
                      (r.city && state.CityController.CarSelect == n);
        if (chosen) shown = n;
    }
    showCar(shown);
}

void MenuController::carSelect(int n) {
    auto& state = crossState(host());
    hideAllCars();
    showCar(n);
    const CarRecords& r = recordsOf(n);
    if (r.runner) state.RunnerController.CarSelect = n;
    if (r.dravo) state.DravoController.CarSelect = n;
    if (r.city) state.CityController.CarSelect = n;
    state.MenuController.LastCarChoice = n;
    NextSound->play();
}

void MenuController::OpenMirellGames() {
    host().browser().open(host().setting("moreGamesUrl"));
}

void MenuController::showCar(int n) {
    Car[n - 1]->setActive(true);
    CarBTNS[n - 1]->setActive(true);
}

void MenuController::hideAllCars() {
    for (auto& car : Car)
        car->setActive(false);
    for (auto& buttons : CarBTNS)
        buttons->setActive(false);
}

}  // namespace tarmac
