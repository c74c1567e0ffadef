#pragma once
// A headless engine over a handful of probe behaviours that write what happens to them into the game log.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "host/reflect.hpp"

namespace tarmac::test {

/// Logs "<object>.<event>" for every hook.
class Probe final : public Behaviour {
public:
    void awake() override { note("awake"); }
    void start() override { note("start"); }
    void fixedUpdate() { note("fixed"); }
    void update() { note("update"); }
    void onTriggerEnter(SceneObject& other) override { note("enter " + other.name()); }
    void onTriggerExit(SceneObject& other) override { note("exit " + other.name()); }
    void onCollision(SceneObject& other) override { note("hit " + other.name()); }
    void note(const std::string& what) { host().log(object().name() + "." + what); }
};

/// A second class with Update, registered after Probe.
class Second final : public Behaviour {
public:
    void update() { host().log(object().name() + ".second"); }
};

/// Uses an unbound reference in Update.
class Faulty final : public Behaviour {
public:
    Handle<SceneObject> Target;
    void update() {
        host().log("before");
        Target->setActive(false);
        host().log("after");
    }
};

/// Switches its target on, in Start or in its first Update.
class Activator final : public Behaviour {
public:
    Handle<SceneObject> Target;
    bool OnStart = false;
    void start() override {
        if (OnStart) Target->setActive(true);
    }
    void update() {
        if (!OnStart && !Target->activeSelf()) Target->setActive(true);
    }
};

/// Waits a frame, then one scaled second.
class Waiter final : public Behaviour {
public:
    void start() override { startRoutine(run()); }
    Routine run() {
        host().log("r0");
        co_await NextFrame{};
        host().log("r1");
        co_await WaitSeconds{1.0f};
        host().log("r2");
    }
};

class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;

    /// A headless engine over the probe classes, in the empty scene.
    std::unique_ptr<Engine> makeEngine(std::uint64_t seed);

    /// A top-level (or child) object with the named behaviour classes, attached at once.
    SceneObject& spawn(const std::string& name, std::initializer_list<const char*> classes,
                       SceneObject* parent = nullptr, bool active = true);
    const std::vector<std::string>& log() const { return engine->gameLog(); }
    void frames(int n, double delta = 0.02) {
        for (int i = 0; i < n; ++i)
            engine->frame(delta);
    }
    /// The log lines since the last call.
    std::vector<std::string> fresh();

    ClassRegistry registry;
    std::unique_ptr<ContentLibrary> content;
    std::unique_ptr<class RecordingDiagnostics> diagnostics;
    std::unique_ptr<Engine> engine;
    std::size_t seen = 0;
};

}  // namespace tarmac::test
