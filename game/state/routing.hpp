#pragma once
/// Where every choice leads: the scene each menu choice loads and the handling preset it writes, and the
/// restart, quit and next-level steps of the scene controllers. Each set loads only from its own scene list.
#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "game/state/cross_scene_state.hpp"
#include "host/host.hpp"

namespace tarmac {

class SceneObject;

/// Shows the interstitial `placement` if the ad kit reports it ready, then returns at once: nothing waits for
/// an advertisement to end. Every drive button and every restart, quit and next-level step starts with it.
void offerInterstitial(Host& host, std::string_view placement);

// --- Drive buttons
// --------------------------------------------------------------------------------------------

/// A drive button of a map menu and the handling preset it writes.
struct DriveButton {
    std::string_view operation;
    HandlingPreset preset;
};

inline constexpr std::array<DriveButton, 4> kDravoMapControlDrives{{
    {"RealisticDrive", HandlingPreset::Simulator},
    {"DriftDrive", HandlingPreset::Drift},
    {"RacingDrive", HandlingPreset::SemiArcade},
    {"ExperimentalDrive", HandlingPreset::Fun},
}};
inline constexpr std::array<DriveButton, 4> kMenuRaceSelectModes{{
    {"SelectSimulatorMode", HandlingPreset::Simulator},
    {"SelectDriftMode", HandlingPreset::Drift},
    {"SelectArcadeMode", HandlingPreset::SemiArcade},
    {"SelectFunMode", HandlingPreset::Fun},
}};
inline constexpr std::array<DriveButton, 4> kRunnerMenuDrives{{
    {"SimulatorDrive", HandlingPreset::Simulator},
    {"DriftDrive", HandlingPreset::Drift},
    {"ArcadeDrive", HandlingPreset::SemiArcade},
    {"FunDrive", HandlingPreset::Fun},
}};

/// The steps every drive button takes before its load: offer the interstitial, show the loading panel, write
/// the preset. The panel is reached only after the offer, so an unbound one costs the rest of the button, not
/// the ad.
void beginDrive(Host& host, std::string_view placement, const Handle<SceneObject>& loadingPanel,
                HandlingPreset preset);

// --- Open world
// -----------------------------------------------------------------------------------------------

/// A map of the open world: the drive loads its scene while its spawn record is above 0.
struct MapScene {
    CrossSceneState::PositionRecord CrossSceneState::*record;
    SceneIndex index;
};
inline constexpr std::array<MapScene, 6> kOpenWorldMaps{{
    {&CrossSceneState::BeachCity, 1},
    {&CrossSceneState::JapanCity1, 2},
    {&CrossSceneState::JapanCity2, 3},
    {&CrossSceneState::QVRcity, 4},
    {&CrossSceneState::StuntCity, 5},
    {&CrossSceneState::TestGround, 6},
}};

/// A highway button of the open-world menu: the value it gives `HighwaySelect`, and the scene that value
/// loads.
struct HighwayScene {
    std::string_view operation;
    int highwaySelect;
    SceneIndex index;
};
inline constexpr std::array<HighwayScene, 2> kOpenWorldHighways{{
    {"NightHighway", 1, 7},
    {"KamajaHighway", 2, 8},
}};

/// Every build index an open-world drive requests, maps first and then highways, in table order. It does not
/// stop at the first: a map record and a highway left set together request two loads. Empty when nothing is
/// set.
std::vector<SceneIndex> openWorldScenes(const CrossSceneState& state, int highwaySelect);

// --- City and career
// ------------------------------------------------------------------------------------------

using MapFlags = decltype(CrossSceneState::MapController);

/// Tested in order; the first flag at 1 names the scene.
struct FlagScene {
    int MapFlags::*flag;
    SceneIndex index;
};
inline constexpr std::array<FlagScene, 2> kCityCareerScenes{{
    {&MapFlags::IsCity1, 1},
    {&MapFlags::IsCity3, 3},
}};
/// City 2, when neither flag is set.
inline constexpr SceneIndex kCity2Scene = 2;

SceneIndex cityCareerScene(const CrossSceneState& state);

/// The career's way in from the map menu: its first race level, which then leads on to the others through
/// the next-level step. It is entered with the preset of the career's races.
inline constexpr SceneIndex kFirstCareerLevel = 4;
inline constexpr HandlingPreset kCareerStartPreset = HandlingPreset::SemiArcade;

// --- Highway
// --------------------------------------------------------------------------------------------------

/// Which drive-button panel a highway level opens.
enum class DrivePanel { Normal, FullOption };

/// A numbered family of level buttons: button n records build index `first + n - 1` as `LevelSelect`. The
/// daily run is a family of one, the level after the city roads: a level button is the menu's only way to a
/// level, and the engine makes that level the day's.
struct LevelButtons {
    std::string_view operations;
    int count;
    SceneIndex first;
    DrivePanel panel;
};
inline constexpr std::array<LevelButtons, 6> kHighwayLevels{{
    {"SelectEasyM{n}", 5, 1, DrivePanel::Normal},
    {"SelectMediumM{n}", 5, 6, DrivePanel::Normal},
    {"SelectHardM{n}", 5, 11, DrivePanel::Normal},
    {"SelectLargeM{n}", 5, 16, DrivePanel::FullOption},
    {"SelectCity{n}", 3, 21, DrivePanel::FullOption},
    {"SelectDailyRun", 1, 24, DrivePanel::FullOption},
}};

// --- Scene controllers
// ----------------------------------------------------------------------------------------

/// Offers the interstitial and reloads the running scene; the preset stays as it was entered with.
void restartScene(Host& host, SceneSet set, std::string_view placement);
/// Offers the interstitial and loads the garage, index 0 of the set.
void quitToGarage(Host& host, SceneSet set, std::string_view placement);

/// The preset written when the next level is `NextScene`; the rows are disjoint.
struct NextLevelPreset {
    HandlingPreset preset;
    std::span<const SceneIndex> next;
};
inline constexpr SceneIndex kSimulatorLevels[] = {6, 10, 14, 18, 22, 26, 29};
inline constexpr SceneIndex kDriftLevels[] = {7, 11, 15, 19, 23, 27, 30};
inline constexpr SceneIndex kSemiArcadeLevels[] = {8, 9, 12, 13, 16, 17, 20, 21, 24, 25, 28};
inline constexpr std::array<NextLevelPreset, 3> kNextLevelPresets{{
    {HandlingPreset::Simulator, kSimulatorLevels},
    {HandlingPreset::Drift, kDriftLevels},
    {HandlingPreset::SemiArcade, kSemiArcadeLevels},
}};
/// Leaving one of these race levels puts the next one back to car 1.
inline constexpr std::array<SceneIndex, 6> kCarResetAfter{8, 12, 16, 20, 24, 27};

/// Nothing for indices in no row (1 to 5, and 31 up): the preset is left as it is.
std::optional<HandlingPreset> nextLevelPreset(SceneIndex next);
bool resetsCarAfter(SceneIndex current);

/// The race controller's next-level step, from the running city-and-career scene: offer the interstitial,
/// write the next level's preset, reset the race car record where the table says, and load the next index.
/// Returns that index (the controller's `NextScene`).
SceneIndex nextLevel(Host& host, std::string_view placement);

}  // namespace tarmac
