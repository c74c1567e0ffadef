#include "game/menus/career_menu.hpp"

#include <algorithm>

#include "game/state/ad_profiles.hpp"
#include "game/state/routing.hpp"
#include "game/state/saved_keys.hpp"

namespace tarmac {

namespace {
constexpr SceneSet kSet = SceneSet::CityCareer;

/// The preset a level is entered with: the one the next-level step writes on the way into it, or the
/// career button's for the levels it writes none for.
HandlingPreset presetOf(int level) {
    return nextLevelPreset(level).value_or(kCareerStartPreset);
}
}  // namespace

void CareerMenu::describe(ClassBuilder<CareerMenu>& c) {
    c.field("VideoAdID", &CareerMenu::VideoAdID);
    c.field("MapPanel", &CareerMenu::MapPanel);
    c.field("LevelsPanel", &CareerMenu::LevelsPanel);
    c.family("Level{n}", &CareerMenu::Level, kFirstLevel);
    c.field("LoadingPanel", &CareerMenu::LoadingPanel);
    c.field("RacesCompleted", &CareerMenu::RacesCompleted);
    c.operation("OpenLevels", &CareerMenu::OpenLevels);
    c.operation("CloseLevels", &CareerMenu::CloseLevels);
    c.operations("PlayLevel{n}", kFirstLevel, kLastLevel, &CareerMenu::playLevel);
}

void CareerMenu::awake() {
    VideoAdID = std::string(adProfile(kSet).video);
}

void CareerMenu::start() {
    LevelsPanel->setActive(false);
    RacesCompleted = host().prefs().getInt(keys::RaceComplete);
    // The saved progress counts a level once it is finished, a race lost at the line included (a drift
    // challenge only when won), and it keeps only the furthest: the marks say "finished", never "won".
    int next = std::max(RacesCompleted, kFirstLevel);
    for (int n = kFirstLevel; n <= kLastLevel; ++n) {
        MenuButton& b = *Level[static_cast<std::size_t>(n - kFirstLevel)];
        b.highlight = n == next;
        b.hint = n < RacesCompleted ? "finished" : n == next ? "next" : "";
    }
}

void CareerMenu::OpenLevels() {
    MapPanel->setActive(false);
    LevelsPanel->setActive(true);
}

void CareerMenu::CloseLevels() {
    LevelsPanel->setActive(false);
    MapPanel->setActive(true);
}

void CareerMenu::playLevel(int n) {
    beginDrive(host(), VideoAdID, LoadingPanel, presetOf(n));
    host().loadScene(kSet, n);
}

}  // namespace tarmac
