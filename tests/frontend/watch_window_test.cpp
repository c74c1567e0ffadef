// A drive watched again in the window, under a display (xvfb-run): *Watch replay* opens the launch's
// recording at the drive's own scene, the bar's pause and speeds pace it, the free camera leaves the chase
// view, the end is the recorded one, and leaving returns to the game exactly as it was, its store untouched.
// Frames are stepped by hand; the pictures go to the folder `TARMAC_SHOTS` names, else the test's own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "app/physics_wiring.hpp"
#include "engine/replay/launch_recorder.hpp"
#include "engine/services/sqlite_prefs_store.hpp"
#include "frontend/game_window.hpp"
#include "game/registry/game_registry.hpp"
#include "picture_facts.hpp"
#include "shared_window.hpp"
#include "tests/support/temp_dir.hpp"

namespace tarmac::frontend {
namespace {

const GameDefinition& game() {
    static const GameDefinition definition{&gameRegistry(), [] { return makeLaunchState(); }};
    return definition;
}

class WatchWindowTest : public test::SharedWindowTest<true> {
protected:
    void SetUp() override {
        ASSERT_TRUE(window) << openError;
        window->resize(1280, 720);
        LaunchOptions options;
        options.contentRoot = TARMAC_CONTENT_DIR;
        options.prefsPath = dir.file("prefs.sqlite3");
        options.seed = 5;
        LoadReport report;
        launch = Launch::create(game(), options, diagnostics, report);
        ASSERT_TRUE(launch) << report.format();
        attachPhysics(*launch);
        window->attach(engine());
        replay::LaunchStart start{
            "test", 5, {}, SceneSet::CityCareer, 4, engine().screenSize(), launch->store().entries()};
        replay::begin(engine(), start);
        recorder = std::make_unique<replay::LaunchRecorder>(engine(), replay::headerFor(start));
        window->setReplayOpener([this](std::string& error) {
            auto viewer = replay::ReplayViewer::open({&game(), TARMAC_CONTENT_DIR, attachPhysics},
                                                     recorder->snapshot(), "the recording", error);
            if (viewer) viewer->skipTo(recorder->sceneStartFrame());
            return viewer;
        });
    }
    void TearDown() override {
        if (window) {
            window->stopWatching();
            window->setReplayOpener({});
        }
        if (launch) engine().setFrameObserver(nullptr);
    }

    Engine& engine() { return launch->engine(); }

    /// Recorded frames of the game, full throttle with the steering swinging.
    void drive(int frames) {
        for (int i = 0; i < frames; ++i, ++driven) {
            DrivingInput input;
            input.throttle = 1;
            input.steer = static_cast<float>(std::sin(driven * 0.03));
            engine().setDrivingInput(input);
            engine().frame(recorder->beforeFrame(1.0 / 60));
        }
    }
    /// A race driven, then restarted as its result panel's Restart does: the drive to watch is the second.
    /// The window looks away meanwhile, to keep the test quick; it draws the last frame, as the player's.
    void driveARace() {
        engine().setFrameObserver(nullptr);
        drive(60);
        const ClassInfo* race = gameRegistry().find("RaceController");
        ASSERT_TRUE(race);
        Behaviour* target = engine().world().findLive(*race);
        ASSERT_TRUE(target) << "the race has no RaceController";
        for (const OperationInfo& op : race->operations)
            if (op.name == "RestartScene") engine().invoke(*target, op);
        drive(300);
        window->attach(engine());
    }
    /// A drag of the mouse with its right button held, `dx` pixels across, as the player turns a camera.
    void dragRight(int dx) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.state = SDL_BUTTON_RMASK;
        e.motion.xrel = dx;
        e.motion.x = 640;
        e.motion.y = 300;
        SDL_PushEvent(&e);
    }

    std::string shot(const std::string& name) {
        const char* folder = std::getenv("TARMAC_SHOTS");
        return ((folder ? std::filesystem::path(folder) : dir.path()) / (name + ".png")).string();
    }
    /// The next watched frame as a picture.
    test::Picture shoot(const std::string& name) {
        ScreenshotRequest request;
        request.path = shot(name);
        request.frame = window->framesDrawn() + 1;
        window->requestScreenshot(request);
        window->watchFrame();
        std::string error;
        auto picture = test::Picture::load(request.path, error);
        EXPECT_TRUE(picture) << error;
        return picture ? *picture : test::Picture{};
    }

    test::TempDir dir;
    RecordingDiagnostics diagnostics;
    std::unique_ptr<Launch> launch;
    std::unique_ptr<replay::LaunchRecorder> recorder;
    int driven = 0;
};

TEST_F(WatchWindowTest, WatchesTheDriveAndLeavesTheGameAsItWas) {
    driveARace();
    EXPECT_GT(recorder->sceneStartFrame(), 60u);
    const std::uint32_t raceStart = recorder->sceneStartFrame();
    window->replayCommand(kWatchReplay);
    drive(1);
    ASSERT_TRUE(window->viewer()) << "the replay did not open";
    // The game as the player left it for the replay.
    const std::uint64_t left = replay::launchHash(engine());
    const auto stored = launch->store().entries();
    const std::uint64_t liveFrames = engine().frameCount();

    replay::ReplayViewer& viewer = *window->viewer();
    EXPECT_EQ(viewer.framesPlayed(), raceStart);
    // The first frame shown is the one that loads the race again.
    EXPECT_TRUE(viewer.engine().loadPending());
    // On into the race, past its countdown, unseen; then a few frames in the chase view.
    viewer.skipTo(raceStart + 220);
    for (int i = 0; i < 10; ++i)
        window->watchFrame();
    EXPECT_EQ(viewer.framesPlayed(), raceStart + 230);
    const test::Picture chase = shoot("replay-chase");

    window->replayCommand(kReplayPause);
    const std::uint32_t held = viewer.framesPlayed();
    const test::Picture paused = shoot("replay-paused");
    for (int i = 0; i < 3; ++i)
        window->watchFrame();
    EXPECT_EQ(viewer.framesPlayed(), held);
    EXPECT_GT(test::difference(chase, paused, test::whole(chase)), 0.0f) << "the bar does not show the pause";

    window->replayCommand(kReplayCamera);
    EXPECT_TRUE(window->freeCamera());
    dragRight(200);
    const test::Picture free = shoot("replay-free-camera");
    EXPECT_GT(test::difference(free, paused, test::whole(free)), 0.02f)
        << "the free camera shows what the chase view showed";
    window->replayCommand(kReplayCamera);

    window->replayCommand(kReplayPause);
    window->replayCommand(kSpeedFirst + 4);
    const std::uint32_t fast = viewer.framesPlayed();
    shoot("replay-x4");
    EXPECT_EQ(viewer.framesPlayed(), fast + 4);
    while (!viewer.ended())
        window->watchFrame();
    // The last frame recorded is the game's last frame: the replay ends where the game stands.
    EXPECT_EQ(replay::launchHash(viewer.engine()), left);

    window->replayCommand(kReplayExit);
    window->watchFrame();
    EXPECT_FALSE(window->viewer());
    EXPECT_EQ(replay::launchHash(engine()), left);
    EXPECT_EQ(engine().frameCount(), liveFrames);
    EXPECT_EQ(launch->store().entries(), stored);

    // The game goes on from where it was, and its recording still plays back whole.
    engine().setFrameObserver(nullptr);
    drive(30);
    std::string error;
    auto whole = replay::ReplayViewer::open({&game(), TARMAC_CONTENT_DIR, attachPhysics}, recorder->finish(),
                                            "the recording", error);
    ASSERT_TRUE(whole) << error;
    whole->skipTo(whole->recording().frameCount);
    EXPECT_EQ(replay::launchHash(whole->engine()), whole->recording().header.finalHash);
}

TEST_F(WatchWindowTest, WatchReplayShowsOverAResultAndAClickOnItOpensTheReplay) {
    drive(30);
    window->attach(engine());
    drive(2);
    EXPECT_FALSE(window->watchOffered()) << "offered while the race goes on";
    // The race won, as its rules would show it.
    SceneObject* won = engine().world().find("UI/WinPanel");
    ASSERT_TRUE(won);
    won->setActive(true);
    ScreenshotRequest request;
    request.path = shot("replay-offered");
    request.frame = window->framesDrawn() + 1;
    window->requestScreenshot(request);
    drive(1);
    ASSERT_TRUE(window->watchOffered());
    EXPECT_FALSE(window->viewer());

    // A click of the mouse on it, as the player makes it: the replay shows from the next frame on.
    const Vec2 at = watchReplayButton({1280, 720}).rect.center();
    SDL_WarpMouseInWindow(SDL_GL_GetCurrentWindow(), static_cast<int>(at.x), static_cast<int>(at.y));
    pushLeftButton(at, true);
    drive(1);
    pushLeftButton(at, false);
    drive(1);
    ASSERT_TRUE(window->viewer());
    EXPECT_EQ(window->viewer()->framesPlayed(), 0u) << "the launch's only scene starts at its first frame";
    window->watchFrame();
    EXPECT_EQ(window->viewer()->framesPlayed(), 1u);
}

}  // namespace
}  // namespace tarmac::frontend
