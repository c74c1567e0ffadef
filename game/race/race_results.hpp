#pragma once
/// What every finish of a career level shares: the completion rule that records progress, and the three
/// labels of a result panel.
#include "host/host.hpp"
#include "host/ui.hpp"

namespace tarmac {

/// Records the running level as completed: "RaceComplete" becomes the build index + 1 when the index is at
/// least `racesCompleted`, the value read when the scene started, so the saved progress never goes down.
void completeLevel(Host& host, int racesCompleted);

/// Fills a result panel: the race time, the coins picked up in this level and the saved coin total.
void showResult(TextLabel& finishTime, TextLabel& coinsCollected, TextLabel& totalCoins,
                const std::string& time, int collected, int total);

}  // namespace tarmac
