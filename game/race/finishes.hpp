#pragma once
/// The finishes of the career levels: the race finish lines, which decide from the standing at the moment of
/// entry, and the time trial's finish, which pays on every entry.
#include "game/state/cross_scene_state.hpp"
#include "host/component.hpp"
#include "host/reflect.hpp"
#include "host/scene_parts.hpp"
#include "host/ui.hpp"

namespace tarmac {

/// A race finish line. `Tracker` is the position tracker whose standing decides the result: `PosTest` for
/// `RaceFinish`, `PositionManager` for `FinalRaceFinish`. Any object entering ends the race, an opponent too.
template <CrossSceneState::WinFlag CrossSceneState::*Tracker>
class RaceFinishLine final : public Behaviour {
public:
    Handle<SceneObject> WinPanel;
    Handle<SceneObject> LostPanel;
    Handle<TextLabel> WinFinishTime;
    Handle<TextLabel> WinCoinsCollected;
    Handle<TextLabel> WinTotalCoins;
    Handle<TextLabel> LostFinishTime;
    Handle<TextLabel> LostCoinsCollected;
    Handle<TextLabel> LostTotalCoins;
    /// The saved coin total, read on entry.
    int CoinPoints = 0;
    Handle<SoundSource> Win;
    Handle<SoundSource> Lost;
    Handle<SceneObject> FinishLine;
    /// "RaceComplete" as it was when the scene started.
    int RacesCompleted = 0;

    void start() override;
    void onTriggerEnter(SceneObject& other) override;

    static void describe(ClassBuilder<RaceFinishLine>& c);
};

using RaceFinish = RaceFinishLine<&CrossSceneState::PosTest>;
using FinalRaceFinish = RaceFinishLine<&CrossSceneState::PositionManager>;

/// The time trial's finish: every entry pays 650 coins, lifts the countdown out of reach and shows the win.
class TrialWin final : public Behaviour {
public:
    static constexpr int kReward = 650;
    /// The countdown after arrival, in seconds: far beyond any time left to play the result.
    static constexpr float kTimerAfterFinish = 1000;

    Handle<SceneObject> WinPanel;
    Handle<SoundSource> Win;
    Handle<SoundSource> Clock;
    /// "RaceComplete" as it was when the scene started.
    int RacesCompleted = 0;
    Handle<TextLabel> WinFinishTime;
    Handle<TextLabel> WinCoinsCollected;
    Handle<TextLabel> WinTotalCoins;
    /// The coin total after the reward.
    int CoinPoints = 0;

    void start() override;
    void onTriggerEnter(SceneObject& other) override;

    static void describe(ClassBuilder<TrialWin>& c);
};

}  // namespace tarmac
