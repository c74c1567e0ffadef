/*
 * Both finishes act when an object enters their trigger, fill the result labels from the shared
 * race state and report the level as completed. The race finish picks its panel and sound from the
 * standing kept by its tracker, then switches off its line. The trial finish has no losing branch:
 * it saves the reward first, so that the total it shows already includes it.
 */
#include "game/race/finishes.hpp"

#include "game/race/race_results.hpp"
#include "game/state/saved_keys.hpp"

namespace tarmac {

template <CrossSceneState::WinFlag CrossSceneState::*Tracker>
void RaceFinishLine<Tracker>::describe(ClassBuilder<RaceFinishLine>& c) {
    c.field("WinPanel", &RaceFinishLine::WinPanel);
    c.field("LostPanel", &RaceFinishLine::LostPanel);
    c.field("WinFinishTime", &RaceFinishLine::WinFinishTime);
    c.field("WinCoinsCollected", &RaceFinishLine::WinCoinsCollected);
    c.field("WinTotalCoins", &RaceFinishLine::WinTotalCoins);
    c.field("LostFinishTime", &RaceFinishLine::LostFinishTime);
    c.field("LostCoinsCollected", &RaceFinishLine::LostCoinsCollected);
    c.field("LostTotalCoins", &RaceFinishLine::LostTotalCoins);
    c.field("CoinPoints", &RaceFinishLine::CoinPoints);
    c.field("Win", &RaceFinishLine::Win);
    c.field("Lost", &RaceFinishLine::Lost);
    c.field("FinishLine", &RaceFinishLine::FinishLine);
    c.field("RacesCompleted", &RaceFinishLine::RacesCompleted);
}

template <CrossSceneState::WinFlag CrossSceneState::*Tracker>
void RaceFinishLine<Tracker>::start() {
    // Taken before the race is run, so completeLevel gets the count from the start of the scene
    // and not one changed since.
    RacesCompleted = host().prefs().getInt(keys::RaceComplete);
}

template <CrossSceneState::WinFlag CrossSceneState::*Tracker>
void RaceFinishLine<Tracker>::onTriggerEnter(SceneObject&) {
    auto& state = crossState(host());
    CoinPoints = host().prefs().getInt(keys::Coins);
    // The standing of the last frame: whoever was first when the first object arrived.
    if ((state.*Tracker).Player1Win == 1) {
        WinPanel->setActive(true);
        Win->play();
    } else {
        LostPanel->setActive(true);
        Lost->play();
    }
    const std::string& time = state.Car1Time.FinalRaceTime;
    const int collected = state.CoinCollect.CoinsCollected;
    // Both sets of labels are filled whatever the result, since only the panel switched on above
    // differs.
    showResult(*WinFinishTime, *WinCoinsCollected, *WinTotalCoins, time, collected, CoinPoints);
    showResult(*LostFinishTime, *LostCoinsCollected, *LostTotalCoins, time, collected, CoinPoints);
    // A lost race counts as completed too.
    completeLevel(host(), RacesCompleted);
    // Comes last, once the panel and labels are set from this first entry.
    FinishLine->setActive(false);
}

// One instantiation for each tracker, needed because the member bodies are in this .cpp; a finish
// with another tracker needs a line here.
template class RaceFinishLine<&CrossSceneState::PosTest>;
template class RaceFinishLine<&CrossSceneState::PositionManager>;

void TrialWin::describe(ClassBuilder<TrialWin>& c) {
    c.field("WinPanel", &TrialWin::WinPanel);
    c.field("Win", &TrialWin::Win);
    c.field("Clock", &TrialWin::Clock);
    c.field("RacesCompleted", &TrialWin::RacesCompleted);
    c.field("WinFinishTime", &TrialWin::WinFinishTime);
    c.field("WinCoinsCollected", &TrialWin::WinCoinsCollected);
    c.field("WinTotalCoins", &TrialWin::WinTotalCoins);
    c.field("CoinPoints", &TrialWin::CoinPoints);
}

void TrialWin::start() {
    RacesCompleted = host().prefs().getInt(keys::RaceComplete);
}

void TrialWin::onTriggerEnter(SceneObject&) {
    auto& state = crossState(host());
    // The finish stays open: every entry pays again.
    CoinPoints = host().prefs().getInt(keys::Coins) + kReward;
    // With 1000 coins saved, the first entry stores 1650 and a second one 2300, because the total
    // is read afresh each time.
    host().prefs().setInt(keys::Coins, CoinPoints);
    // Keeps the shared countdown from running out while the win is on show. The time displayed is
    // FinalRaceTime, which this does not touch.
    state.CarTimer.startTimer = kTimerAfterFinish;
    WinPanel->setActive(true);
    Win->play();
    Clock->stop();
    showResult(*WinFinishTime, *WinCoinsCollected, *WinTotalCoins, state.CarTimer.FinalRaceTime,
               state.CoinCollect.CoinsCollected, CoinPoints);
    // Unlike the coins, the count passed here does not grow with repeated entries: each one hands
    // over the value read in start.
    completeLevel(host(), RacesCompleted);
}

}  // namespace tarmac
