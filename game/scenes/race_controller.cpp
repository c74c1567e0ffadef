/*
 * Records the running level during the scene start and passes the next-level button on to the
 * shared level-advance function.
 */
#include "game/scenes/race_controller.hpp"

namespace tarmac {

using R = RaceController;

const std::array<R::Step, 1> RaceController::kAfterAds{&R::recordScene};
const StartInsertions<RaceController> RaceController::kInsertions{{}, kAfterAds, {}};

void RaceController::describe(ClassBuilder<RaceController>& c) {
    describeAds(c);
    c.field("CurrentScene", &R::CurrentScene);
    c.field("NextScene", &R::NextScene);
    describeGraphics(c);
    describeCars(c);
    c.field<Handle<SoundSource>>("CarHorn", &R::CarHorn);
    describeCommonButtons(c);
    c.operation("CarHornPlay", &R::CarHornPlay);
    c.operation("NextLevel", &R::NextLevel);
}

void RaceController::recordScene() {
    CurrentScene = host().buildIndex();
}

void RaceController::NextLevel() {
    // This calls the free function nextLevel, which differs from this method only in its first
    // letter; the index it returns is kept in NextScene.
    NextScene = nextLevel(host(), VideoAdID);
}

}  // namespace tarmac
