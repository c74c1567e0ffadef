// A scripted drive recorded in one launch and played into another gives the same scene, for every kind of
// driving scene.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/kept_car_choice.hpp"
#include "app/physics_wiring.hpp"
#include "engine/replay/launch_header.hpp"
#include "engine/replay/launch_player.hpp"
#include "engine/replay/launch_recorder.hpp"
#include "engine/services/diagnostics.hpp"
#include "game/registry/game_registry.hpp"
#include "tests/support/param_name.hpp"

namespace tarmac::replay {
namespace {

struct DrivingScene {
    const char* name;
    SceneSet set;
    SceneIndex index;
    /// A button the drive presses on its way, by the operation it calls.
    const char* press = nullptr;
};

void PrintTo(const DrivingScene& scene, std::ostream* out) {
    *out << scene.name;
}

const GameDefinition& game() {
    static const GameDefinition definition{&gameRegistry(), [] { return makeLaunchState(); }};
    return definition;
}

/// The game as it ships, with the car choice kept from one launch to the next.
const GameDefinition& keepingGame() {
    static const GameDefinition definition{&gameRegistry(), [] { return makeLaunchState(); },
                                           keptCarChoice()};
    return definition;
}

std::unique_ptr<Launch> launchFor(const LaunchStart& start, Diagnostics& diagnostics,
                                  const GameDefinition& definition = game()) {
    LoadReport report;
    auto launch = Launch::create(definition, playbackOptions(start, TARMAC_CONTENT_DIR), diagnostics, report);
    if (!launch) return nullptr;
    attachPhysics(*launch);
    begin(launch->engine(), start);
    return launch;
}

MenuButton* liveButtonCalling(const World& world, std::string_view operation) {
    MenuButton* found = nullptr;
    auto visit = [&](auto& self, const SceneObject& object) -> void {
        if (found || !object.live()) return;
        if (auto* button = object.get<MenuButton>();
            button && button->operation && button->operation->name == operation)
            found = button;
        for (const auto& child : object.children())
            self(self, *child);
    };
    for (const auto& root : world.roots())
        visit(visit, *root);
    return found;
}

/// Six seconds of a player's hands: full throttle with the steering swinging, a handbrake turn, braking, and
/// a thumb on the screen; the frames jitter as a window's do.
void drive(Engine& engine, LaunchRecorder* recorder, const char* press) {
    for (int i = 0; i < 360; ++i) {
        if (press && i == 50) {
            MenuButton* button = liveButtonCalling(engine.world(), press);
            ASSERT_TRUE(button) << "no live button calls " << press;
            engine.press(*button);
        }
        DrivingInput input;
        input.throttle = i < 240 ? 1.0f : 0.0f;
        input.brake = i >= 300 ? 1.0f : 0.0f;
        input.steer = static_cast<float>(std::sin(i * 0.05));
        input.handbrake = i >= 200 && i < 230;
        engine.setDrivingInput(input);
        std::vector<Touch> touches;
        if (i >= 100 && i < 130)
            touches.push_back(
                {1, i == 100 ? TouchPhase::Began : TouchPhase::Moved, {300.0f + i, 200}, {1, 0}});
        engine.setTouches(touches);
        const double delta = 1.0 / 60 + (i % 5) * 0.0007;
        engine.frame(recorder ? recorder->beforeFrame(delta) : std::round(delta * 1e6) / 1e6);
    }
}

class RecordReplay : public testing::TestWithParam<DrivingScene> {};

// What `recorder` wrote, read back, and the launch its header names; the test fails when either cannot be
// had.
void readBack(LaunchRecorder& recorder, Recording& recording, std::optional<LaunchStart>& start) {
    auto result = read(recorder.finish());
    ASSERT_TRUE(std::holds_alternative<Recording>(result)) << describe("drive", std::get<ReadError>(result));
    recording = std::get<Recording>(std::move(result));
    std::string error;
    start = startFrom(recording.header, error);
    ASSERT_TRUE(start) << error;
}

TEST_P(RecordReplay, PlaybackEndsOnTheRecordedHash) {
    RecordingDiagnostics diagnostics;
    LaunchStart start{
        "test", 7, {}, GetParam().set, GetParam().index, {1280, 720}, {{"Coins", 900}, {"points", 20000}}};
    // A day that is not the clock's: the daily run plays back on the recording's.
    start.date = "2031-03-14";
    auto recorded = launchFor(start, diagnostics);
    ASSERT_TRUE(recorded);
    LaunchRecorder recorder(recorded->engine(), headerFor(start));
    drive(recorded->engine(), &recorder, GetParam().press);
    const auto file = recorder.finish();
    // tools/test plays these back with the other compilers' builds.
    if (const char* out = std::getenv("TARMAC_REPLAY_OUT"))
        std::ofstream(std::filesystem::path(out) / (std::string(GetParam().name) + ".tmr"), std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));

    auto result = read(file);
    ASSERT_TRUE(std::holds_alternative<Recording>(result)) << describe("drive", std::get<ReadError>(result));
    const Recording& recording = std::get<Recording>(result);
    std::string error;
    const auto replayStart = startFrom(recording.header, error);
    ASSERT_TRUE(replayStart) << error;
    auto played = launchFor(*replayStart, diagnostics);
    ASSERT_TRUE(played);
    LaunchPlayer player(played->engine(), recording);
    while (player.playFrame()) {
    }
    EXPECT_TRUE(player.strayEvents().empty());
    EXPECT_EQ(launchHash(played->engine()), recording.header.finalHash.value());
    // The hands changed the scene: a hash that the same frames give without them would prove nothing.
    auto idle = launchFor(*replayStart, diagnostics);
    ASSERT_TRUE(idle);
    for (int i = 0; i < 360; ++i)
        idle->engine().frame(std::round((1.0 / 60 + (i % 5) * 0.0007) * 1e6) / 1e6);
    EXPECT_NE(launchHash(idle->engine()), recording.header.finalHash.value());
}

INSTANTIATE_TEST_SUITE_P(EveryKind, RecordReplay,
                         testing::Values(DrivingScene{"Garage", SceneSet::OpenWorld, 0, "Car12Select"},
                                         DrivingScene{"OpenWorldMap", SceneSet::OpenWorld, 1},
                                         DrivingScene{"OpenWorldHighway", SceneSet::OpenWorld, 7},
                                         DrivingScene{"City", SceneSet::CityCareer, 2},
                                         DrivingScene{"TestGround", SceneSet::CityCareer, 3},
                                         DrivingScene{"Race", SceneSet::CityCareer, 4},
                                         DrivingScene{"DriftChallenge", SceneSet::CityCareer, 7},
                                         DrivingScene{"Highway", SceneSet::Highway, 11},
                                         DrivingScene{"DailyRun", SceneSet::Highway, 24}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// The daily run's road comes from the recording's day: the same hands on another day meet another road and
// end elsewhere, so a playback that took its day from anywhere else could not end on the recorded hash.
TEST(DailyRunReplay, TheRecordedDayDrawsTheRoad) {
    RecordingDiagnostics diagnostics;
    LaunchStart start{"test", 7, {}, SceneSet::Highway, 24, {1280, 720}, {}};
    start.date = "2031-03-14";
    auto recorded = launchFor(start, diagnostics);
    ASSERT_TRUE(recorded);
    LaunchRecorder recorder(recorded->engine(), headerFor(start));
    drive(recorded->engine(), &recorder, nullptr);
    Recording recording;
    std::optional<LaunchStart> replayStart;
    ASSERT_NO_FATAL_FAILURE(readBack(recorder, recording, replayStart));
    EXPECT_EQ(replayStart->date, "2031-03-14");
    replayStart->date = "2031-03-15";
    auto played = launchFor(*replayStart, diagnostics);
    ASSERT_TRUE(played);
    LaunchPlayer player(played->engine(), recording);
    while (player.playFrame()) {
    }
    EXPECT_NE(launchHash(played->engine()), recording.header.finalHash.value());
}

// A launch begins with the car its store kept from the launch before, so a playback must take that choice
// from the recorded store too: the city drives car 20 in both, and a store without the choice drives another
// car.
TEST(KeptCarReplay, PlaybackStartsWithTheKeptCar) {
    RecordingDiagnostics diagnostics;
    LaunchStart start{"test",
                      7,
                      {},
                      SceneSet::CityCareer,
                      2,
                      {1280, 720},
                      {{"kept.CityController.CarSelect", 20}, {"kept.MenuController.LastCarChoice", 20}}};
    auto recorded = launchFor(start, diagnostics, keepingGame());
    ASSERT_TRUE(recorded);
    EXPECT_EQ(recorded->engine().launchState().read("CityController.CarSelect"), "20");
    LaunchRecorder recorder(recorded->engine(), headerFor(start));
    drive(recorded->engine(), &recorder, nullptr);
    Recording recording;
    std::optional<LaunchStart> replayStart;
    ASSERT_NO_FATAL_FAILURE(readBack(recorder, recording, replayStart));

    auto played = launchFor(*replayStart, diagnostics, keepingGame());
    ASSERT_TRUE(played);
    LaunchPlayer player(played->engine(), recording);
    while (player.playFrame()) {
    }
    EXPECT_EQ(launchHash(played->engine()), recording.header.finalHash.value());

    replayStart->store.clear();
    auto forgotten = launchFor(*replayStart, diagnostics, keepingGame());
    ASSERT_TRUE(forgotten);
    LaunchPlayer again(forgotten->engine(), recording);
    while (again.playFrame()) {
    }
    EXPECT_NE(launchHash(forgotten->engine()), recording.header.finalHash.value());
    EXPECT_TRUE(diagnostics.lines.empty());
}

}  // namespace
}  // namespace tarmac::replay
