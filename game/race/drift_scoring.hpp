#pragma once
/// Drift points: the counter that grows while the car drifts and is banked when the drift ends, in the
/// career's drift challenge and in the open world, and the challenge's countdown and result.
#include <array>

#include "game/state/cross_scene_state.hpp"
#include "host/component.hpp"
#include "host/reflect.hpp"
#include "host/scene_parts.hpp"
#include "host/ui.hpp"

namespace tarmac {

/// The scorer both drift counters share. `Self` gives its class-level record (`kRecord`), the total it starts
/// from (`startTotal()`), what it does with a banked drift (`bank(score)`), and its displays
/// (`showDisplays(on)`, `showScore(score)`).
template <class Self>
class DriftScorer : public Behaviour {
public:
    /// Points a drift earns per rendered frame.
    static constexpr int kPointsPerFrame = 25;
    /// A drift banks only when worth more than this: four frames are dropped, five count.
    static constexpr int kMinimumDrift = 100;

    /// Points of the drift under way.
    int DriftScore = 0;
    Handle<TextLabel> TotalPointsText;
    /// Carries the drift sound; active while drifting.
    Handle<SceneObject> DriftPointSound;

    void start() override;

protected:
    void scoreFrame();
    CrossSceneState::DriftRecord& record() { return crossState(host()).*Self::kRecord; }

private:
    Self& self() { return static_cast<Self&>(*this); }
};

/// The drift challenge's counter: its total starts at 0 in every level and is judged by `DriftLost`.
class DriftPointScript final : public DriftScorer<DriftPointScript> {
public:
    static constexpr auto kRecord = &CrossSceneState::DriftPointScript;

    /// The drift counter display, shown while drifting; the count itself is the scene text on this object.
    Handle<SceneObject> DriftText;

    void awake() override;
    void update() { scoreFrame(); }

    static void describe(ClassBuilder<DriftPointScript>& c);

private:
    friend class DriftScorer<DriftPointScript>;
    int startTotal() { return 0; }
    void bank(int score);
    void showDisplays(bool on) { DriftText->setActive(on); }
    void showScore(int score);

    Handle<SceneText> counter_;
};

/// The open world's counter: its total is the saved "points", and every banked drift is saved at once.
class DravoDrift final : public DriftScorer<DravoDrift> {
public:
    static constexpr auto kRecord = &CrossSceneState::DravoDrift;
    static constexpr int kDisplays = 10;

    std::array<Handle<SceneObject>, kDisplays> DriftText;
    std::array<Handle<SceneText>, kDisplays> DriftTextMesh;

    void update() { scoreFrame(); }

    static void describe(ClassBuilder<DravoDrift>& c);

private:
    friend class DriftScorer<DravoDrift>;
    int startTotal();
    void bank(int score);
    void showDisplays(bool on);
    void showScore(int score);
};

/// The drift challenge: a countdown, then a win when the level's drift total reached its target.
class DriftLost final : public Behaviour {
public:
    /// Seconds left in the challenge.
    float startTimer = 0;
    Handle<TextLabel> timerText;
    Handle<SceneObject> LostPanel;
    Handle<SceneObject> WinPanel;
    /// Points needed to win.
    int WinDriftScore = 0;
    Handle<TextLabel> WinTotalDrift;
    Handle<TextLabel> WinCoinsCollected;
    Handle<TextLabel> WinTotalCoins;
    Handle<TextLabel> LostTotalDrift;
    Handle<TextLabel> LostCoinsCollected;
    Handle<TextLabel> LostTotalCoins;
    /// The saved coin total, read every frame.
    int CoinPoints = 0;
    /// "RaceComplete" as it was when the scene started.
    int RacesCompleted = 0;

    void start() override;
    void update();

    static void describe(ClassBuilder<DriftLost>& c);
};

}  // namespace tarmac
