// A drive watched again in a launch of its own: it ends where the recording ended at every speed, pause
// holds it, speed changes only how many recorded frames a real frame plays, it starts at the drive's own
// scene however late the launch reached it, and the game being recorded is left exactly as it was.
#include <gtest/gtest.h>

#include <cmath>

#include "app/physics_wiring.hpp"
#include "engine/replay/launch_recorder.hpp"
#include "engine/replay/replay_viewer.hpp"
#include "engine/services/sqlite_prefs_store.hpp"
#include "game/registry/game_registry.hpp"
#include "tests/support/temp_dir.hpp"

namespace tarmac::replay {
namespace {

const GameDefinition& game() {
    static const GameDefinition definition{&gameRegistry(), [] { return makeLaunchState(); }};
    return definition;
}

ViewerSource source() {
    return {&game(), TARMAC_CONTENT_DIR, attachPhysics};
}

/// A launch being played and recorded, as `tarmac play` records it, over a store file of its own.
struct LiveGame {
    explicit LiveGame(SceneSet set, SceneIndex index, std::string prefs = ":memory:") {
        LaunchOptions options;
        options.contentRoot = TARMAC_CONTENT_DIR;
        options.prefsPath = std::move(prefs);
        options.seed = 11;
        LoadReport report;
        launch = Launch::create(game(), options, diagnostics, report);
        if (!launch) return;
        attachPhysics(*launch);
        start = {"test", 11, {}, set, index, {1280, 720}, launch->store().entries()};
        begin(launch->engine(), start);
        recorder = std::make_unique<LaunchRecorder>(launch->engine(), headerFor(start));
    }

    Engine& engine() { return launch->engine(); }

    /// Frames of full throttle with the steering swinging; the lengths jitter as a window's do.
    void drive(int frames) {
        for (int i = 0; i < frames; ++i, ++driven) {
            DrivingInput input;
            input.throttle = 1;
            input.steer = static_cast<float>(std::sin(driven * 0.05));
            engine().setDrivingInput(input);
            const double delta = recorder->beforeFrame(1.0 / 60 + (driven % 5) * 0.0007);
            const std::uint64_t loads = engine().sceneLoads();
            engine().frame(delta);
            if (engine().sceneLoads() != loads) {
                loadedAt = static_cast<std::uint32_t>(driven);
                seconds = 0;
            }
            seconds += delta;
        }
    }

    RecordingDiagnostics diagnostics;
    std::unique_ptr<Launch> launch;
    LaunchStart start;
    std::unique_ptr<LaunchRecorder> recorder;
    int driven = 0;
    /// The frame that loaded the scene running now, and the seconds driven in it since, as recorded.
    std::uint32_t loadedAt = 0;
    double seconds = 0;
};

std::unique_ptr<ReplayViewer> viewerOf(const std::vector<std::uint8_t>& file) {
    std::string error;
    auto viewer = ReplayViewer::open(source(), file, "drive", error);
    EXPECT_TRUE(viewer) << error;
    return viewer;
}

/// A race driven for 300 frames, its file finished with the final hash.
const std::vector<std::uint8_t>& raceFile() {
    static const std::vector<std::uint8_t> file = [] {
        LiveGame live(SceneSet::CityCareer, 4);
        live.drive(300);
        return live.recorder->finish();
    }();
    return file;
}

struct SpeedCase {
    const char* name;
    std::size_t speed;
    /// Real frames it takes to play the race's 300 recorded frames.
    int realFrames;
};

void PrintTo(const SpeedCase& c, std::ostream* out) {
    *out << c.name;
}

class WatchedSpeed : public testing::TestWithParam<SpeedCase> {};

TEST_P(WatchedSpeed, EndsOnTheRecordedHashInItsShareOfRealFrames) {
    auto viewer = viewerOf(raceFile());
    ASSERT_TRUE(viewer);
    viewer->clock().setSpeed(GetParam().speed);
    int real = 0;
    while (!viewer->ended() && real < 2000) {
        viewer->advance();
        ++real;
    }
    EXPECT_EQ(real, GetParam().realFrames);
    EXPECT_TRUE(viewer->player().strayEvents().empty());
    EXPECT_EQ(launchHash(viewer->engine()), viewer->recording().header.finalHash.value());
}

INSTANTIATE_TEST_SUITE_P(EverySpeed, WatchedSpeed,
                         testing::Values(SpeedCase{"Quarter", 0, 1200}, SpeedCase{"Half", 1, 600},
                                         SpeedCase{"Normal", 2, 300}, SpeedCase{"Double", 3, 150},
                                         SpeedCase{"Quadruple", 4, 75}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(ReplayViewer, PauseHoldsTheReplayClockAndTheSceneAndSpeedsChangeMidway) {
    auto viewer = viewerOf(raceFile());
    ASSERT_TRUE(viewer);
    for (int i = 0; i < 40; ++i)
        viewer->advance();
    viewer->clock().setPaused(true);
    const std::uint64_t held = launchHash(viewer->engine());
    const std::uint32_t frame = viewer->framesPlayed();
    const double shown = viewer->secondsShown();
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(viewer->advance(), 0);
    EXPECT_EQ(viewer->framesPlayed(), frame);
    EXPECT_EQ(viewer->secondsShown(), shown);
    EXPECT_EQ(launchHash(viewer->engine()), held);
    // Speeds changed while it plays lose and repeat no frame: the end is the recorded one.
    viewer->clock().setPaused(false);
    for (std::size_t speed = 0; !viewer->ended(); speed = (speed + 1) % ReplayClock::kSpeeds.size()) {
        viewer->clock().setSpeed(speed);
        for (int i = 0; i < 7; ++i)
            viewer->advance();
    }
    EXPECT_EQ(viewer->framesPlayed(), 300u);
    EXPECT_EQ(launchHash(viewer->engine()), viewer->recording().header.finalHash.value());
}

TEST(ReplayViewer, StartsAtTheDrivesSceneAndLeavesTheRecordedGameAsItWas) {
    test::TempDir dir;
    LiveGame live(SceneSet::CityCareer, 4, dir.file("prefs.sqlite3"));
    ASSERT_TRUE(live.launch);
    live.drive(120);
    // The race restarts, as its result panel's Restart does: the drive to watch is the second one.
    const ClassInfo* controller = gameRegistry().find("RaceController");
    ASSERT_TRUE(controller);
    Behaviour* target = live.engine().world().findLive(*controller);
    ASSERT_TRUE(target) << "the race has no RaceController";
    for (const OperationInfo& op : controller->operations)
        if (op.name == "RestartScene") live.engine().invoke(*target, op);
    live.drive(100);
    ASSERT_EQ(live.engine().sceneLoads(), 2u);
    EXPECT_GT(live.loadedAt, 120u);
    EXPECT_EQ(live.recorder->sceneStartFrame(), live.loadedAt);

    const std::uint64_t liveHash = launchHash(live.engine());
    const auto stored = live.launch->store().entries();
    {
        auto viewer = viewerOf(live.recorder->snapshot());
        ASSERT_TRUE(viewer);
        viewer->skipTo(live.recorder->sceneStartFrame());
        // The first frame shown is the one that loads the race again.
        EXPECT_TRUE(viewer->engine().loadPending());
        EXPECT_EQ(viewer->engine().sceneLoads(), 1u);
        EXPECT_EQ(viewer->framesPlayed(), live.loadedAt);
        viewer->clock().setSpeed(4);
        while (!viewer->ended())
            viewer->advance();
        EXPECT_EQ(launchHash(viewer->engine()), liveHash);
        EXPECT_DOUBLE_EQ(viewer->secondsShown(), live.seconds);
    }
    EXPECT_EQ(launchHash(live.engine()), liveHash);
    EXPECT_EQ(live.launch->store().entries(), stored);
    // The recording goes on whole after the look: it still plays back to the end of the game.
    live.drive(30);
    auto whole = viewerOf(live.recorder->finish());
    ASSERT_TRUE(whole);
    whole->clock().setSpeed(4);
    while (!whole->ended())
        whole->advance();
    EXPECT_EQ(launchHash(whole->engine()), launchHash(live.engine()));
}

TEST(ReplayViewer, TheDeveloperViewsTuningIsRecordedAndPlaysBack) {
    auto tunedDrive = [](bool tuned) {
        LiveGame live(SceneSet::OpenWorld, 1);
        live.drive(60);
        if (tuned) live.engine().tuneHandling(HandlingPreset::Drift);
        live.drive(240);
        return live.recorder->finish();
    };
    const auto tuned = tunedDrive(true);
    auto viewer = viewerOf(tuned);
    ASSERT_TRUE(viewer);
    viewer->clock().setSpeed(4);
    while (!viewer->ended())
        viewer->advance();
    EXPECT_TRUE(viewer->player().strayEvents().empty());
    EXPECT_EQ(launchHash(viewer->engine()), viewer->recording().header.finalHash.value());
    // The tuning changed the drive: a hash it does not change would prove nothing.
    const auto plain = tunedDrive(false);
    EXPECT_NE(viewer->recording().header.finalHash, viewerOf(plain)->recording().header.finalHash);
}

TEST(ReplayViewer, ABadFileGetsOneLineAndNoViewer) {
    std::vector<std::uint8_t> file = raceFile();
    file[file.size() / 2] ^= 0x40;
    std::string error;
    EXPECT_FALSE(ReplayViewer::open(source(), file, "race.tmr", error));
    EXPECT_EQ(error.rfind("race.tmr: byte ", 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

}  // namespace
}  // namespace tarmac::replay
