#include "app/physics_wiring.hpp"

#include <memory>

#include "game/state/cross_scene_state.hpp"
#include "physics/engine_bridge.hpp"

namespace tarmac {

void attachPhysics(Launch& launch) {
    Engine& engine = launch.engine();
    auto bridge = std::make_unique<physics::EngineBridge>(engine);
    // The drift flag that the drift rules score, written for both of them at once.
    bridge->setDriftSink([&engine](bool drifting) {
        CrossSceneState& state = crossState(engine);
        state.DriftPointScript.DriftNow = drifting;
        state.DravoDrift.DriftNow = drifting;
    });
    // The open-world controller names the car on show; the tuning operations act on it and it is driven.
    bridge->setSelectedRig([&engine] { return crossState(engine).DravoController.CarSelected.get(); });
    launch.setPhysics(std::move(bridge));
}

}  // namespace tarmac
