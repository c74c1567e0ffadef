// The third-person camera's obstacle ray, through a physics stand-in that answers ray casts as told.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/services/diagnostics.hpp"
#include "game/registry/game_registry.hpp"
#include "tests/support/headless_services.hpp"

namespace tarmac {
namespace {

// Holds the arguments of one raycast call, in the order the braces in push_back fill them, so a
// test can inspect them after the step that cast the ray.
struct Ray {
    Vec3 origin, direction;
    float length;
    std::uint32_t mask;
};

/// Answers every ray with `hit`, and keeps the rays it was asked.
class ScriptedRays final : public PhysicsBackend {
public:
    void sceneLoaded(World&) override {}
    void objectInstantiated(SceneObject&) override {}
    void step(World&, float) override {}
    // Returns `hit` whatever the ray is: neither length nor mask filters the answer, so the tests
    // have to check both from the record.
    std::optional<RayHit> raycast(Vec3 origin, Vec3 direction, float length, std::uint32_t mask) override {
        rays.push_back({origin, direction, length, mask});
        return hit;
    }
    bool tunePreset(HandlingPreset) override { return false; }
    bool resetTuning() override { return false; }

    // Empty from the start, which reads as a clear way. A test sets it before a step and resets it
    // to clear the way again.
    std::optional<RayHit> hit;
    std::vector<Ray> rays;
};

void expectNear(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4);
    EXPECT_NEAR(got.y, want.y, 1e-4);
    EXPECT_NEAR(got.z, want.z, 1e-4);
}

class ThirdPersonCameraTest : public ::testing::Test {
protected:
    ThirdPersonCameraTest() : content_(TARMAC_SCENES_FIXTURES, gameRegistry()) {
        SceneLists lists;
        lists.place(SceneSet::CityCareer, 0, "walkers.json");
        lists.place(SceneSet::CityCareer, 1, "first_person.json");
        EngineServices services = ::tarmac::test::headlessServices(diagnostics_);
        engine_ = std::make_unique<Engine>(content_, std::move(lists), Settings{}, makeLaunchState(),
                                           std::move(services), diagnostics_, 1);
        engine_->setPhysics(&rays_);
    }

    void load(SceneIndex index) {
        engine_->loadScene(SceneSet::CityCareer, index);
        // Carries out the requested load at once instead of waiting for a frame, so no step has
        // run when a test goes on to call step().
        engine_->applyPendingLoad();
    }
    /// One frame of exactly one fixed step.
    void step() { engine_->frame(Engine::kFixedStep); }
    SceneObject& object(const char* path) { return *engine_->world().find(path); }

    RecordingDiagnostics diagnostics_;
    ContentLibrary content_;
    ScriptedRays rays_;
    std::unique_ptr<Engine> engine_;
};

TEST_F(ThirdPersonCameraTest, RayRunsFromThePoleTowardsTheCameraForItsRestingDistance) {
    load(0);
    step();
    // One ray for the load and the first step together. It must be an ASSERT, since the next line
    // indexes the list.
    ASSERT_EQ(rays_.rays.size(), 1u);
    const Ray& ray = rays_.rays[0];
    // The player faces +x, so the camera rests 4 units behind the pole along -x.
    expectNear(ray.origin, {10, 1.6f, 5});
    expectNear(ray.direction, {-1, 0, 0});
    EXPECT_FLOAT_EQ(ray.length, 4);
    EXPECT_EQ(ray.mask, 5u);
    // With no hit the camera stays at rest. Local -z comes out as world -x because the pole's
    // forward, +z, points along +x.
    expectNear(object("Player/Pole/Camera").localPosition(), {0, 0, -4});
    EXPECT_TRUE(engine_->hostErrors().empty());
}

TEST_F(ThirdPersonCameraTest, CameraSitsOnTheWallAndReturnsAtOnceWhenTheWayIsClear) {
    load(0);
    step();
    // The wall lies 1.5 units from the pole at x 10, well inside the 4-unit ray.
    rays_.hit = RayHit{{8.5f, 1.6f, 5}, {1, 0, 0}, nullptr};
    step();
    expectNear(object("Player/Pole/Camera").position(), {8.5f, 1.6f, 5});
    // The ray keeps its length and direction while the camera sits on the wall.
    step();
    // A length taken from where the camera now sits would be 1.5 here, and the camera could then
    // never find its way back to 4.
    EXPECT_FLOAT_EQ(rays_.rays.back().length, 4);
    expectNear(rays_.rays.back().direction, {-1, 0, 0});
    expectNear(object("Player/Pole/Camera").position(), {8.5f, 1.6f, 5});

    rays_.hit.reset();
    // A single step is enough, so the return is a jump and not an easing over several frames.
    step();
    expectNear(object("Player/Pole/Camera").localPosition(), {0, 0, -4});
}

TEST_F(ThirdPersonCameraTest, FirstPersonCastsNoRay) {
    load(1);
    for (int i = 0; i < 5; ++i)
        step();
    EXPECT_TRUE(rays_.rays.empty());
    EXPECT_TRUE(engine_->hostErrors().empty());
}

}  // namespace
}  // namespace tarmac
