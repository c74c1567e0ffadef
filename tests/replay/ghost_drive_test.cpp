// A ghost sampled from a real drive: its poses are the car's at every fixed step, and the same drive again
// runs exactly under it, with the rules none the wiser.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "app/physics_wiring.hpp"
#include "engine/replay/launch_header.hpp"
#include "engine/replay/launch_recorder.hpp"
#include "engine/services/diagnostics.hpp"
#include "frontend/ghost_car.hpp"
#include "frontend/scene_view.hpp"
#include "game/registry/game_registry.hpp"

namespace tarmac::replay {
namespace {

struct DrivingScene {
    const char* name;
    SceneSet set;
    SceneIndex index;
};

void PrintTo(const DrivingScene& scene, std::ostream* out) {
    *out << scene.name;
}

const GameDefinition& game() {
    static const GameDefinition definition{&gameRegistry(), [] { return makeLaunchState(); }};
    return definition;
}

/// Follows the driven car at every fixed step as the window does, into a ghost and a plain list of poses.
class GhostWatch final : public FrameObserver {
public:
    explicit GhostWatch(std::filesystem::path folder) : ghost(std::move(folder)) {}
    void frameDone(Engine&) override {}
    void fixedStepDone(Engine& engine) override {
        frontend::gatherScene(engine.world(), scene);
        const SceneObject* car = scene.driving() ? &scene.car->object() : nullptr;
        if (car) poses.push_back({car->position(), car->rotation()});
        sceneName = engine.scene().name;
        ghost.fixedStep(engine.scene().set, sceneName, car, problem);
        const std::size_t drawn = scene.items.size();
        ghost.draw(scene, 1);
        // The ghost's copies follow the car's own items; the same drive must lay them on top of each other.
        if (!ghost.ghost() || ghost.step() > ghost.ghost()->poses.size()) return;
        const auto [begin, end] = scene.carItems;
        ASSERT_EQ(scene.items.size(), drawn + (end - begin)) << "step " << ghost.step();
        for (std::size_t i = begin; i < end; ++i) {
            const frontend::DrawItem& copy = scene.items[drawn + (i - begin)];
            for (std::size_t k = 0; k < 16; ++k)
                ASSERT_NEAR(copy.model.m[k], scene.items[i].model.m[k], 1e-3f)
                    << "step " << ghost.step() << ", item " << i;
            // Lying on the car, the ghost is faded out: drawn, the two would fight for the same pixels.
            ASSERT_TRUE(copy.ghost);
            ASSERT_EQ(copy.color.a, 0.0f) << "step " << ghost.step() << ", item " << i;
        }
        ++overlaid;
    }
    frontend::GhostCar ghost;
    frontend::FrameScene scene;
    std::vector<TrackPose> poses;
    std::string sceneName;
    std::string problem;
    int overlaid = 0;
};

std::uint64_t driveWatched(const DrivingScene& where, GhostWatch& watch) {
    RecordingDiagnostics diagnostics;
    LaunchStart start{"test", 7, {}, where.set, where.index, {1280, 720}, {{"Coins", 900}}};
    LoadReport report;
    auto launch = Launch::create(game(), playbackOptions(start, TARMAC_CONTENT_DIR), diagnostics, report);
    EXPECT_TRUE(launch);
    if (!launch) return 0;
    attachPhysics(*launch);
    Engine& engine = launch->engine();
    engine.setFrameObserver(&watch);
    begin(engine, start);
    for (int i = 0; i < 300; ++i) {
        DrivingInput input;
        input.throttle = i < 220 ? 1.0f : 0.0f;
        input.brake = i >= 260 ? 1.0f : 0.0f;
        input.steer = static_cast<float>(std::sin(i * 0.05));
        engine.setDrivingInput(input);
        engine.frame(1.0 / 60);
    }
    engine.setFrameObserver(nullptr);
    return launchHash(engine);
}

class GhostDrive : public testing::TestWithParam<DrivingScene> {
protected:
    void SetUp() override {
        folder =
            std::filesystem::temp_directory_path() / ("tarmac-ghost-drive-" + std::string(GetParam().name));
        std::filesystem::remove_all(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

TEST_P(GhostDrive, TheGhostIsTheCarAtEveryStepAndNoRuleSeesIt) {
    GhostWatch first(folder);
    const auto firstHash = driveWatched(GetParam(), first);
    first.ghost.finish(first.problem);
    ASSERT_GT(first.poses.size(), 100u);

    GhostShelf shelf(folder);
    std::string problem;
    const auto kept = shelf.load(first.sceneName, problem);
    ASSERT_TRUE(kept) << problem;
    ASSERT_EQ(kept->poses.size(), first.poses.size());
    for (std::size_t i = 0; i < kept->poses.size(); ++i)
        ASSERT_EQ(kept->poses[i], first.poses[i]) << "step " << i;

    GhostWatch second(folder);
    EXPECT_EQ(driveWatched(GetParam(), second), firstHash);
    EXPECT_EQ(second.overlaid, static_cast<int>(first.poses.size()));
    EXPECT_TRUE(second.problem.empty()) << second.problem;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, GhostDrive,
                         testing::Values(DrivingScene{"Race", SceneSet::CityCareer, 4},
                                         DrivingScene{"Highway", SceneSet::Highway, 11}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace tarmac::replay
