#pragma once
/// The highway scenes: the common scene start after repairing a pause carried over from the last scene, the
/// banner wait, pause and resume, and a free camera.
#include <array>

#include "game/scenes/scene_controller.hpp"

namespace tarmac {

class RunnerController final : public WithCarHorn<SceneController<RunnerController, 16>> {
public:
    static constexpr SceneSet kSet = SceneSet::Highway;
    static const StartInsertions<RunnerController> kInsertions;
    static auto& record(CrossSceneState& state) { return state.RunnerController; }

    std::string BannerAdID;
    /// The three on-screen interface groups.
    Handle<SceneObject> AllUIs;
    Handle<SceneObject> AllUIs2;
    Handle<SceneObject> AllUIs3;
    /// The free-roaming camera rig.
    Handle<SceneObject> FreeCam;

    /// Time scale 0 and every sound paused.
    void PauseTime();
    /// Time scale 1 and sounds resumed.
    void UnPauseTime();
    void ToggleFreeCam();
    void ToggleFreeCamOff();
    /// Both leave with time running, whatever the pause.
    void RestartScene();
    void Quit();

    Routine ShowBannerWhenInitialized();

    static void describe(ClassBuilder<RunnerController>& c);

private:
    static const std::array<Step, 1> kBeforeAds;
    static const std::array<Step, 1> kAfterAds;
    /// A pause carried over from the previous scene would freeze this one.
    void repairPausedTime();
    void startBannerWait();
    void showFreeCam(bool on);
};

}  // namespace tarmac
