// The run's distance, clock, collisions and records.
#include "game/highway/on_car_damage.hpp"

#include <gtest/gtest.h>

#include "game/state/saved_keys.hpp"
#include "host/ui.hpp"
#include "tests/game/highway/highway_engine.hpp"

namespace tarmac::test {
namespace {

// Puts a car scene on the headless engine and checks what driving, crashing and falling do to the
// labels, the lose panel and the stored records. A test calls start() first, since the scene's
// objects can be looked up only once it has loaded. Car positions then go in through moveCarTo(),
// which runs a frame so that the labels catch up, while crash() delivers a contact whose results
// are read at once. The engine's trace is shared by the whole test and shows how many values were
// stored.
class Run : public testing::Test {
protected:
    Run() : h(kFixtures, "scenes/run.json") {}

    /// Stores the records, loads the run and runs its first frame.
    void start(int best = 0, int total = 0) {
        // A record of 0 leaves its key unwritten, as in a fresh store. The records go in before
        // the load, so that the scene finds them from its first moment.
        if (best) h.engine().prefs().setInt(keys::BestDistance, best);
        if (total) h.engine().prefs().setInt(keys::TotalDistance, total);
        h.load();
        h.frame();
        // Drops whatever the setup has traced, so that storeWrites() counts only what the run
        // itself stores.
        h.engine().trace().clear();
    }
    std::string label(std::string_view path) { return h.object(path).get<TextLabel>()->text(); }
    bool active(std::string_view path) { return h.object(path).activeSelf(); }
    void moveCarTo(Vec3 p) {
        h.object("Car").setPosition(p);
        h.frame();
    }
    void crash() { h.world().deliver(World::Contact::Collision, h.object("Wall"), h.object("Car")); }
    int stored(std::string_view key) { return h.engine().prefs().getInt(key); }
    OnCarDamage& damage() { return *h.object("Car").get<OnCarDamage>(); }
    // Counts since the last clear. No test clears again after start(), so a second call in the
    // same test gives the running sum, not the new writes.
    std::size_t storeWrites() {
        std::size_t n = 0;
        for (const TraceEntry& e : h.engine().trace().entries())
            n += e.kind == TraceKind::Store;
        return n;
    }

    HighwayEngine h;
};

TEST_F(Run, StartsWithFullHealthAndTheMarksShownWhateverTheSceneData) {
    start();
    EXPECT_EQ(damage().CarHealth, 3);
    EXPECT_TRUE(active("UI/Health1") && active("UI/Health2") && active("UI/Health3"));
    EXPECT_FALSE(active("UI/LosePanel"));
    EXPECT_EQ(label("UI/Distance"), "0");
    EXPECT_EQ(label("UI/Timer"), "00:00");
}

TEST_F(Run, DistanceCountsFromZ33TowardNegativeZTruncatingFirst) {
    start();
    struct Case {
        float z;
        const char* shown;
        int carPos;
    };
    // The distance is 33 minus the truncated z: -100.7 becomes -100 and shows 133, and 40.9
    // becomes 40 and shows -7. The -0.9 case rules out rounding and flooring, which would both
    // give -1 and show 34.
    for (Case c : {Case{33, "0", 33}, Case{0, "33", 0}, Case{-100.7f, "133", -100}, Case{40.9f, "-7", 40},
                   Case{-0.9f, "33", 0}}) {
        SCOPED_TRACE(c.z);
        moveCarTo({0, 0.5f, c.z});
        EXPECT_EQ(label("UI/Distance"), c.shown);
        EXPECT_EQ(h.state().OnCarDamage.ThisCarPos, c.carPos);
    }
}

TEST_F(Run, ClockShowsMinutesAndRoundedSeconds) {
    start();
    struct Case {
        double at;
        const char* shown;
    };
    // The cases hold times since the start, in rising order, and each frame is given only the
    // difference, such as 0.2 s from 9.4 to 9.6. They keep far enough from a half second that the
    // short first frame cannot tip the rounding. At 720 s the minutes keep their leading zero
    // although they have two digits.
    double now = 0;
    for (Case c : {Case{9.4, "00:09"}, Case{9.6, "00:10"}, Case{60.2, "01:00"}, Case{65.2, "01:05"},
                   Case{720, "012:00"}}) {
        SCOPED_TRACE(c.at);
        h.frame(c.at - now);
        now = c.at;
        EXPECT_EQ(label("UI/Timer"), c.shown);
        EXPECT_EQ(damage().FinaltimerText, c.shown);
    }
}

TEST_F(Run, ClockStandsStillWhilePaused) {
    start();
    h.frame(4.2);
    h.engine().setTimeScale(0);
    // At the default step these frames would add 12 s and show 00:16 if the pause did not hold.
    h.frames(600);
    EXPECT_EQ(label("UI/Timer"), "00:04");
    h.engine().setTimeScale(1);
    h.frame(2);
    EXPECT_EQ(label("UI/Timer"), "00:06");
}

TEST_F(Run, TheFirstCollisionEndsTheRunWithDistanceTimeAndRecords) {
    // The run is 33 + 100 = 133, which beats the best of 100 and takes the total from 1000 to
    // 1133, hence two writes.
    start(100, 1000);
    h.frame(65.2);
    moveCarTo({0, 0.5f, -100.7f});
    crash();
    EXPECT_EQ(damage().CarHealth, 0);
    EXPECT_FALSE(active("UI/Health1") || active("UI/Health2") || active("UI/Health3"));
    EXPECT_TRUE(active("UI/LosePanel"));
    EXPECT_EQ(label("UI/LosePanel/FinalDistance"), "133 km");
    EXPECT_EQ(label("UI/LosePanel/FinalTime"), "01:05");
    EXPECT_EQ(label("UI/LosePanel/Best"), "133 km");
    EXPECT_EQ(label("UI/LosePanel/Total"), "1133 km");
    EXPECT_EQ(stored(keys::BestDistance), 133);
    EXPECT_EQ(stored(keys::TotalDistance), 1133);
    EXPECT_EQ(storeWrites(), 2u);

    // Later collisions hide marks again and write nothing; the labels keep running behind the panel.
    crash();
    crash();
    // Each collision takes three, also below zero: 3 - 3 * 3 = -6.
    EXPECT_EQ(damage().CarHealth, -6);
    EXPECT_EQ(storeWrites(), 2u);
    moveCarTo({0, 0.5f, -200});
    EXPECT_EQ(label("UI/Distance"), "233");
    EXPECT_EQ(label("UI/LosePanel/FinalDistance"), "133 km");
}

TEST_F(Run, ATieWithTheBestIsNoNewBest) {
    start(33, 5);
    moveCarTo({0, 0.5f, 0});
    crash();
    EXPECT_EQ(label("UI/LosePanel/Best"), "33 km");
    EXPECT_EQ(stored(keys::BestDistance), 33);
    EXPECT_EQ(stored(keys::TotalDistance), 38);
    // A tie and a new best would both leave 33 in the store, so only the number of writes tells
    // them apart.
    EXPECT_EQ(storeWrites(), 1u) << "only the total is written";
}

TEST_F(Run, ANegativeRunLowersTheTotal) {
    start(10, 100);
    // 50.5 truncates to 50, so the distance is 33 - 50 = -17 and the total falls from 100 to 83.
    moveCarTo({0, 0.5f, 50.5f});
    crash();
    EXPECT_EQ(label("UI/LosePanel/FinalDistance"), "-17 km");
    EXPECT_EQ(label("UI/LosePanel/Best"), "10 km");
    EXPECT_EQ(label("UI/LosePanel/Total"), "83 km");
    EXPECT_EQ(stored(keys::TotalDistance), 83);
    EXPECT_EQ(stored(keys::BestDistance), 10);
}

TEST_F(Run, AFallBelowMinusThreeShowsThePanelUnfilledAndSavesNothing) {
    start(50, 70);
    moveCarTo({0, -3, 0});
    EXPECT_FALSE(active("UI/LosePanel")) << "at -3 the car has not fallen yet";
    // The limit is strict, so the smallest step below -3 is enough. No contact is delivered here,
    // which is why the health marks stay and the store is left alone.
    moveCarTo({0, -3.01f, -20});
    EXPECT_TRUE(active("UI/LosePanel"));
    EXPECT_TRUE(active("UI/Health1") && active("UI/Health2") && active("UI/Health3"));
    for (const char* text :
         {"UI/LosePanel/FinalDistance", "UI/LosePanel/FinalTime", "UI/LosePanel/Best", "UI/LosePanel/Total"})
        EXPECT_EQ(label(text), "") << text;
    EXPECT_EQ(storeWrites(), 0u);
    // The check repeats: a panel hidden by something else comes back the next frame.
    h.object("UI/LosePanel").setActive(false);
    h.frame();
    EXPECT_TRUE(active("UI/LosePanel"));
}

}  // namespace
}  // namespace tarmac::test
