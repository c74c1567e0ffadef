#pragma once
/// A headless engine with the physics bridge plugged in, over the small scenes in fixtures/, and a probe
/// behaviour that logs the contacts it gets.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/services/diagnostics.hpp"
#include "host/reflect.hpp"
#include "host/vehicle.hpp"
#include "physics/engine_bridge.hpp"

namespace tarmac::physics::test {

/// Logs "<object>.enter <other>", ".exit" and ".hit".
class Probe final : public Behaviour {
public:
    void onTriggerEnter(SceneObject& other) override { note("enter", other); }
    void onTriggerExit(SceneObject& other) override { note("exit", other); }
    void onCollision(SceneObject& other) override { note("hit", other); }

private:
    void note(const char* what, SceneObject& other) {
        host().log(object().name() + "." + what + " " + other.name());
    }
};

/// One launch: engine, bridge, the drift flag as the sink last wrote it.
class PhysicsGame {
public:
    explicit PhysicsGame(const ClassRegistry& registry);
    ~PhysicsGame();

    /// Loads a fixture scene by file stem, such as "flat".
    void load(std::string_view scene, HandlingPreset preset = HandlingPreset::Simulator);
    /// Runs frames of one fixed step each with the input held.
    void drive(const DrivingInput& input, int frames);
    void frames(int n) { drive({}, n); }

    SceneObject& object(std::string_view path);
    CarRig& rig(std::string_view path = "Car");
    /// The game log lines since the last call.
    std::vector<std::string> fresh();

    std::unique_ptr<ContentLibrary> content;
    RecordingDiagnostics diagnostics;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<EngineBridge> bridge;
    /// Drift updates seen by the sink, and the last one.
    int driftWrites = 0;
    bool driftNow = false;
    std::size_t seen = 0;
};

class BridgeTest : public ::testing::Test {
protected:
    BridgeTest();
    ClassRegistry registry;
    std::unique_ptr<PhysicsGame> game;
};

}  // namespace tarmac::physics::test
