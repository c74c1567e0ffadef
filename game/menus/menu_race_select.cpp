/*
 * Turns a handling-mode or career button into a scene load. `awake` takes the ad identifiers that
 * `start` and every button rely on; each button then calls `beginDrive` with its preset before
 * asking the host for the scene.
 */
#include "game/menus/menu_race_select.hpp"

#include "game/state/ad_profiles.hpp"
#include "game/state/routing.hpp"

namespace tarmac {

namespace {
constexpr SceneSet kSet = SceneSet::CityCareer;
}

void MenuRaceSelect::describe(ClassBuilder<MenuRaceSelect>& c) {
    c.field("AdsGameID", &MenuRaceSelect::AdsGameID);
    c.field("testMode", &MenuRaceSelect::testMode);
    c.field("VideoAdID", &MenuRaceSelect::VideoAdID);
    c.field("LoadingPanel", &MenuRaceSelect::LoadingPanel);
    rowOperations<kMenuRaceSelectModes>(c);
    c.operation("StartCareer", &MenuRaceSelect::StartCareer);
}

void MenuRaceSelect::awake() {
    // Done in `awake` so that `AdsGameID` is filled in before `start` hands it to the ad service.
    takeAdProfile(*this, kSet);
}

void MenuRaceSelect::start() {
    host().ads().initialize(AdsGameID, testMode);
}

void MenuRaceSelect::StartCareer() {
    beginDrive(host(), VideoAdID, LoadingPanel, kCareerStartPreset);
    host().loadScene(kSet, kFirstCareerLevel);
}

void MenuRaceSelect::apply(const DriveButton& mode) {
    beginDrive(host(), VideoAdID, LoadingPanel, mode.preset);
    // The destination is worked out at the press, from the flags the map menu has left by then.
    host().loadScene(kSet, cityCareerScene(crossState(host())));
}

}  // namespace tarmac
