/*
 * Resolves the scene data's set name to a `SceneSet` once, in `awake`, and uses the result in
 * `Quit` to choose both the interstitial and the garage to load.
 */
#include "game/menus/placeholder_quit.hpp"

#include <array>
#include <string_view>

#include "game/state/ad_profiles.hpp"
#include "game/state/routing.hpp"

namespace tarmac {

namespace {
struct SetName {
    std::string_view name;
    SceneSet set;
};
constexpr std::array<SetName, 3> kSetNames{{
    {"open-world", SceneSet::OpenWorld},
    {"city-career", SceneSet::CityCareer},
    {"highway", SceneSet::Highway},
}};
}  // namespace

void PlaceholderQuit::describe(ClassBuilder<PlaceholderQuit>& c) {
    c.field("Set", &PlaceholderQuit::Set);
    c.operation("Quit", &PlaceholderQuit::Quit);
}

void PlaceholderQuit::awake() {
    for (const SetName& entry : kSetNames)
        if (Set == entry.name) set_ = entry.set;
    // An unmatched name, including an empty one, stops here, so `Quit` can take the optional's
    // value without a check.
    if (!set_) throw FaultyBinding("Set names no scene list: '" + Set + "'");
}

void PlaceholderQuit::Quit() {
    const SceneSet set = set_.value();
    quitToGarage(host(), set, adProfile(set).video);
}

}  // namespace tarmac
