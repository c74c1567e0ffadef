/*
 * Runs the recorder, the reader and playback against one another and checks that frames come out
 * as they went in. Good files come from feeding frames to a recorder and finishing it; the reader
 * turns them into a recording that playback hands back frame by frame. Most bad files start as a
 * good one-frame file whose bytes are edited at known offsets, and are signed again where the
 * fault to be found lies beyond the checksum.
 */
#include "engine/replay/replay_file.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace tarmac::replay {
namespace {

using Bytes = std::vector<std::uint8_t>;

/// A drive of a few seconds: jittering frame lengths, the throttle and steering as keys move them, a thumb
/// on the screen, a press and a typed plate.
std::vector<FrameInput> sampleDrive() {
    std::vector<FrameInput> frames;
    for (int i = 0; i < 300; ++i) {
        FrameInput f;
        // Frames 0, 7, 14 and so on last 16,707 microseconds, the rest 16,667, so equal lengths
        // come in runs of six.
        f.deltaMicros = 16'667 + (i % 7 == 0 ? 40 : 0);
        f.driving.throttle = i > 20 ? 1.0f : 0.0f;
        f.driving.steer = (i / 60) % 2 ? -0.5f : 0.25f;
        f.driving.handbrake = i > 200 && i < 230;
        f.suspended = i > 250 && i < 260;
        // The touch lasts from frame 101 to 139: it begins on 101 and then moves one unit along x
        // a frame.
        if (i > 100 && i < 140)
            f.touches.push_back(
                {3, i == 101 ? TouchPhase::Began : TouchPhase::Moved, {200.0f + i, 80.0f}, {1, 0}});
        if (i == 5) f.events.push_back({InputEvent::Kind::Press, "Canvas/Play", ""});
        if (i == 6) f.events.push_back({InputEvent::Kind::Submit, "Plate/Input", "TARMAC 1"});
        if (i == 6) f.events.push_back({InputEvent::Kind::Invoke, "Menu", "Car12Select"});
        if (i == 7) f.events.push_back({InputEvent::Kind::Tune, "", "3"});
        frames.push_back(f);
    }
    return frames;
}

Bytes record(const std::vector<FrameInput>& frames, const Header& header) {
    Recorder recorder;
    for (const FrameInput& f : frames)
        recorder.frame(f.deltaMicros, f.driving, f.touches, f.events, f.suspended);
    return recorder.finish(header);
}

// A read error becomes a non-fatal failure showing the reader's own line; the empty recording lets
// the caller's later checks still run.
Recording readOrFail(const Bytes& file) {
    auto result = read(file);
    if (auto* error = std::get_if<ReadError>(&result)) {
        ADD_FAILURE() << describe("test", *error);
        return {};
    }
    return std::get<Recording>(std::move(result));
}

// Floats are compared exactly, since playback must return the recorded values and not near ones.
// The touch counts are compared first because the loop indexes both lists.
bool sameFrame(const FrameInput& a, const FrameInput& b) {
    if (a.deltaMicros != b.deltaMicros || a.driving.throttle != b.driving.throttle ||
        a.driving.brake != b.driving.brake || a.driving.steer != b.driving.steer ||
        a.driving.handbrake != b.driving.handbrake || a.suspended != b.suspended || a.events != b.events ||
        a.touches.size() != b.touches.size())
        return false;
    for (std::size_t i = 0; i < a.touches.size(); ++i) {
        const Touch &x = a.touches[i], &y = b.touches[i];
        if (x.fingerId != y.fingerId || x.phase != y.phase || x.position.x != y.position.x ||
            x.position.y != y.position.y || x.deltaPosition.x != y.deltaPosition.x)
            return false;
    }
    return true;
}

TEST(ReplayFile, PlaysBackEveryFrameAsRecorded) {
    const auto frames = sampleDrive();
    // Two launch settings and a final hash are given so that the optional parts of the header make
    // the round trip too.
    const Header header{"tarmac test", 42, {{"store", ":memory:"}, {"scene", "open-world 0"}}, 0x1234abcdull};
    const Recording recording = readOrFail(record(frames, header));
    EXPECT_EQ(recording.header.build, "tarmac test");
    EXPECT_EQ(recording.header.seed, 42u);
    EXPECT_EQ(recording.header.launch, header.launch);
    EXPECT_EQ(recording.header.finalHash, header.finalHash);

    Playback playback(recording);
    FrameInput frame;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        ASSERT_TRUE(playback.next(frame)) << "frame " << i;
        ASSERT_TRUE(sameFrame(frame, frames[i])) << "frame " << i;
    }
    EXPECT_FALSE(playback.next(frame));
}

TEST(ReplayFile, ASnapshotHoldsTheFramesSoFarAndLeavesTheRecordingAsItWas) {
    // Two things are at stake: the snapshot must read as a complete file of 174 frames, and the
    // recorder must then go on to the same bytes as one that was not interrupted.
    const auto frames = sampleDrive();
    const Header header{"tarmac test", 42, {}, std::nullopt};
    Recorder snapshotted;
    // Frame 173 ends inside a run of equal frames, which the snapshot must close without closing it here.
    for (std::size_t i = 0; i < 174; ++i)
        snapshotted.frame(frames[i].deltaMicros, frames[i].driving, frames[i].touches, frames[i].events,
                          frames[i].suspended);
    const Recording early = readOrFail(snapshotted.snapshot(header));
    EXPECT_EQ(early.frameCount, 174u);
    Playback playback(early);
    FrameInput frame;
    for (std::size_t i = 0; i < 174; ++i) {
        ASSERT_TRUE(playback.next(frame)) << "frame " << i;
        ASSERT_TRUE(sameFrame(frame, frames[i])) << "frame " << i;
    }
    EXPECT_FALSE(playback.next(frame));
    for (std::size_t i = 174; i < frames.size(); ++i)
        snapshotted.frame(frames[i].deltaMicros, frames[i].driving, frames[i].touches, frames[i].events,
                          frames[i].suspended);
    EXPECT_EQ(snapshotted.finish(header), record(frames, header));
}

TEST(ReplayFile, AnHourOfDrivingFitsInUnderOneMegabyte) {
    Recorder recorder;
    DrivingInput driving;
    std::vector<Touch> touches;
    // An hour at 60 frames a second is 216,000 frames, so 1,048,576 bytes leave under 4.9 bytes a
    // frame.
    constexpr int kFrames = 60 * 60 * 60;
    for (int i = 0; i < kFrames; ++i) {
        // The keys change about twice a second; a window's frame lengths jitter all the time.
        if (i % 31 == 0) driving.steer = driving.steer == 0 ? 1.0f : 0.0f;
        if (i % 97 == 0) driving.throttle = driving.throttle == 0 ? 1.0f : 0.0f;
        // Lengths run from 16,600 to 16,799. As 7919 shares no factor with 200, all 200 values
        // come up before one repeats. The largest product, 215,999 * 7919, is about 1.71 billion
        // and fits a 32-bit int.
        recorder.frame(16'600 + static_cast<std::uint32_t>((i * 7919) % 200), driving, touches, {});
    }
    const Bytes file = recorder.finish({});
    EXPECT_LT(file.size(), 1u << 20);
    EXPECT_EQ(readOrFail(file).frameCount, static_cast<std::uint32_t>(kFrames));
}

// --- Damaged and hostile files ---------------------------------------------------------------------------

/// Sets the checksum right again, as a hostile file would.
Bytes resigned(Bytes file) {
    // The last eight bytes are the checksum of all before them, so the file must hold at least
    // eight. With a stale sum, a damaged field would be reported as a checksum error instead.
    file.resize(file.size() - 8);
    // Start value, factor and the order of xor before multiply must match the reader's. The
    // product wraps at 64 bits.
    std::uint64_t hash = 1469598103934665603ull;
    for (std::uint8_t b : file)
        hash = (hash ^ b) * 1099511628211ull;
    for (int i = 0; i < 8; ++i)
        file.push_back(static_cast<std::uint8_t>(hash >> (8 * i)));
    return file;
}

/// The offset of the frame data in a file made by `record` with an empty header: magic 8, version 2, build
/// length 1, seed 8, setting count 1, hash flag 1 and hash 8, then the two counts.
std::size_t bodyOffset(const Bytes& file) {
    // 8 + 2 + 1 + 8 + 1 + 1 + 8 = 29. A count holds seven bits a byte, with the top bit set while
    // more bytes follow; at++ also steps past the last byte, so a one-byte count moves the offset
    // by one.
    std::size_t at = 29;
    for (int counts = 0; counts < 2; ++counts)
        while (file[at++] & 0x80) {
        }
    return at;
}

// The empty header is what makes the offsets of bodyOffset hold; a build name or a setting would
// shift them.
Bytes oneFrameFile(const FrameInput& frame) {
    return record({frame}, {});
}

struct BadFile {
    const char* name;
    std::function<Bytes()> make;
    const char* says;
};

void PrintTo(const BadFile& c, std::ostream* os) {
    *os << c.name;
}

class ReplayBadFile : public testing::TestWithParam<BadFile> {};

TEST_P(ReplayBadFile, IsRefusedWithOneClearLine) {
    const auto result = read(GetParam().make());
    ASSERT_TRUE(std::holds_alternative<ReadError>(result));
    const std::string line = describe("run.tmr", std::get<ReadError>(result));
    EXPECT_NE(line.find(GetParam().says), std::string::npos) << line;
    // rfind from position 0 can match at the start alone, so this is a prefix test: file name
    // first, then the byte offset.
    EXPECT_EQ(line.rfind("run.tmr: byte ", 0), 0u) << line;
}

FrameInput touching() {
    FrameInput f;
    f.deltaMicros = 20'000;
    f.touches.push_back({1, TouchPhase::Began, {10, 10}, {0, 0}});
    return f;
}

// CutShort and OneByteFlipped are not signed again, so the checksum itself refuses them. Oversized
// is one byte over the limit and all zeros, yet must be refused for its size and not for its
// missing magic.
INSTANTIATE_TEST_SUITE_P(
    Replays, ReplayBadFile,
    testing::Values(BadFile{"Empty", [] { return Bytes{}; }, "not a tarmac replay"},
                    BadFile{"AnotherFormat", [] { return Bytes{'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0, 0}; },
                            "not a tarmac replay"},
                    BadFile{"NewerVersion",
                            [] {
                                Bytes f = oneFrameFile(touching());
                                // Byte 8, right after the magic, is the low byte of the two-byte
                                // version.
                                f[8] = 9;
                                return resigned(f);
                            },
                            "format version 9"},
                    BadFile{"CutShort",
                            [] {
                                Bytes f = oneFrameFile(touching());
                                f.resize(f.size() / 2);
                                return f;
                            },
                            "checksum"},
                    BadFile{"OneByteFlipped",
                            [] {
                                Bytes f = oneFrameFile(touching());
                                f[bodyOffset(f) + 2] ^= 0x10;
                                return f;
                            },
                            "checksum"},
                    BadFile{"FrameCountOverTheLimit",
                            [] {
                                Bytes f = oneFrameFile(touching());
                                const std::size_t at = 29;
                                // Four bytes of seven set bits and a last one of four make 32 set
                                // bits: 4,294,967,295. They replace the single byte that held the
                                // count 1.
                                Bytes huge{0xff, 0xff, 0xff, 0xff, 0x0f};
                                f.erase(f.begin() + at, f.begin() + at + 1);
                                f.insert(f.begin() + at, huge.begin(), huge.end());
                                return resigned(f);
                            },
                            "over the limit"},
                    BadFile{"TooManyTouches",
                            [] {
                                Bytes f = oneFrameFile(touching());
                                // The frame's tag is its first byte, then the length, then the touch count.
                                std::size_t at = bodyOffset(f) + 1;
                                while (f[at++] & 0x80) {
                                }
                                // 100 is below 128, so it still fits the one byte that held the
                                // count 1.
                                f[at] = 100;
                                return resigned(f);
                            },
                            "touch count 100"},
                    BadFile{"ThrottleNotANumber",
                            [] {
                                FrameInput frame;
                                // With the throttle alone set, its four bytes come straight after
                                // the tag, where the copy below overwrites them.
                                frame.driving.throttle = 0.5f;
                                Bytes f = oneFrameFile(frame);
                                const float nan = std::numeric_limits<float>::quiet_NaN();
                                std::memcpy(&f[bodyOffset(f) + 1], &nan, 4);
                                return resigned(f);
                            },
                            "throttle out of range"},
                    BadFile{"UnknownField",
                            [] {
                                Bytes f = oneFrameFile(touching());
                                // The tag's top bit marks a field the reader has no meaning for.
                                f[bodyOffset(f)] |= 0x80;
                                return resigned(f);
                            },
                            "does not know"},
                    BadFile{"FewerFramesThanCounted",
                            [] {
                                Bytes f = oneFrameFile(touching());
                                // The frame count at 29 now promises two frames while the data
                                // holds one.
                                f[29] = 2;
                                return resigned(f);
                            },
                            "fewer frames"},
                    BadFile{"Oversized", [] { return Bytes(Limits::kFileBytes + 1, 0); }, "larger than"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace tarmac::replay
