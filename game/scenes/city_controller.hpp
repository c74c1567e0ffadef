#pragma once
/// The free-roam city scenes of the city-and-career set: the common scene start, the raise of the saved
/// spawn-point unlock levels, the driving panels, and getting out of and into the car.
#include <array>

#include "game/scenes/scene_controller.hpp"
#include "host/vehicle.hpp"

namespace tarmac {

class CityController final : public WithCarHorn<SceneController<CityController, 37>> {
public:
    static constexpr SceneSet kSet = SceneSet::CityCareer;
    static const StartInsertions<CityController> kInsertions;
    static auto& record(CrossSceneState& state) { return state.CityController; }

    Handle<SoundSource> CarDoorOpen;
    Handle<SoundSource> CarDoorClose;
    /// Per car slot n: its driving camera, its on-foot character and its vehicle controller.
    std::array<Handle<SceneObject>, kCars> CCam;
    std::array<Handle<SceneObject>, kCars> CPerson;
    std::array<Handle<CarRig>, kCars> CarEngine;
    /// The on-foot interface, shown in walking mode.
    Handle<SceneObject> PersonUI;
    /// The driving interface panels.
    Handle<SceneObject> CarUI1;
    Handle<SceneObject> CarUI2;
    Handle<SceneObject> CarUI3;
    Handle<SceneObject> CarOptionUI;
    /// Working copies of "City1locked" .. "City5locked" while the scene starts.
    std::array<int, 5> CityUnlocked{};

    /// Walking mode: every slot's camera hidden and rig released, every slot's character shown.
    void ExitCar();
    /// Driving mode again, wherever the character stands.
    void EnterCar();

    static void describe(ClassBuilder<CityController>& c);

private:
    static const std::array<Step, 2> kAfterAds;
    void raiseUnlockLevels();
    void showDrivingPanels();
    /// Both modes set every object outright, so calling one twice changes nothing but the door sound.
    void setDriving(bool driving);
};

}  // namespace tarmac
