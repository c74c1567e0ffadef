#pragma once
/// Standings of a career race: the two position trackers, the pair of trigger counters, and the position
/// checkpoint that compares them.
#include <array>

#include "host/component.hpp"
#include "host/reflect.hpp"
#include "host/ui.hpp"

namespace tarmac {

/// Two-car race: the player leads when strictly ahead of the opponent along the track.
class PosTest final : public Behaviour {
public:
    Handle<SceneObject> Car1;
    Handle<SceneObject> Car2;
    Handle<TextLabel> PlayerPos;
    /// The build index, which decides the direction of the track.
    int CurrentScene = 0;

    void start() override;
    void update();

    static void describe(ClassBuilder<PosTest>& c);
};

/// Four-car race: the player is first only when strictly ahead of all three opponents.
class PositionManager final : public Behaviour {
public:
    static constexpr int kOpponents = 3;

    Handle<SceneObject> PlayerCar;
    std::array<Handle<SceneObject>, kOpponents> AIcar;
    Handle<TextLabel> PlayerPos;

    void start() override;
    void update();

    static void describe(ClassBuilder<PositionManager>& c);
};

/// On the player's car: counts its trigger entries since the last position checkpoint, and shows a race
/// clock.
class Car1Race final : public Behaviour {
public:
    /// Game time when the scene started, in seconds.
    float startTime = 0;
    Handle<TextLabel> timerText;

    void start() override;
    void update();
    void onTriggerEnter(SceneObject& other) override;

    static void describe(ClassBuilder<Car1Race>& c);
};

/// On the opponent's car: counts its trigger entries, logging each count.
class Car2Race final : public Behaviour {
public:
    void onTriggerEnter(SceneObject& other) override;

    static void describe(ClassBuilder<Car2Race>& c);
};

/// A position checkpoint: whoever passed more triggers since the last one is shown leading.
class PositionUpdate final : public Behaviour {
public:
    Handle<TextLabel> PlayerPos;
    /// The position last shown, 1 or 2.
    int PlayerPosInt = 0;
    Handle<SceneObject> ThisCheckPoint;

    void onTriggerEnter(SceneObject& other) override;

    static void describe(ClassBuilder<PositionUpdate>& c);
};

}  // namespace tarmac
