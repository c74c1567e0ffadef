#pragma once
/// The clocks of the career levels: the race clock, the time trial's countdown, and the timed run with its
/// start count and time limit.
#include "host/component.hpp"
#include "host/reflect.hpp"
#include "host/scene_parts.hpp"
#include "host/ui.hpp"

namespace tarmac {

/// Elapsed time of a race against opponents, published for the finish line's panels.
class Car1Time final : public Behaviour {
public:
    /// Game time when the scene started, in seconds.
    float startTime = 0;
    Handle<TextLabel> timerText;

    void start() override;
    void update();

    static void describe(ClassBuilder<Car1Time>& c);
};

/// The time trial's countdown from 90 seconds; checkposts add to it, and running out shows the lost panel.
class CarTimer final : public Behaviour {
public:
    Handle<SceneObject> CheckPosts;
    Handle<SceneObject> FinishLine;
    Handle<SoundSource> Clock;
    Handle<SceneObject> LostPanel;
    /// The countdown while time remains, then the elapsed time.
    Handle<TextLabel> timerText;
    /// Game time when the scene started, in seconds.
    float startTime = 0;
    Handle<TextLabel> LostFinishTime;
    Handle<TextLabel> LostCoinsCollected;
    Handle<TextLabel> LostTotalCoins;
    /// The saved coin total, read when time has run out.
    int CoinPoints = 0;

    void start() override;
    void update();

    static void describe(ClassBuilder<CarTimer>& c);
};

/// A timed run: a four-second start count on real time, then the race clock on game time, lost once the clock
/// passes `StopTimer`.
class TimeControl final : public Behaviour {
public:
    Handle<TextLabel> timerText;
    Handle<TextLabel> StartRaceTime;
    Handle<TextLabel> FinishTime;
    Handle<TextLabel> TotalCoinsCollected;
    Handle<SceneObject> timerTextobj;
    Handle<SceneObject> StartRaceTimeobj;
    /// Real time when the scene started: the start count runs on through a pause.
    float startTime = 0;
    /// Game time when the scene started: the race clock, start count included.
    float startTime2 = 0;
    /// The level's time limit, in seconds.
    int StopTimer = 0;
    Handle<SceneObject> RaceWonPanel;
    Handle<SceneObject> RaceLostPanel;
    Handle<SceneObject> RaceWinCube;
    Handle<SceneObject> PoliceCar;
    Handle<SceneObject> CarUIbtn;
    std::string seconds1;
    std::string minutes1;
    /// The latest elapsed race time, in seconds.
    float t3 = 0;

    void start() override;
    void update();

    static void describe(ClassBuilder<TimeControl>& c);

private:
    void runFrame();
    void showWin();
};

/// The goal of a timed run, on the object that `TimeControl` holds in `RaceWinCube`: reaching it wins the
/// run. The goal is hidden once the limit has passed, so a lost run cannot be won afterwards.
class TimedRunWin final : public Behaviour {
public:
    void onTriggerEnter(SceneObject& other) override;

    static void describe(ClassBuilder<TimedRunWin>&) {}
};

}  // namespace tarmac
