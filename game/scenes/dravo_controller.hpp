#pragma once
/// The scenes of the open-world set: the common scene start, the banner wait, the rig the vehicle package
/// tunes, and a countdown that offers an interstitial about every 54 seconds of play.
#include <array>

#include "game/scenes/banner_wait.hpp"
#include "game/scenes/scene_controller.hpp"
#include "host/ui.hpp"
#include "host/vehicle.hpp"

namespace tarmac {

class DravoController final : public SceneController<DravoController, 15> {
public:
    static constexpr SceneSet kSet = SceneSet::OpenWorld;
    static const StartInsertions<DravoController> kInsertions;
    static auto& record(CrossSceneState& state) { return state.DravoController; }
    /// Seconds of play between two interstitials.
    static constexpr float kAdBreakSeconds = 55;

    std::string BannerAdID;
    /// The notice that an advertisement break is coming.
    Handle<SceneObject> AdBreakText;
    Handle<TextLabel> counterText;
    /// Scaled seconds left before the next interstitial.
    float timerCounter = 0;
    /// The rigs of car slots 1 to 10; slots 11 to 15 have none that the package tunes.
    std::array<Handle<CarRig>, 10> CarEngine;

    /// The countdown, every frame.
    void update();
    /// Polls every half second of scaled time until the ad service is initialised, then shows the banner.
    Routine ShowBannerWhenInitialized();

    static void describe(ClassBuilder<DravoController>& c);

private:
    static const std::array<Step, 1> kAfterAds;
    static const std::array<Step, 2> kAfterCar;
    void startBannerWait();
    void selectRig();
    void resetCountdown();
};

}  // namespace tarmac
