/*
 * Counts a drift frame by frame in DriftScore and adds it to the class's shared record in the
 * first frame without drifting. The scorer only reads DriftNow from that record, while it clears
 * Collide itself. One counter keeps its total for the level alone, the other also writes each
 * banked drift to the saved points. DriftLost runs the countdown and then compares the challenge's
 * shared total with its target.
 */
#include "game/race/drift_scoring.hpp"

#include <string>

#include "game/race/race_results.hpp"
#include "game/state/saved_keys.hpp"
#include "game/text/clock_text.hpp"

namespace tarmac {

template <class Self>
void DriftScorer<Self>::start() {
    record().TotalPoints = self().startTotal();
    record().Collide = false;
    DriftPointSound->setActive(false);
}

template <class Self>
void DriftScorer<Self>::scoreFrame() {
    auto& r = record();
    // Written before any banking below, so a drift banked in this frame appears in the label one
    // frame later.
    TotalPointsText->setText(std::to_string(r.TotalPoints));
    if (r.DriftNow) {
        DriftPointSound->setActive(true);
        self().showDisplays(true);
        DriftScore += kPointsPerFrame;
        self().showScore(DriftScore);
        return;
    }
    // The drift, if any, ended this frame.
    self().showDisplays(false);
    // Idle frames pass here too, but with a score of 0 they bank nothing.
    if (DriftScore > kMinimumDrift) {
        r.TotalPoints += DriftScore;
        self().bank(DriftScore);
        // A drift that ended in a crash is taken back, though a saved bank stays saved.
        if (r.Collide) r.TotalPoints -= DriftScore;
    }
    // Clearing the score keeps the next idle frame from banking the same drift again. Clearing
    // Collide means a crash outside a drift is forgotten at the next idle frame and does not cost
    // a later drift its points.
    DriftPointSound->setActive(false);
    DriftScore = 0;
    r.Collide = false;
}

// The template's bodies are in this .cpp, so each counter class has to be instantiated here; a
// further scorer needs its own line.
template class DriftScorer<DriftPointScript>;
template class DriftScorer<DravoDrift>;

void DriftPointScript::describe(ClassBuilder<DriftPointScript>& c) {
    c.field("DriftText", &DriftPointScript::DriftText);
    c.field<int>("DriftScore", &DriftPointScript::DriftScore);
    c.field<Handle<TextLabel>>("TotalPointsText", &DriftPointScript::TotalPointsText);
    c.field<Handle<SceneObject>>("DriftPointSound", &DriftPointScript::DriftPointSound);
}

void DriftPointScript::awake() {
    counter_ = object().get<SceneText>();
}

// Nothing to save: the challenge total lives only in the shared record, where DriftLost reads it.
void DriftPointScript::bank(int) {}

void DriftPointScript::showScore(int score) {
    counter_->setText(std::to_string(score));
}

void DravoDrift::describe(ClassBuilder<DravoDrift>& c) {
    c.family("DriftText{n}", &DravoDrift::DriftText, 1);
    c.field<int>("DriftScore", &DravoDrift::DriftScore);
    c.field<Handle<TextLabel>>("TotalPointsText", &DravoDrift::TotalPointsText);
    c.field<Handle<SceneObject>>("DriftPointSound", &DravoDrift::DriftPointSound);
    c.family("DriftTextMesh{n}", &DravoDrift::DriftTextMesh, 1);
}

int DravoDrift::startTotal() {
    return host().prefs().getInt(keys::points);
}

void DravoDrift::bank(int score) {
    // Onto the value saved now, not onto a copy from the scene start: the damage behaviour and the shop
    // change "points" too, and neither change may be lost.
    PrefsStore& prefs = host().prefs();
    prefs.setInt(keys::points, prefs.getInt(keys::points) + score);
}

void DravoDrift::showDisplays(bool on) {
    for (auto& display : DriftText)
        display->setActive(on);
}

void DravoDrift::showScore(int score) {
    const std::string text = std::to_string(score);
    for (auto& mesh : DriftTextMesh)
        mesh->setText(text);
}

void DriftLost::describe(ClassBuilder<DriftLost>& c) {
    c.field("startTimer", &DriftLost::startTimer);
    c.field("timerText", &DriftLost::timerText);
    c.field("LostPanel", &DriftLost::LostPanel);
    c.field("WinPanel", &DriftLost::WinPanel);
    c.field("WinDriftScore", &DriftLost::WinDriftScore);
    c.field("WinTotalDrift", &DriftLost::WinTotalDrift);
    c.field("WinCoinsCollected", &DriftLost::WinCoinsCollected);
    c.field("WinTotalCoins", &DriftLost::WinTotalCoins);
    c.field("LostTotalDrift", &DriftLost::LostTotalDrift);
    c.field("LostCoinsCollected", &DriftLost::LostCoinsCollected);
    c.field("LostTotalCoins", &DriftLost::LostTotalCoins);
    c.field("CoinPoints", &DriftLost::CoinPoints);
    c.field("RacesCompleted", &DriftLost::RacesCompleted);
}

void DriftLost::start() {
    // Read once, so that the completeLevel calls repeated in every frame of a won level all pass
    // the count from before it.
    RacesCompleted = host().prefs().getInt(keys::RaceComplete);
}

void DriftLost::update() {
    auto& state = crossState(host());
    startTimer -= host().deltaTime();
    CoinPoints = host().prefs().getInt(keys::Coins);
    // Reaching the target early does not end the challenge; the panels wait until the time is used
    // up. The timer then runs on below zero, so each later frame goes to the judgement.
    if (startTimer > 0) {
        timerText->setText(clockText(startTimer).withLeadingZero());
        return;
    }
    // Decided, and judged again every frame: a drift banked after the end can still win.
    const int total = state.DriftPointScript.TotalPoints;
    const int collected = state.CoinCollect.CoinsCollected;
    // Meeting the target exactly wins: with a target of 1000, a total of 1000 is a win and 975 is
    // not.
    if (total >= WinDriftScore) {
        WinPanel->setActive(true);
        completeLevel(host(), RacesCompleted);
        showResult(*WinTotalDrift, *WinCoinsCollected, *WinTotalCoins, std::to_string(total), collected,
                   CoinPoints);
    } else {
        LostPanel->setActive(true);
        showResult(*LostTotalDrift, *LostCoinsCollected, *LostTotalCoins, std::to_string(total), collected,
                   CoinPoints);
    }
}

}  // namespace tarmac
