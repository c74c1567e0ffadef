#pragma once
/// The class-level fields: values that one scene hands to the next, one per owner class for the whole launch.
///
/// Every field starts at 0, empty text or an empty reference, and only the writes of the rules change it; a
/// scene load leaves it alone. Behaviours reach the record with `crossState(host())`.
#include <string>
#include <variant>
#include <vector>

#include "host/handle.hpp"
#include "host/host.hpp"
#include "host/launch_state.hpp"
#include "host/vehicle.hpp"

namespace tarmac {

class Behaviour;

struct CrossSceneState final : LaunchState {
    // Car choice and graphics level, one record per set of driving scenes.
    struct {
        int CarSelect = 0;
        int ShadowSelect = 0;
        /// The rig of the car shown, for the vehicle package's tuning operations.
        Handle<CarRig> CarSelected;
    } DravoController;
    struct {
        int CarSelect = 0;
        /// 0 medium graphics, 1 low; the garage's graphics mark follows this one.
        int ShadowSelect = 0;
    } RunnerController;
    struct {
        int CarSelect = 0;
        int ShadowSelect = 0;
    } CityController;
    struct {
        /// Only ever 0 or 1: race levels always show car 1.
        int CarSelect = 0;
        int ShadowSelect = 0;
    } RaceController;

    // The garage's own memory of the player's last car choice, 0 before the first one: the garage shows that
    // one car, whatever the per-set records above say.
    struct {
        int LastCarChoice = 0;
    } MenuController;

    // Map and spawn choices of the city-and-career set.
    struct PositionRecord {
        int PositionControl = 0;
    };
    PositionRecord Map2PositionControl, MapPositionControl;
    struct {
        int IsCity1 = 0;
        int IsCity3 = 0;
    } MapController;

    // Map and spawn choices of the open world; at most one is non-zero when a drive starts.
    PositionRecord BeachCity, JapanCity1, JapanCity2, QVRcity, StuntCity, TestGround;

    // The car's look, chosen in the garage.
    struct {
        int BDcolor = 0;
    } BodyColor;
    struct ColourIndex {
        int x = 0;
    };
    ColourIndex WindowColor, TyreColor, TyreRimColor, RoughBlackColor, SteelGrillColor,
        FrontLightInside1Color, FrontLightInside2Color, FrontLightTrans1Color, BackLightInside1Color,
        BackLightInside2Color, BackLightTrans1Color, BackLightTrans2Color;
    struct HeadLightSet {
        int HeadLight = 0;
    };
    HeadLightSet LightController, RaceLightController, Car3LightController;
    struct WheelSet {
        int WheelSelect = 0;
    };
    WheelSet WheelControl, RaceWheelControl, Car3WheelController;
    struct {
        std::string NumberPlateText;
    } NumberPlateTextMenu;
    struct {
        std::string NameText;
    } TextOnBackMenu;
    struct PoliceLight {
        int PoliceLightOn = 0;
    };
    PoliceLight PoliceLightRed, PoliceLightBlue;

    // Race results and clocks, handed from the race's behaviours to its finish and panels.
    struct {
        int CoinsCollected = 0;
    } CoinCollect;
    struct {
        std::string FinalRaceTime;
    } Car1Time;
    struct {
        /// Seconds left on the countdown.
        float startTimer = 0;
        std::string FinalRaceTime;
    } CarTimer;
    struct WinFlag {
        int Player1Win = 0;
    };
    WinFlag PosTest, PositionManager;
    struct DriftRecord {
        /// Written by the vehicle package: the rear-right wheel slides sideways faster than 0.25.
        bool DriftNow = false;
        int TotalPoints = 0;
        bool Collide = false;
    };
    DriftRecord DriftPointScript, DravoDrift;
    struct {
        int Car1Point = 0;
    } Car1Race;
    struct {
        int Car2Point = 0;
    } Car2Race;
    struct {
        int RaceWon = 0;
    } TimeControl;

    // Highway run.
    struct TrafficTimer {
        int NextTrafficTime = 0;
    };
    TrafficTimer TrafficControl, TrafficControlMedium, TrafficControlHard;
    struct {
        int ThisCarPos = 0;
    } OnCarDamage;
    struct {
        int StopNumber4script = 0;
    } OnCollider;

    // The on-foot player that claimed the scene.
    struct {
        Handle<Behaviour> instance;
    } PlayerController;

    /// A field by its "Owner.Field" name, for scenarios and dumps.
    using FieldRef = std::variant<int*, float*, bool*, std::string*, Handle<CarRig>*, Handle<Behaviour>*>;
    struct NamedField {
        const char* name;
        FieldRef ref;
    };
    std::vector<NamedField> table();

    std::vector<std::string> fieldNames() const override;
    std::optional<std::string> read(std::string_view name) const override;
    bool write(std::string_view name, std::string_view value) override;
};

inline CrossSceneState& crossState(Host& host) {
    return static_cast<CrossSceneState&>(host.launchState());
}

}  // namespace tarmac
