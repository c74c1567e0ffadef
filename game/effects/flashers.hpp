#pragma once
/// Flashing lights on the phase clock: police lights that take turns, blue on even phases and red on odd
/// ones, while the garage has them on; and the twelve light pairs of a highway sign that blink alternately.
#include <array>

#include "game/effects/phase_clock.hpp"
#include "game/state/cross_scene_state.hpp"
#include "host/component.hpp"
#include "host/reflect.hpp"
#include "host/scene_parts.hpp"

namespace tarmac {

struct PoliceLightRow {
    /// Lit on even phases (blue) or odd ones (red).
    bool litOnEven;
    /// Its class's `PoliceLightOn` record.
    CrossSceneState::PoliceLight CrossSceneState::*switchedOn;
};

inline constexpr PoliceLightRow kPoliceLightBlueRow{true, &CrossSceneState::PoliceLightBlue};
inline constexpr PoliceLightRow kPoliceLightRedRow{false, &CrossSceneState::PoliceLightRed};

/// Sits on an object with a light and sets its intensity.
template <const PoliceLightRow& Row>
class PoliceLight final : public Behaviour, public PhaseClock {
public:
    static constexpr float kLitIntensity = 50;

    void awake() override { light_ = object().template get<Light>(); }
    void start() override { begin(host()); }
    void update() {
        tick(host());
        const bool on = (crossState(host()).*Row.switchedOn).PoliceLightOn != 0;
        light_->intensity = on && evenPhase() == Row.litOnEven ? kLitIntensity : 0;
    }

    static void describe(ClassBuilder<PoliceLight>& c) {
        describeTime(c);
        describePhase(c);
    }

private:
    Handle<Light> light_;
};

using PoliceLightBlue = PoliceLight<kPoliceLightBlueRow>;
using PoliceLightRed = PoliceLight<kPoliceLightRedRow>;

/// The first light of each pair is active on even phases, the second on odd ones.
class TimerScript final : public Behaviour, public PhaseClock {
public:
    /// `S{n}Light{k}`: pairs S1 .. S10, lights 1 and 2.
    std::array<std::array<Handle<SceneObject>, 2>, 10> S;
    /// `J{n}Light{k}`: pairs J1 and J2.
    std::array<std::array<Handle<SceneObject>, 2>, 2> J;

    void start() override { begin(host()); }
    void update();

    static void describe(ClassBuilder<TimerScript>& c);
};

}  // namespace tarmac
