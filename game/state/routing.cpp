/*
 * Turns recorded choices and fixed tables into scene indices and load requests. The steps that
 * leave a scene offer the interstitial first, write what the next scene will read, and request the
 * load last. beginDrive stops short of the load, which is left to its caller.
 */
#include "game/state/routing.hpp"

#include <algorithm>

#include "host/scene_object.hpp"

namespace tarmac {

void offerInterstitial(Host& host, std::string_view placement) {
    AdKit& ads = host.ads();
    if (ads.isReady(placement)) ads.show(placement);
}

void beginDrive(Host& host, std::string_view placement, const Handle<SceneObject>& loadingPanel,
                HandlingPreset preset) {
    offerInterstitial(host, placement);
    loadingPanel->setActive(true);
    host.setHandlingPreset(preset);
}

std::vector<SceneIndex> openWorldScenes(const CrossSceneState& state, int highwaySelect) {
    std::vector<SceneIndex> scenes;
    // With JapanCity2 at spawn 4 and highwaySelect 2, the result is 3 and then 8.
    for (const MapScene& map : kOpenWorldMaps)
        if ((state.*map.record).PositionControl > 0) scenes.push_back(map.index);
    for (const HighwayScene& highway : kOpenWorldHighways)
        if (highwaySelect == highway.highwaySelect) scenes.push_back(highway.index);
    return scenes;
}

SceneIndex cityCareerScene(const CrossSceneState& state) {
    // Row order settles a tie: with both flags at 1, scene 1 wins. A flag at any value other than
    // 1 counts as unset.
    for (const FlagScene& row : kCityCareerScenes)
        if (state.MapController.*row.flag == 1) return row.index;
    return kCity2Scene;
}

void restartScene(Host& host, SceneSet set, std::string_view placement) {
    offerInterstitial(host, placement);
    host.loadScene(set, host.buildIndex());
}

void quitToGarage(Host& host, SceneSet set, std::string_view placement) {
    offerInterstitial(host, placement);
    host.loadScene(set, 0);
}

std::optional<HandlingPreset> nextLevelPreset(SceneIndex next) {
    for (const NextLevelPreset& row : kNextLevelPresets)
        if (std::find(row.next.begin(), row.next.end(), next) != row.next.end()) return row.preset;
    return std::nullopt;
}

bool resetsCarAfter(SceneIndex current) {
    return std::find(kCarResetAfter.begin(), kCarResetAfter.end(), current) != kCarResetAfter.end();
}

SceneIndex nextLevel(Host& host, std::string_view placement) {
    offerInterstitial(host, placement);
    const SceneIndex current = host.buildIndex();
    const SceneIndex next = current + 1;
    if (auto preset = nextLevelPreset(next)) host.setHandlingPreset(*preset);
    // Leaving level 8, for example, writes the semi-arcade preset for level 9 and sets the race
    // car back to 1, both before the load is requested.
    if (resetsCarAfter(current)) crossState(host).RaceController.CarSelect = 1;
    host.loadScene(SceneSet::CityCareer, next);
    return next;
}

}  // namespace tarmac
