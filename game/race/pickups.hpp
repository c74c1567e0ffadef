#pragma once
/// Small trigger and contact rules of the driving scenes: coins, damage to points, ride stops and drops.
#include "host/component.hpp"
#include "host/reflect.hpp"
#include "host/scene_parts.hpp"
#include "host/ui.hpp"

namespace tarmac {

/// A coin: anything entering its trigger picks it up, adding 100 to the saved "Coins" at once.
class CoinCollect final : public Behaviour {
public:
    static constexpr int kCoinValue = 100;

    Handle<SoundSource> CoinAudio;
    /// The coin, hidden once picked up.
    Handle<SceneObject> CoinOBJ;
    /// The saved coin total.
    int CoinPoints = 0;
    Handle<TextLabel> TotalCoin;

    void start() override;
    void onTriggerEnter(SceneObject& other) override;

    static void describe(ClassBuilder<CoinCollect>& c);
};

/// On the player's car where points are earned: every collision costs 20 saved "points", with no lower bound.
class OnDamage final : public Behaviour {
public:
    static constexpr int kCollisionCost = 20;

    /// The saved "points" as this behaviour last wrote or read them.
    int CurrentMoney = 0;
    Handle<SoundSource> CarDamage;

    void start() override;
    void onCollision(SceneObject& other) override;

    static void describe(ClassBuilder<OnDamage>& c);
};

/// A ride stop: the ride panel shows while something is in the stop's zone and hides when anything leaves it.
class OnCollider final : public Behaviour {
public:
    Handle<SceneObject> TakeRidepanel;
    int StopNumber = 0;

    void onTriggerEnter(SceneObject& other) override;
    void onTriggerExit(SceneObject& other) override;

    static void describe(ClassBuilder<OnCollider>& c);
};

/// A drop: the lost panel shows once the car falls below the scene's floor.
class FallOffMap final : public Behaviour {
public:
    /// Height below which the car has fallen off, in scene units.
    static constexpr float kFloor = -8.11f;

    Handle<SceneObject> Car1;
    Handle<SceneObject> LostPanel;

    void update();

    static void describe(ClassBuilder<FallOffMap>& c);
};

}  // namespace tarmac
