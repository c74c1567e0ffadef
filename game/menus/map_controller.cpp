/*
 * Switches the map menu's panels and leaves the player's choice in the cross-scene state, where a
 * later scene load picks it up. Buttons that differ only in data are rows of two constexpr tables;
 * `rowOperations` registers each row as a named operation that ends in the matching `apply`
 * overload. Control passes from `OpenSinglePlayer` to a group row, then to a spawn row or
 * `TestGroundSelect`, both of which record the choice and open `ModeSelectPanel`.
 */
#include "game/menus/map_controller.hpp"

#include <array>
#include <string_view>

#include "game/state/cross_scene_state.hpp"

namespace tarmac {

struct MapController::GroupOpener {
    std::string_view operation;
    // A pointer to member, since the constexpr table exists before any controller does; `apply`
    // resolves it against its own instance.
    Handle<SceneObject> MapController::*panel;
};

/// A spawn point: the spawn field it writes, the number written, and `IsCity1` after it.
struct MapController::SpawnChoice {
    std::string_view operation;
    CrossSceneState::PositionRecord CrossSceneState::*field;
    int value;
    int isCity1;
};

namespace {
using C = MapController;
// Mind the pairing: city 1 rows write the field with the 2 in its name, city 2 rows the one
// without.
constexpr auto kCity1 = &CrossSceneState::Map2PositionControl;
constexpr auto kCity2 = &CrossSceneState::MapPositionControl;

constexpr std::array<C::GroupOpener, 5> kGroupOpeners{{
    {"OpenCity1Panel", &C::City1Panel},
    {"OpenCity2Panel", &C::City2Panel},
    {"OpenTestGroundPanel", &C::TestGroundPanel},
    {"OpenRampsPanel", &C::RampsPanel},
    {"OpenHillPanel", &C::HillPanel},
}};

// Numbers restart at 1 for each city, so a value means nothing without its record:
// "SelectBackAlley" stores 5 in `Map2PositionControl` with `IsCity1` = 1, while "SelectTunnel"
// stores 5 in `MapPositionControl` with `IsCity1` = 0.
constexpr std::array<C::SpawnChoice, 19> kSpawnChoices{{
    {"SelectCity1", kCity1, 1, 1},           {"SelectMountains", kCity1, 2, 1},
    {"SelectHighway", kCity1, 3, 1},         {"SelectGrassHills", kCity1, 4, 1},
    {"SelectBackAlley", kCity1, 5, 1},       {"SelectCity2", kCity2, 1, 0},
    {"SelectPetrolPump", kCity2, 2, 0},      {"SelectRamp1", kCity2, 3, 0},
    {"SelectHouse", kCity2, 4, 0},           {"SelectTunnel", kCity2, 5, 0},
    {"SelectParkingLot", kCity2, 6, 0},      {"SelectMansion", kCity2, 7, 0},
    {"SelectBungalow", kCity2, 8, 0},        {"SelectRamp2", kCity2, 9, 0},
    {"SelectSidewaysSlope", kCity2, 10, 0},  {"SelectTestArea1", kCity2, 11, 0},
    {"SelectOfficeBuilding", kCity2, 12, 0}, {"SelectTestArea2", kCity2, 13, 0},
    {"SelectUpHillDownHill", kCity2, 14, 0},
}};
}  // namespace

void MapController::describe(ClassBuilder<MapController>& c) {
    c.field("MapPanel", &C::MapPanel);
    c.field("SelectPanel", &C::SelectPanel);
    c.field("City1Panel", &C::City1Panel);
    c.field("City2Panel", &C::City2Panel);
    c.field("TestGroundPanel", &C::TestGroundPanel);
    c.field("RampsPanel", &C::RampsPanel);
    c.field("HillPanel", &C::HillPanel);
    c.field("Click", &C::Click);
    c.field("ModeSelectPanel", &C::ModeSelectPanel);
    c.operation("OpenSinglePlayer", &C::OpenSinglePlayer);
    c.operation("CloseSinglePlayer", &C::CloseSinglePlayer);
    rowOperations<kGroupOpeners>(c);
    c.operation("CloseAllPanels", &C::CloseAllPanels);
    c.operation("CloseModeSelectPanel", &C::CloseModeSelectPanel);
    rowOperations<kSpawnChoices>(c);
    c.operation("TestGroundSelect", &C::TestGroundSelect);
}

void MapController::start() {
    auto& flags = crossState(host()).MapController;
    // Both flags outlive the scene, so they are cleared here to keep an earlier visit's choice
    // from steering the next load. The spawn numbers are left as they were.
    flags.IsCity1 = 0;
    flags.IsCity3 = 0;
}

void MapController::OpenSinglePlayer() {
    SelectPanel->setActive(true);
    MapPanel->setActive(false);
    Click->play();
}

void MapController::CloseSinglePlayer() {
    SelectPanel->setActive(false);
    MapPanel->setActive(true);
}

void MapController::apply(const GroupOpener& row) {
    SelectPanel->setActive(false);
    (this->*row.panel)->setActive(true);
    Click->play();
}

void MapController::CloseAllPanels() {
    SelectPanel->setActive(true);
    // Walking the opener table means a panel added as a row is closed here too. `ModeSelectPanel`
    // is not in the table and has its own close operation.
    for (const GroupOpener& row : kGroupOpeners)
        (this->*row.panel)->setActive(false);
}

void MapController::CloseModeSelectPanel() {
    ModeSelectPanel->setActive(false);
}

void MapController::apply(const SpawnChoice& row) {
    auto& state = crossState(host());
    (state.*row.field).PositionControl = row.value;
    ModeSelectPanel->setActive(true);
    Click->play();
    // Written for city 2 rows as well, so picking city 2 after city 1 brings the flag back to 0.
    state.MapController.IsCity1 = row.isCity1;
}

void MapController::TestGroundSelect() {
    auto& flags = crossState(host()).MapController;
    ModeSelectPanel->setActive(true);
    Click->play();
    flags.IsCity1 = 0;
    flags.IsCity3 = 1;
}

}  // namespace tarmac
