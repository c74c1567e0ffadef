#pragma once
/// The score of a highway run, on the player's car: the distance toward -z and a running clock every frame;
/// the first collision shows the lose panel with the run's distance, time and records and saves them. A fall
/// below y = -3 shows the lose panel alone.
#include <string>

#include "host/component.hpp"
#include "host/reflect.hpp"
#include "host/ui.hpp"

namespace tarmac {

class OnCarDamage final : public Behaviour {
public:
    /// Hit points lost per collision: the whole starting health.
    static constexpr int kStartHealth = 3;
    static constexpr int kDamagePerHit = 3;
    /// The z at which the distance reads 0.
    static constexpr int kStartZ = 33;
    /// Below this height the run is lost.
    static constexpr float kFallY = -3;

    Handle<SceneObject> CarHealthUI1;
    Handle<SceneObject> CarHealthUI2;
    Handle<SceneObject> CarHealthUI3;
    int CarHealth = 0;
    Handle<SceneObject> LosePanel;
    int DistanceCovered = 0;
    Handle<TextLabel> DistanceText;
    /// Game time when the run began, seconds.
    float startTime = 0;
    Handle<TextLabel> timerText;
    std::string FinaltimerText;
    Handle<TextLabel> FinalDistance;
    Handle<TextLabel> FinalTime;
    Handle<TextLabel> BestDistanceText;
    /// The stored best, read once per run.
    int BestDistance = 0;
    Handle<TextLabel> TotalDistanceText;
    int TotalDistance = 0;

    void start() override;
    void update();
    void onCollision(SceneObject& other) override;

    static void describe(ClassBuilder<OnCarDamage>& c);

private:
    void endRun();
};

}  // namespace tarmac
