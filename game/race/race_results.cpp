/*
 * Saves progress when a level is finished and fills the labels of a result panel.
 */
#include "game/race/race_results.hpp"

#include <string>

#include "game/state/saved_keys.hpp"

namespace tarmac {

void completeLevel(Host& host, int racesCompleted) {
    const SceneIndex index = host.buildIndex();
    // With index 4 and racesCompleted 4 this saves 5; with racesCompleted 6 it writes nothing.
    if (index >= racesCompleted) host.prefs().setInt(keys::RaceComplete, index + 1);
}

void showResult(TextLabel& finishTime, TextLabel& coinsCollected, TextLabel& totalCoins,
                const std::string& time, int collected, int total) {
    finishTime.setText(time);
    coinsCollected.setText(std::to_string(collected));
    totalCoins.setText(std::to_string(total));
}

}  // namespace tarmac
