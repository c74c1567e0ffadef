/*
 * Turns button presses into a choice of open-world scene and then loads it. The buttons are rows
 * of constant tables, and the overload of apply for the row's type does the work: open a panel,
 * write a spawn number, store a highway, or drive. The choice is kept in two places, the map
 * records in the cross-scene state and HighwaySelect in this object; the drive step hands both to
 * openWorldScenes and requests a load for each index it returns.
 */
#include "game/menus/dravo_map_control.hpp"

#include <array>
#include <string_view>

#include "game/state/ad_profiles.hpp"
#include "game/state/routing.hpp"

namespace tarmac {

struct DravoMapControl::PanelOpener {
    std::string_view operation;
    Handle<SceneObject> DravoMapControl::*panel;
};

/// Button n of the family writes n into the map's record.
struct DravoMapControl::SpawnChoices {
    std::string_view operations;
    int count;
    CrossSceneState::PositionRecord CrossSceneState::*record;
};

namespace {
using D = DravoMapControl;
constexpr SceneSet kSet = SceneSet::OpenWorld;

constexpr std::array<D::PanelOpener, 6> kPanelOpeners{{
    {"OpenCity1Panel", &D::City1Panel},
    {"OpenStuntCityPanel", &D::StuntCityPanel},
    {"OpenJapanCity1Panel", &D::JapanCity1Panel},
    {"OpenJapanCity2Panel", &D::JapanCity2Panel},
    {"OpenQVRcityPanel", &D::QVRcityPanel},
    {"OpenTestGroundPanel", &D::TestGroundPanel},
}};

// Button names and records are paired by hand here, and the names can differ: the City1M buttons
// write the BeachCity record, so n = 2 there sets its PositionControl to 2.
constexpr std::array<D::SpawnChoices, 6> kSpawnChoices{{
    {"City1M{n}", 3, &CrossSceneState::BeachCity},
    {"JapanCity1M{n}", 7, &CrossSceneState::JapanCity1},
    {"JapanCity2M{n}", 7, &CrossSceneState::JapanCity2},
    {"QVRcityM{n}", 2, &CrossSceneState::QVRcity},
    {"StuntCityM{n}", 5, &CrossSceneState::StuntCity},
    {"TestGroundM{n}", 2, &CrossSceneState::TestGround},
}};
}  // namespace

void DravoMapControl::describe(ClassBuilder<DravoMapControl>& c) {
    c.field("AdsGameID", &D::AdsGameID);
    c.field("testMode", &D::testMode);
    c.field("VideoAdID", &D::VideoAdID);
    c.field("City1Panel", &D::City1Panel);
    c.field("StuntCityPanel", &D::StuntCityPanel);
    c.field("JapanCity1Panel", &D::JapanCity1Panel);
    c.field("JapanCity2Panel", &D::JapanCity2Panel);
    c.field("QVRcityPanel", &D::QVRcityPanel);
    c.field("TestGroundPanel", &D::TestGroundPanel);
    c.field("MapSelection", &D::MapSelection);
    c.field("DriveMode", &D::DriveMode);
    c.field("HighwaySelect", &D::HighwaySelect);
    c.field("LoadingPanel", &D::LoadingPanel);
    rowOperations<kPanelOpeners>(c);
    c.operation("CloseAllMapPanels", &D::CloseAllMapPanels);
    rowFamilies<kSpawnChoices>(c);
    rowOperations<kOpenWorldHighways>(c);
    c.operation("CloseDriveSelect", &D::CloseDriveSelect);
    rowOperations<kDravoMapControlDrives>(c);
}

void DravoMapControl::awake() {
    takeAdProfile(*this, kSet);
}

void DravoMapControl::start() {
    // Reads AdsGameID and testMode, so the ad profile taken in awake must be in place first.
    host().ads().initialize(AdsGameID, testMode);
    LoadingPanel->setActive(false);
    // The records live outside this object, so a choice from an earlier visit could otherwise
    // still count at drive time.
    clearMapRecords();
    HighwaySelect = 0;
}

void DravoMapControl::apply(const PanelOpener& row) {
    MapSelection->setActive(false);
    (this->*row.panel)->setActive(true);
}

void DravoMapControl::CloseAllMapPanels() {
    MapSelection->setActive(true);
    for (const PanelOpener& row : kPanelOpeners)
        (this->*row.panel)->setActive(false);
    // Without this, picking a spawn point on one map, going back and picking one on another would
    // leave both records set, and the drive would request a load for each.
    clearMapRecords();
}

void DravoMapControl::apply(const SpawnChoices& row, int n) {
    (crossState(host()).*row.record).PositionControl = n;
    DriveMode->setActive(true);
}

void DravoMapControl::apply(const HighwayScene& row) {
    DriveMode->setActive(true);
    HighwaySelect = row.highwaySelect;
}

void DravoMapControl::CloseDriveSelect() {
    // Resetting to 0, the no-highway value, leaves the next drive to the map records unless a
    // highway is picked again.
    HighwaySelect = 0;
    DriveMode->setActive(false);
}

void DravoMapControl::apply(const DriveButton& drive) {
    beginDrive(host(), VideoAdID, LoadingPanel, drive.preset);
    // Every record that holds requests its load; the engine keeps the last request.
    for (SceneIndex index : openWorldScenes(crossState(host()), HighwaySelect))
        host().loadScene(kSet, index);
}

void DravoMapControl::clearMapRecords() {
    auto& state = crossState(host());
    for (const MapScene& map : kOpenWorldMaps)
        (state.*map.record).PositionControl = 0;
}

}  // namespace tarmac
