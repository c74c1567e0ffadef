/*
 * Plugs the highway scenes into the shared start sequence: a stopped clock is repaired before the
 * ad service is initialised, and the banner routine starts right after it. The time scale and the
 * audio pause live in the host and change as a pair, so restart and quit go through the same
 * resume as the pause button's counterpart. One helper keeps the free camera and the interface
 * groups opposite.
 */
#include "game/scenes/runner_controller.hpp"

#include "game/scenes/banner_wait.hpp"

namespace tarmac {

namespace {
using R = RunnerController;

constexpr std::array<Handle<SceneObject> R::*, 3> kInterfaceGroups{&R::AllUIs, &R::AllUIs2, &R::AllUIs3};
}  // namespace

const std::array<R::Step, 1> RunnerController::kBeforeAds{&R::repairPausedTime};
const std::array<R::Step, 1> RunnerController::kAfterAds{&R::startBannerWait};
const StartInsertions<RunnerController> RunnerController::kInsertions{kBeforeAds, kAfterAds, {}};

void RunnerController::describe(ClassBuilder<RunnerController>& c) {
    describeAds(c);
    c.field("BannerAdID", &R::BannerAdID);
    describeGraphics(c);
    c.field("AllUIs", &R::AllUIs);
    c.field("AllUIs2", &R::AllUIs2);
    c.field("AllUIs3", &R::AllUIs3);
    c.field("FreeCam", &R::FreeCam);
    describeCars(c);
    c.field<Handle<SoundSource>>("CarHorn", &R::CarHorn);
    describeCommonButtons(c);
    c.operation("CarHornPlay", &R::CarHornPlay);
    c.operation("PauseTime", &R::PauseTime);
    c.operation("UnPauseTime", &R::UnPauseTime);
    c.operation("ToggleFreeCam", &R::ToggleFreeCam);
    c.operation("ToggleFreeCamOff", &R::ToggleFreeCamOff);
}

void RunnerController::PauseTime() {
    host().setTimeScale(0);
    host().setAudioPaused(true);
}

void RunnerController::UnPauseTime() {
    host().setTimeScale(1);
    host().setAudioPaused(false);
}

void RunnerController::repairPausedTime() {
    // A scale of exactly 0 is taken as a pause; at any other scale both the clock and the audio
    // are left as found.
    if (host().timeScale() == 0) UnPauseTime();
}

void RunnerController::RestartScene() {
    // Has to precede the base step, which requests the load, or the clock would still be stopped
    // at that point.
    UnPauseTime();
    SceneController::RestartScene();
}

void RunnerController::Quit() {
    UnPauseTime();
    SceneController::Quit();
}

Routine RunnerController::ShowBannerWhenInitialized() {
    return showBannerWhenInitialized(*this);
}

void RunnerController::startBannerWait() {
    startRoutine(ShowBannerWhenInitialized());
}

void RunnerController::ToggleFreeCam() {
    showFreeCam(true);
}

void RunnerController::ToggleFreeCamOff() {
    showFreeCam(false);
}

void RunnerController::showFreeCam(bool on) {
    for (auto group : kInterfaceGroups)
        (this->*group)->setActive(!on);
    FreeCam->setActive(on);
}

}  // namespace tarmac
