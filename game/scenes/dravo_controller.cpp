/*
 * Adds a banner, a tunable rig and a recurring advertisement countdown to the common scene start.
 * The banner wait runs as a routine beside the per-frame update, while the countdown restarts
 * itself through resetCountdown, the same step that arms it at the start.
 */
#include "game/scenes/dravo_controller.hpp"

#include <cmath>

namespace tarmac {

using D = DravoController;

const std::array<D::Step, 1> DravoController::kAfterAds{&D::startBannerWait};
// resetCountdown has to run during the start: timerCounter is 0 until then, which update would
// treat as a break that is due.
const std::array<D::Step, 2> DravoController::kAfterCar{&D::selectRig, &D::resetCountdown};
const StartInsertions<DravoController> DravoController::kInsertions{{}, kAfterAds, kAfterCar};

void DravoController::describe(ClassBuilder<DravoController>& c) {
    describeAds(c);
    c.field("BannerAdID", &D::BannerAdID);
    describeGraphics(c);
    describeCars(c);
    c.field("AdBreakText", &D::AdBreakText);
    c.field("counterText", &D::counterText);
    c.field("timerCounter", &D::timerCounter);
    c.family("Car{n}Engine", &D::CarEngine, 1);
    describeCommonButtons(c);
}

Routine DravoController::ShowBannerWhenInitialized() {
    return showBannerWhenInitialized(*this);
}

void DravoController::startBannerWait() {
    startRoutine(ShowBannerWhenInitialized());
}

void DravoController::selectRig() {
    // Slots 11 to 15 leave the record as it was: empty, or a rig of a scene that is gone.
    auto slot = chosenSlot();
    // Slots count from 1 and the array from 0, so slot 10 picks element 9 and slot 11 fails the
    // test.
    if (slot && *slot <= static_cast<int>(CarEngine.size()))
        classRecord().CarSelected = CarEngine[static_cast<std::size_t>(*slot - 1)];
}

void DravoController::resetCountdown() {
    timerCounter = kAdBreakSeconds;
    AdBreakText->setActive(false);
}

void DravoController::update() {
    if (timerCounter > 0) timerCounter -= host().deltaTime();
    if (timerCounter < 5) AdBreakText->setActive(true);
    // At 4.9 the notice is showing; at 0.98 the interstitial is offered, and the reset hides the
    // notice and restores 55 before the label is written.
    if (timerCounter < 1) {
        offerInterstitial(host(), VideoAdID);
        resetCountdown();
    }
    // Whole seconds, halves away from zero: "55" first, and never "0".
    counterText->setText(std::to_string(static_cast<long>(std::lround(timerCounter))));
}

}  // namespace tarmac
