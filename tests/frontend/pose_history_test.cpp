// Poses drawn between fixed steps: at 60 frames a second over 50 steps a second a car at constant speed
// must advance evenly on screen, not in the 0-or-2-step stutter of the last step's pose.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "built_scene.hpp"
#include "frontend/scene_view.hpp"

namespace tarmac::frontend {
namespace {

/// Physics of one idea: the object named "Car" runs along x at a steady speed, step by step.
class SteadyCar final : public PhysicsBackend {
public:
    explicit SteadyCar(SceneObject& car) : car_(car) {}
    void sceneLoaded(World&) override {}
    void objectInstantiated(SceneObject&) override {}
    void step(World&, float dt) override { car_.setPosition(car_.position() + Vec3{kSpeed * dt, 0, 0}); }
    std::optional<RayHit> raycast(Vec3, Vec3, float, std::uint32_t) override { return std::nullopt; }
    bool tunePreset(HandlingPreset) override { return false; }
    bool resetTuning() override { return false; }
    static constexpr float kSpeed = 20;

private:
    SceneObject& car_;
};

/// Reads each frame as the window does, and keeps where the car and its wheel were drawn.
class Watcher final : public FrameObserver {
public:
    explicit Watcher(bool interpolate) : interpolate_(interpolate) {}
    void fixedStepDone(Engine&) override { poses.fixedStep(); }
    void frameDone(Engine& engine) override {
        if (interpolate_)
            gatherScene(engine.world(), scene, &poses, engine.fixedStepFraction());
        else
            gatherScene(engine.world(), scene);
        carX.push_back(scene.carPose.position.x);
        wheelX.push_back(scene.items.empty() ? NAN : scene.items[0].model.at(0, 3));
    }
    PoseHistory poses;
    FrameScene scene;
    std::vector<float> carX, wheelX;

private:
    bool interpolate_;
};

class PoseHistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        car = &scene.add("Car");
        scene.part<CarRig>(*car);
        scene.shape(scene.add("Wheel", {0.8f, 0.3f, 1.3f}, {}, car), MeshShape::Cylinder, {0.7f, 0.2f, 0.7f},
                    {0.1f, 0.1f, 0.1f, 1});
        physics = std::make_unique<SteadyCar>(*car);
        scene.engine().setPhysics(physics.get());
    }
    void TearDown() override {
        scene.engine().setFrameObserver(nullptr);
        scene.engine().setPhysics(nullptr);
    }
    /// The steps from frame to frame, after the first few frames that fill the history.
    static std::vector<float> steps(const std::vector<float>& xs) {
        std::vector<float> out;
        for (std::size_t i = 4; i < xs.size(); ++i)
            out.push_back(xs[i] - xs[i - 1]);
        return out;
    }
    /// How far the largest and smallest step stray from the mean, as a share of it.
    static float spread(const std::vector<float>& s) {
        float mean = 0;
        for (float v : s)
            mean += v / static_cast<float>(s.size());
        auto [lo, hi] = std::minmax_element(s.begin(), s.end());
        return std::max(mean - *lo, *hi - mean) / mean;
    }
    void run(Watcher& watcher, int frames) {
        scene.engine().setFrameObserver(&watcher);
        for (int i = 0; i < frames; ++i)
            scene.engine().frame(1.0 / 60.0);
    }

    test::BuiltScene scene;
    SceneObject* car = nullptr;
    std::unique_ptr<SteadyCar> physics;
};

TEST_F(PoseHistoryTest, ACarAtConstantSpeedAdvancesByEvenStepsAtSixtyFramesOverFiftySteps) {
    Watcher drawn(true);
    run(drawn, 124);
    std::vector<float> s = steps(drawn.carX);
    ASSERT_EQ(s.size(), 120u);
    EXPECT_LT(spread(s), 0.10f);
    // What the car carries goes with it.
    std::vector<float> w = steps(drawn.wheelX);
    EXPECT_LT(spread(w), 0.10f);
    EXPECT_NEAR(drawn.wheelX.back() - drawn.carX.back(), 0.8f, 1e-3f);
    // Drawn one step behind the simulation at most.
    EXPECT_LE(car->position().x - drawn.carX.back(), SteadyCar::kSpeed * 0.02f + 1e-3f);
}

TEST_F(PoseHistoryTest, TheLastStepsPoseAloneJudders) {
    Watcher raw(false);
    run(raw, 124);
    EXPECT_GT(spread(steps(raw.carX)), 0.5f) << "frames with no step and with two show the fault";
}

TEST_F(PoseHistoryTest, ACarPutSomewhereByTheRulesShowsThereAtOnce) {
    Watcher drawn(true);
    run(drawn, 30);
    car->setPosition({500, 0, 0});
    drawn.frameDone(scene.engine());
    EXPECT_FLOAT_EQ(drawn.carX.back(), 500);
}

TEST(PoseBlend, TakesTheShortWayRoundAndStaysAUnitTurn) {
    Pose a{{0, 0, 0}, Quat::euler({0, 170, 0})};
    // The same turn as -170 degrees, written with the opposite sign.
    Quat far = Quat::euler({0, -170, 0});
    Pose b{{2, 0, 0}, {-far.x, -far.y, -far.z, -far.w}};
    Pose mid = blend(a, b, 0.5f);
    EXPECT_FLOAT_EQ(mid.position.x, 1);
    EXPECT_NEAR(mid.rotation.toEuler().y, 180, 0.01f);
    Quat q = mid.rotation;
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1, 1e-5f);
}

}  // namespace
}  // namespace tarmac::frontend
