#pragma once
/// The clock of the flashing lights: five phases a second of game time from the scene start, so flashing
/// freezes in its phase while the game is paused and every scene begins on an even phase.
#include "host/host.hpp"
#include "host/reflect.hpp"

namespace tarmac {

struct PhaseClock {
    static constexpr float kPhasesPerSecond = 5;

    /// Game time when the scene started, seconds.
    float startTime = 0;
    /// The current phase number.
    int LightTime = 0;
    /// The unrounded phase.
    float LightTime2 = 0;

    void begin(const Host& host) { startTime = host.time(); }
    void tick(const Host& host) {
        LightTime2 = (host.time() - startTime) * kPhasesPerSecond;
        LightTime = static_cast<int>(LightTime2);
    }
    bool evenPhase() const { return LightTime % 2 == 0; }

    template <class T>
    static void describeTime(ClassBuilder<T>& c) {
        c.template field<float>("startTime", &PhaseClock::startTime);
    }
    template <class T>
    static void describePhase(ClassBuilder<T>& c) {
        c.template field<int>("LightTime", &PhaseClock::LightTime);
        c.template field<float>("LightTime2", &PhaseClock::LightTime2);
    }
};

}  // namespace tarmac
