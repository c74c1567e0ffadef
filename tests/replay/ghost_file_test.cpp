// Ghost pose tracks: their file, the shelf that keeps each scene's best one, and how attempts are scored.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/replay/ghost_shelf.hpp"
#include "engine/replay/ghost_track.hpp"
#include "engine/replay/replay_file.hpp"
#include "frontend/ghost_car.hpp"

namespace tarmac::replay {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Order = GhostScore::Order;

/// A car weaving down a road for `steps` fixed steps, turning as it goes, from `start`.
GhostTrack weave(std::string scene, GhostScore score, int steps = 500, Vec3 start = {}) {
    GhostTrack track{std::move(scene), score, {}};
    for (int i = 0; i < steps; ++i) {
        // Each step is 0.02 s and moves the car 0.5 m along z, so n steps end at 0.5 * (n - 1).
        // The first x is 3 * sin(0) = 0, which the PoseFarAway case below relies on.
        const float t = static_cast<float>(i) * 0.02f;
        track.poses.push_back(
            {start + Vec3{3 * std::sin(t), 0.4f, 25 * t}, Quat::axisAngle({0, 1, 0}, 20 * std::cos(t))});
    }
    return track;
}

// ADD_FAILURE marks the test as failed but does not leave it, so the caller goes on with an empty
// track.
GhostTrack readOrFail(const Bytes& file) {
    auto result = readGhost(file);
    if (auto* error = std::get_if<ReadError>(&result)) {
        ADD_FAILURE() << describe("test", *error);
        return {};
    }
    return std::get<GhostTrack>(std::move(result));
}

TEST(GhostFile, EveryPoseReadsBackExactly) {
    GhostRecorder recorder;
    const GhostTrack drive = weave("Highway", {Order::MoreWins, 1234.5});
    for (const TrackPose& p : drive.poses)
        recorder.step(p);
    // The file is made from the recorder's poses and compared with the drive's own, so neither the
    // recorder nor the file may alter one.
    const GhostTrack track{"Highway", drive.score, {recorder.poses().begin(), recorder.poses().end()}};
    const GhostTrack back = readOrFail(writeGhost(track));
    EXPECT_EQ(back.scene, "Highway");
    EXPECT_EQ(back.score, drive.score);
    ASSERT_EQ(back.poses.size(), drive.poses.size());
    for (std::size_t i = 0; i < drive.poses.size(); ++i)
        ASSERT_EQ(back.poses[i], drive.poses[i]) << "step " << i;
}

TEST(GhostFile, TwentyMinutesAreKeptAndNoMore) {
    GhostRecorder recorder;
    // z carries the step number, so the last pose read back shows which ones were dropped: the ten
    // past the limit, not the earliest.
    for (std::uint32_t i = 0; i < GhostLimits::kSteps + 10; ++i)
        recorder.step({{0, 0, static_cast<float>(i)}, {}});
    ASSERT_EQ(recorder.poses().size(), GhostLimits::kSteps);
    const Bytes file =
        writeGhost({"Race", {Order::LessWins, 1}, {recorder.poses().begin(), recorder.poses().end()}});
    // The reader refuses files over this size, so the longest track a recorder can hold has to
    // fit.
    EXPECT_LE(file.size(), GhostLimits::kFileBytes);
    EXPECT_EQ(readOrFail(file).poses.back().position.z, static_cast<float>(GhostLimits::kSteps - 1));
}

/// Puts a fresh checksum on a changed file, so that the fault itself is what the reader meets.
Bytes resealed(Bytes file) {
    // The last eight bytes are the checksum of all those before them, stored lowest byte first.
    // The file must have at least eight bytes.
    file.resize(file.size() - 8);
    const std::uint64_t sum = checksum(file);
    for (int i = 0; i < 8; ++i)
        file.push_back(static_cast<std::uint8_t>(sum >> (8 * i)));
    return file;
}

struct BadGhost {
    const char* name;
    // Takes a copy of a good file and returns the broken one; `says` is a piece of the error line
    // it must lead to.
    std::function<Bytes(Bytes)> damage;
    const char* says;
};

void PrintTo(const BadGhost& bad, std::ostream* out) {
    *out << bad.name;
}

class GhostBadFile : public testing::TestWithParam<BadGhost> {};

TEST_P(GhostBadFile, IsRefusedWithOneClearLine) {
    // The offsets in the table hold for this file only: they need the four-letter scene name and a
    // step count, 40, that fits in one byte.
    const Bytes good = writeGhost(weave("Race", {Order::LessWins, 500}, 40));
    auto result = readGhost(GetParam().damage(good));
    ASSERT_TRUE(std::holds_alternative<ReadError>(result));
    const std::string line = describe("ghost-Race.tgh", std::get<ReadError>(result));
    EXPECT_NE(line.find(GetParam().says), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
}

// After the magic (8 bytes) and the version (byte 8) comes the scene name "Race" (its length at byte 9), then
// the score's order.
constexpr std::size_t kOrderAt = 8 + 1 + 1 + 4;

INSTANTIATE_TEST_SUITE_P(
    Table, GhostBadFile,
    testing::Values(
        BadGhost{"Empty", [](Bytes) { return Bytes{}; }, "not a ghost file"},
        BadGhost{"AReplayInstead",
                 [](Bytes b) {
                     // The last byte of the magic. The checksum is left stale on purpose: the
                     // answer must still be about the kind of file, so the magic is looked at
                     // first.
                     b[7] = 'P';
                     return b;
                 },
                 "not a ghost file"},
        BadGhost{"Truncated",
                 [](Bytes b) {
                     // The magic survives the cut, but the last eight bytes are no longer the
                     // checksum that was written.
                     b.resize(b.size() / 2);
                     return b;
                 },
                 "checksum"},
        BadGhost{"OneBitFlipped",
                 [](Bytes b) {
                     b[b.size() / 2] ^= 4;
                     return b;
                 },
                 "checksum"},
        BadGhost{"NewerVersion",
                 [](Bytes b) {
                     // Without the fresh checksum the reader would stop at the mismatch and never
                     // get to the version.
                     b[8] = 9;
                     return resealed(b);
                 },
                 "format version 9"},
        BadGhost{"UnknownOrder",
                 [](Bytes b) {
                     b[kOrderAt] = 7;
                     return resealed(b);
                 },
                 "score order 7"},
        BadGhost{"HugeSceneName",
                 [](Bytes b) {
                     // The length takes seven bits per byte, lowest first, with the high bit
                     // meaning that more follow: 0xff, 0x7f reads as 127 + 128 * 127 = 16383.
                     b[9] = 0xff;
                     b.insert(b.begin() + 10, 0x7f);
                     return resealed(b);
                 },
                 "over the limit"},
        BadGhost{"MoreStepsThanBytes",
                 [](Bytes b) {
                     // The order byte and eight bytes of score value put the count at kOrderAt +
                     // 9. It now claims 16296 poses where 40 are stored.
                     b[kOrderAt + 9] = 0xa8;  // the step count, 40, becomes two bytes: 40 + 128 * 0x7f
                     b.insert(b.begin() + static_cast<std::ptrdiff_t>(kOrderAt + 10), 0x7f);
                     return resealed(b);
                 },
                 "more than the file holds"},
        BadGhost{
            "PoseFarAway",
            [](Bytes b) {
                // The first x, 0, becomes the bits 0x7f000000: a float past any scene's reach.
                b[kOrderAt + 10] = 0x80;
                // With the 0x80 before them these five bytes carry 0x7f000000 in groups of seven
                // bits. That float is 2^127, which is finite, so a check for infinity or NaN alone
                // would let it through.
                b.insert(b.begin() + static_cast<std::ptrdiff_t>(kOrderAt + 11), {0x80, 0x80, 0xf8, 0x07});
                return resealed(b);
            },
            "pose 0 is out of range"},
        BadGhost{"TrailingBytes",
                 [](Bytes b) {
                     // The extra byte goes in front of the old checksum, which resealed() then
                     // cuts off and replaces, so it ends up right after the last pose.
                     b.insert(b.end() - 8, 0);
                     return resealed(b);
                 },
                 "bytes after the last pose"},
        BadGhost{"OverTheSizeLimit",
                 [](Bytes b) {
                     // Growing the file fills it with zeros and leaves the magic intact. The
                     // checksum no longer fits either, so the size has to be judged before it.
                     b.resize(GhostLimits::kFileBytes + 1);
                     return b;
                 },
                 "longer than the limit"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

class GhostShelfTest : public testing::Test {
protected:
    void SetUp() override {
        // A folder named after the test keeps the tests apart when they run at the same time;
        // clearing it first removes what an aborted run left behind.
        folder =
            std::filesystem::temp_directory_path() /
            ("tarmac-ghosts-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
    std::string problem;
};

TEST_F(GhostShelfTest, KeepsOnlyABetterAttempt) {
    GhostShelf shelf(folder);
    EXPECT_FALSE(shelf.load("Highway", problem));
    EXPECT_TRUE(shelf.offer(weave("Highway", {Order::MoreWins, 800}), problem));
    EXPECT_FALSE(shelf.offer(weave("Highway", {Order::MoreWins, 700}), problem));
    // The refused 700 must not have touched the file.
    EXPECT_EQ(shelf.load("Highway", problem)->score.value, 800);
    EXPECT_TRUE(shelf.offer(weave("Highway", {Order::MoreWins, 900}), problem));
    EXPECT_EQ(shelf.load("Highway", problem)->score.value, 900);
    EXPECT_TRUE(shelf.offer(weave("Race", {Order::LessWins, 300}), problem));
    EXPECT_FALSE(shelf.offer(weave("Race", {Order::LessWins, 301}), problem));
    EXPECT_TRUE(shelf.offer(weave("Race", {Order::LessWins, 299}), problem));
    EXPECT_TRUE(problem.empty()) << problem;
}

TEST_F(GhostShelfTest, ADamagedGhostIsOneLineAndABetterRunReplacesIt) {
    GhostShelf shelf(folder);
    ASSERT_TRUE(shelf.offer(weave("Race", {Order::LessWins, 300}), problem));
    // Opening for both reading and writing keeps the contents, where writing alone would empty the
    // file. Only the first four bytes, part of the magic, are spoiled.
    std::fstream(shelf.fileOf("Race"), std::ios::in | std::ios::out | std::ios::binary).write("JUNK", 4);
    EXPECT_FALSE(shelf.load("Race", problem));
    EXPECT_NE(problem.find("ghost-Race.tgh: byte 0: not a ghost file"), std::string::npos) << problem;
    EXPECT_EQ(problem.find('\n'), std::string::npos);
    // 400 is worse than the 300 kept before, but a ghost that cannot be read has no score to
    // defend.
    EXPECT_TRUE(shelf.offer(weave("Race", {Order::LessWins, 400}), problem));
    EXPECT_TRUE(shelf.load("Race", problem));
}

TEST_F(GhostShelfTest, StaysWithinItsBudgetDroppingTheOldestFirst) {
    const auto oneGhost = writeGhost(weave("A", {Order::MoreWins, 1})).size();
    // Room for two and a half ghosts of nearly equal size: the third offer has to push one out.
    GhostShelf shelf(folder, 2 * oneGhost + oneGhost / 2);
    for (const char* scene : {"A", "B", "C"}) {
        ASSERT_TRUE(shelf.offer(weave(scene, {Order::MoreWins, 1}), problem));
        // File times are coarse on some file systems; the order of keeping is what counts.
        std::filesystem::last_write_time(shelf.fileOf(scene), std::filesystem::file_time_type::clock::now() +
                                                                  std::chrono::seconds(scene[0] - 'A'));
    }
    EXPECT_FALSE(shelf.load("A", problem));
    EXPECT_TRUE(shelf.load("B", problem));
    EXPECT_TRUE(shelf.load("C", problem));
}

TEST_F(GhostShelfTest, ASceneNameNeverLeavesTheFolder) {
    GhostShelf shelf(folder);
    // Dots and slashes each become an underscore, so the name has no separator left that could
    // lead to another folder.
    EXPECT_EQ(shelf.fileOf("../../etc/passwd").parent_path(), folder);
    EXPECT_EQ(shelf.fileOf("../../etc/passwd").filename(), "ghost-______etc_passwd.tgh");
}

TEST(GhostScoring, AnAttemptCutShortNeverReplacesAWholeRace) {
    using frontend::attemptWins;
    const GhostTrack kept = weave("Race", {Order::LessWins, 500}, 500);
    GhostTrack quickButShort = weave("Race", {Order::LessWins, 200}, 200);
    GhostTrack quickerWhole = weave("Race", {Order::LessWins, 450}, 450);
    // 450 steps end at z = 224.5, 25 m before the kept run's 249.5. Giving it the same last pose
    // makes it count as a whole race.
    quickerWhole.poses.back() = kept.poses.back();
    // Its score of 200 would beat 500, but it stops at z = 99.5, far from where the kept run
    // ended.
    EXPECT_FALSE(attemptWins(SceneSet::CityCareer, quickButShort, &kept));
    EXPECT_TRUE(attemptWins(SceneSet::CityCareer, quickerWhole, &kept));
    // With no kept run there is no finish to compare with, so even the short attempt wins.
    EXPECT_TRUE(attemptWins(SceneSet::CityCareer, quickButShort, nullptr));
    // On the highway going farther is the whole point, wherever the run ends.
    const auto farther = frontend::attemptScore(SceneSet::Highway, weave("H", {}, 600).poses);
    // The score is worked out from the poses alone: 600 steps reach z = 299.5 and 300 steps z =
    // 149.5.
    const auto nearer = frontend::attemptScore(SceneSet::Highway, weave("H", {}, 300).poses);
    EXPECT_EQ(farther.order, Order::MoreWins);
    EXPECT_TRUE(farther.beats(nearer));
    EXPECT_FALSE(nearer.beats(farther));
}

}  // namespace
}  // namespace tarmac::replay
