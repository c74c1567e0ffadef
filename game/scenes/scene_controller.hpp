#pragma once
/// What the four scene controllers share: the scene-start sequence, the graphics switch, restart and quit.
///
/// Each controller is `SceneController<Self, N>` with N car slots, and says how it differs in a table of
/// insertions into the common start:
///
///     const std::array<CityController::Step, 2> CityController::kAfterAds{
///         &CityController::raiseUnlockLevels, &CityController::showDrivingPanels};
///     const StartInsertions<CityController> CityController::kInsertions{{}, kAfterAds, {}};
///
/// `Self` also gives `kSet` (the set it loads from and whose ad profile it takes) and `record(state)` (its
/// class-level `CarSelect` and `ShadowSelect`).
#include <array>
#include <optional>
#include <span>
#include <string>

#include "game/state/ad_profiles.hpp"
#include "game/state/cross_scene_state.hpp"
#include "game/state/routing.hpp"
#include "host/component.hpp"
#include "host/reflect.hpp"
#include "host/scene_parts.hpp"

namespace tarmac {

/// The steps a controller class adds to the common scene start, each run in order at its place.
template <class Self>
struct StartInsertions {
    using Step = void (Self::*)();
    /// Before the ad service is initialised.
    std::span<const Step> beforeAds;
    /// Right after it.
    std::span<const Step> afterAds;
    /// After the chosen car is shown.
    std::span<const Step> afterCar;
};

template <class Self, int N>
class SceneController : public Behaviour {
public:
    static constexpr int kCars = N;
    using Step = typename StartInsertions<Self>::Step;

    /// Set when created, from the set's ad profile.
    std::string AdsGameID;
    bool testMode = false;
    /// The interstitial offered before every load.
    std::string VideoAdID;
    /// The two dressings of the scene; at most one is shown.
    Handle<SceneObject> MediumGraphic;
    Handle<SceneObject> LowGraphic;
    /// The car slots `Car1` .. `CarN`; the class's `CarSelect` picks the one shown.
    std::array<Handle<SceneObject>, N> Car;

    void awake() override { takeAdProfile(self(), Self::kSet); }

    void start() override {
        const StartInsertions<Self>& steps = Self::kInsertions;
        run(steps.beforeAds);
        host().ads().initialize(AdsGameID, testMode);
        run(steps.afterAds);
        for (auto& car : Car)
            car->setActive(false);
        showGraphics(classRecord().ShadowSelect);
        if (auto slot = chosenSlot()) Car[static_cast<std::size_t>(*slot - 1)]->setActive(true);
        run(steps.afterCar);
    }

    /// Medium graphics, for this and later scenes of the class.
    void ShadowTURNON() {
        classRecord().ShadowSelect = 0;
        MediumGraphic->setActive(true);
        LowGraphic->setActive(false);
    }
    /// Low graphics.
    void ShadowTURNOFF() {
        classRecord().ShadowSelect = 1;
        MediumGraphic->setActive(false);
        LowGraphic->setActive(true);
    }
    void RestartScene() { restartScene(host(), Self::kSet, VideoAdID); }
    void Quit() { quitToGarage(host(), Self::kSet, VideoAdID); }

protected:
    /// The slot the class's `CarSelect` names: slot 1 for 0 and 1, slot k for 2..N, and none above N or below
    /// 0.
    std::optional<int> chosenSlot() {
        const int k = classRecord().CarSelect;
        if (k == 0 || k == 1) return 1;
        if (k >= 2 && k <= N) return k;
        return std::nullopt;
    }

    auto& classRecord() { return Self::record(crossState(host())); }

    /// The fields every controller lists first: `AdsGameID`, `testMode`, `VideoAdID`.
    static void describeAds(ClassBuilder<Self>& c) {
        c.template field<std::string>("AdsGameID", &Self::AdsGameID);
        c.template field<bool>("testMode", &Self::testMode);
        c.template field<std::string>("VideoAdID", &Self::VideoAdID);
    }
    static void describeGraphics(ClassBuilder<Self>& c) {
        c.template field<Handle<SceneObject>>("MediumGraphic", &Self::MediumGraphic);
        c.template field<Handle<SceneObject>>("LowGraphic", &Self::LowGraphic);
    }
    static void describeCars(ClassBuilder<Self>& c) {
        c.template family<Handle<SceneObject>, N>("Car{n}", &Self::Car, 1);
    }
    /// The shadow, restart and quit buttons every class serves.
    static void describeCommonButtons(ClassBuilder<Self>& c) {
        c.operation("ShadowTURNON", &Self::ShadowTURNON);
        c.operation("ShadowTURNOFF", &Self::ShadowTURNOFF);
        c.operation("RestartScene", &Self::RestartScene);
        c.operation("Quit", &Self::Quit);
    }

private:
    Self& self() { return static_cast<Self&>(*this); }

    void run(std::span<const Step> steps) {
        for (auto step : steps)
            (self().*step)();
    }

    /// Both hidden, then the one that `ShadowSelect` names; any other value leaves both hidden.
    void showGraphics(int shadow) {
        MediumGraphic->setActive(false);
        LowGraphic->setActive(false);
        if (shadow == 0) MediumGraphic->setActive(true);
        if (shadow == 1) LowGraphic->setActive(true);
    }
};

/// The horn of the classes that have one, layered over their controller base.
template <class Base>
class WithCarHorn : public Base {
public:
    Handle<SoundSource> CarHorn;
    void CarHornPlay() { CarHorn->play(); }
};

}  // namespace tarmac
