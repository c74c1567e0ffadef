// The daily run's road and traffic follow from the day alone: every player that day meets the same ones,
// whatever the launch's own seed or what it drew before, and another day meets others.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/launch.hpp"
#include "engine/replay/launch_header.hpp"
#include "engine/services/diagnostics.hpp"
#include "game/registry/game_registry.hpp"

namespace tarmac {
namespace {

constexpr SceneIndex kDailyRun = 24;

struct Draw {
    const char* name;
    const char* date;
    std::uint64_t seed;
    /// The garage first, which draws colours of its own, as a player's launch does.
    bool fromGarage;
    bool sameRoadAsToday;
};

void PrintTo(const Draw& draw, std::ostream* out) {
    *out << draw.name;
}

/// Every road tile and traffic block with what lies on it: each child's name and place.
std::string roadAndTraffic(const World& world) {
    std::ostringstream out;
    for (const auto& root : world.roots()) {
        const std::string& name = root->name();
        if (!name.starts_with("RoadTile") && !name.starts_with("TrafficBlock")) continue;
        out << name << " " << root->position().z << ":";
        for (const auto& child : root->children()) {
            const Vec3 p = child->position();
            out << " " << child->name() << "@" << p.x << "," << p.z;
        }
        out << "\n";
    }
    return out.str();
}

std::string drawnRoad(const Draw& draw) {
    static const GameDefinition game{&gameRegistry(), [] { return makeLaunchState(); }};
    RecordingDiagnostics diagnostics;
    LaunchOptions options;
    options.contentRoot = TARMAC_CONTENT_DIR;
    options.prefsPath = ":memory:";
    options.seed = draw.seed;
    options.date = draw.date;
    LoadReport report;
    auto launch = Launch::create(game, options, diagnostics, report);
    if (!launch) return "no launch: " + report.format();
    Engine& engine = launch->engine();
    if (draw.fromGarage) {
        engine.loadScene(SceneSet::Highway, 0);
        engine.applyPendingLoad();
        for (int i = 0; i < 30; ++i)
            engine.frame(1.0 / 60);
    }
    engine.loadScene(SceneSet::Highway, kDailyRun);
    engine.applyPendingLoad();
    engine.frame(1.0 / 60);
    EXPECT_TRUE(engine.scene().daily);
    EXPECT_TRUE(engine.hostErrors().empty()) << engine.hostErrors().front();
    return roadAndTraffic(engine.world());
}

class DailyDraw : public testing::TestWithParam<Draw> {};

TEST_P(DailyDraw, FollowsFromTheDayAlone) {
    const std::string today = drawnRoad({"Today", "2026-12-25", 1, false, true});
    // Five tiles and two blocks, each holding what was drawn for it.
    ASSERT_EQ(std::count(today.begin(), today.end(), '\n'), 7) << today;
    const std::string drawn = drawnRoad(GetParam());
    if (GetParam().sameRoadAsToday)
        EXPECT_EQ(drawn, today);
    else
        EXPECT_NE(drawn, today);
}

INSTANTIATE_TEST_SUITE_P(Days, DailyDraw,
                         testing::Values(Draw{"SameDayAgain", "2026-12-25", 1, false, true},
                                         Draw{"SameDayAnotherPlayer", "2026-12-25", 987654321, false, true},
                                         Draw{"SameDayAfterTheGarage", "2026-12-25", 5, true, true},
                                         Draw{"NextDay", "2026-12-26", 1, false, false},
                                         Draw{"SameDayNextYear", "2027-12-25", 1, false, false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// A recording's day is read as carefully as the rest of its header: a day that is no real one is one line.
struct RecordedDay {
    const char* text;
    bool real;
};

void PrintTo(const RecordedDay& day, std::ostream* out) {
    *out << '"' << day.text << '"';
}

class RecordedDays : public testing::TestWithParam<RecordedDay> {};

TEST_P(RecordedDays, OnlyARealDayIsPlayed) {
    replay::Header header{"test", 1, {{"scene", "highway 24"}, {"date", GetParam().text}}, std::nullopt};
    std::string error;
    const auto start = replay::startFrom(header, error);
    if (GetParam().real) {
        ASSERT_TRUE(start) << error;
        EXPECT_EQ(start->date, GetParam().text);
        EXPECT_EQ(replay::playbackOptions(*start, "content").date, GetParam().text);
    } else {
        EXPECT_FALSE(start);
        EXPECT_EQ(error, "the date \"" + std::string(GetParam().text) + "\" is no day written YYYY-MM-DD");
    }
}

INSTANTIATE_TEST_SUITE_P(Days, RecordedDays,
                         testing::Values(RecordedDay{"2026-12-25", true}, RecordedDay{"2028-02-29", true},
                                         RecordedDay{"2027-02-29", false}, RecordedDay{"2026-13-01", false},
                                         RecordedDay{"2026-12-32", false}, RecordedDay{"2026-1-01", false},
                                         RecordedDay{"1969-12-31", false}, RecordedDay{"", false},
                                         RecordedDay{"2026-12-25T00", false},
                                         RecordedDay{"20x6-12-25", false}));

// A recording made before there was a daily run names no day: it plays on a fixed one, never the clock's.
TEST(RecordedDays, ARecordingWithoutADayPlaysOnAFixedOne) {
    replay::Header header{"test", 1, {{"scene", "highway 1"}}, std::nullopt};
    std::string error;
    const auto start = replay::startFrom(header, error);
    ASSERT_TRUE(start) << error;
    EXPECT_EQ(replay::playbackOptions(*start, "content").date, daily::kFixedDate);
}

}  // namespace
}  // namespace tarmac
