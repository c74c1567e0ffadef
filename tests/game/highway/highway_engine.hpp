#pragma once
// A headless launch on the highway fixtures: one scene file at highway index 1, frames stepped by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/services/diagnostics.hpp"
#include "game/registry/game_registry.hpp"
#include "game/state/cross_scene_state.hpp"
#include "tests/support/headless_services.hpp"

namespace tarmac::test {

class HighwayEngine {
public:
    /// `scene` is a file under the content root; the launch starts with no scene until `load`.
    HighwayEngine(std::filesystem::path contentRoot, std::string scene, std::uint64_t seed = 1)
        : content_(std::move(contentRoot), gameRegistry()) {
        SceneLists lists;
        lists.place(SceneSet::Highway, 1, std::move(scene));
        EngineServices services = ::tarmac::test::headlessServices(diagnostics_);
        engine_ = std::make_unique<Engine>(content_, std::move(lists), Settings{}, makeLaunchState(),
                                           std::move(services), diagnostics_, seed);
    }

    Engine& engine() { return *engine_; }
    World& world() { return engine_->world(); }
    CrossSceneState& state() { return static_cast<CrossSceneState&>(engine_->launchState()); }

    /// Loads the scene now: Awake runs at once, Start at the next frame.
    void load() {
        engine_->loadScene(SceneSet::Highway, 1);
        engine_->applyPendingLoad();
        ASSERT_EQ(engine_->scene().index, 1) << "the fixture scene did not load";
    }
    void frame(double delta = kDelta) { engine_->frame(delta); }
    /// Runs `count` frames of `delta` seconds each.
    void frames(int count, double delta = kDelta) {
        for (int i = 0; i < count; ++i)
            engine_->frame(delta);
    }

    SceneObject& object(std::string_view path) {
        SceneObject* o = world().find(path);
        if (!o) throw std::runtime_error("no object " + std::string(path));
        return *o;
    }
    /// Live top-level objects that carry a behaviour of type T, in creation order.
    template <class T>
    std::vector<SceneObject*> roots() {
        std::vector<SceneObject*> out;
        for (auto& r : world().roots())
            if (r->alive() && r->live() && r->get<T>()) out.push_back(r.get());
        return out;
    }
    /// Calls an operation of the first behaviour on an object, through its class table.
    void call(std::string_view path, std::string_view operation) {
        for (auto& c : object(path).components()) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (!b) continue;
            const OperationInfo* op = b->classInfo().operation(operation);
            if (!op) throw std::runtime_error("no operation " + std::string(operation));
            world().call(*b, *op);
            return;
        }
        throw std::runtime_error("no behaviour on " + std::string(path));
    }
    std::size_t count(std::string_view cls) {
        const ClassInfo* info = gameRegistry().find(cls);
        return info ? world().countLive(*info) : 0;
    }
    const std::vector<std::string>& hostErrors() const { return engine_->hostErrors(); }

    static constexpr double kDelta = 0.02;

private:
    RecordingDiagnostics diagnostics_;
    ContentLibrary content_;
    std::unique_ptr<Engine> engine_;
};

inline const std::filesystem::path kFixtures = TARMAC_HIGHWAY_FIXTURES;

/// The child of `parent` (among the first `slots`) that stands where `o` stands, or -1.
inline int slotOf(const SceneObject& o, const SceneObject& parent, std::size_t slots) {
    for (std::size_t i = 0; i < slots && i < parent.childCount(); ++i) {
        Vec3 d = parent.child(i).position() - o.position();
        if (length(d) < 1e-4f) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace tarmac::test
