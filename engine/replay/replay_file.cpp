/*
 * Codes input frames as differences from the frame before, wraps them in a checksummed file, and
 * reads them back. The recorder and the decoder each keep the previous frame, both starting from
 * the same defaults, so they must handle fields in the same order and frames strictly in sequence.
 * `read` checks the checksum and then decodes every frame once before it hands out a recording.
 * Playback decodes the same body again, holding one frame and the number of times it is still to
 * be played.
 */
#include "engine/replay/replay_file.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/replay/byte_coding.hpp"

namespace tarmac::replay {
namespace {

constexpr char kMagic[8] = {'T', 'A', 'R', 'M', 'A', 'C', 'R', 'P'};

/// The fields a coded frame carries; a tag of 0 is a run of frames equal to the one before.
enum FieldBit : std::uint8_t {
    kDelta = 1,
    kThrottle = 2,
    kBrake = 4,
    kSteer = 8,
    kFlags = 16,
    kTouches = 32,
    kEvents = 64,
};
// The sum of the seven bits above; bit 128 is free, and a new field must be added here or the
// decoder refuses it.
constexpr std::uint8_t kKnownFields = 127;
/// The bits of the flags field.
constexpr std::uint8_t kHandbrakeFlag = 1, kSuspendedFlag = 2;

// Both states share one byte, so a change in either writes both. `flags(true, true)` also gives
// the decoder its mask of known bits.
std::uint8_t flags(bool handbrake, bool suspended) {
    return static_cast<std::uint8_t>((handbrake ? kHandbrakeFlag : 0) | (suspended ? kSuspendedFlag : 0));
}

// Compares counts, order and exact values: with any tolerance, a small movement would be dropped
// and the playback would drift from the recording.
bool sameTouches(std::span<const Touch> a, std::span<const Touch> b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Touch& x, const Touch& y) {
        return x.fingerId == y.fingerId && x.phase == y.phase && x.position.x == y.position.x &&
               x.position.y == y.position.y && x.deltaPosition.x == y.deltaPosition.x &&
               x.deltaPosition.y == y.deltaPosition.y;
    });
}

/// Decodes one coded frame over the frame before it. Runs of equal frames come back as their length, which
/// the caller plays out. The one decoder serves both the check in `read` and the playback.
std::uint32_t decodeFrame(Reader& in, FrameInput& frame) {
    const std::uint8_t tag = in.byte();
    if (in.failed()) return 0;
    if (tag == 0) {
        // A run repeats the frame before it, without its events.
        frame.events.clear();
        // A run of zero is refused because a result of 0 tells callers that nothing was decoded.
        const auto run = in.count(Limits::kFrames, "a run of");
        if (run == 0 && !in.failed()) in.fail("an empty run of frames");
        return run;
    }
    // An unknown field has no known length, so nothing after it could be found.
    if (tag & ~kKnownFields) {
        in.fail("a frame field this build does not know");
        return 0;
    }
    frame.events.clear();
    if (tag & kDelta) {
        // The sum is signed and 64 bits wide, so that a result below zero is seen and refused
        // instead of wrapping. From 16667, a coded -67 gives 16600.
        const std::int64_t next = static_cast<std::int64_t>(frame.deltaMicros) + in.signedVarint();
        if (next < 0 || next > Limits::kFrameMicros) {
            in.fail("a frame length out of range");
            return 0;
        }
        frame.deltaMicros = static_cast<std::uint32_t>(next);
    }
    // A field whose bit is clear keeps the value already in `frame`, so callers must pass the same
    // object from one frame to the next.
    if (tag & kThrottle) frame.driving.throttle = in.ranged(0, 1, "a throttle");
    if (tag & kBrake) frame.driving.brake = in.ranged(0, 1, "a brake");
    if (tag & kSteer) frame.driving.steer = in.ranged(-1, 1, "a steering angle");
    if (tag & kFlags) {
        const std::uint8_t bits = in.byte();
        if (bits & ~flags(true, true)) in.fail("a frame flag this build does not know");
        frame.driving.handbrake = bits & kHandbrakeFlag;
        frame.suspended = bits & kSuspendedFlag;
    }
    if (tag & kTouches) {
        const auto n = in.count(Limits::kTouchesPerFrame, "a frame's touch count");
        // A count of 0 is how lifted fingers are coded: the touches would otherwise carry over
        // from the frame before.
        frame.touches.resize(n);
        for (Touch& t : frame.touches) {
            t.fingerId = static_cast<int>(in.signedVarint());
            const std::uint8_t phase = in.byte();
            if (phase > static_cast<std::uint8_t>(TouchPhase::Canceled))
                in.fail("a touch phase this build does not know");
            t.phase = static_cast<TouchPhase>(phase);
            constexpr float kScreen = 1e6f;
            t.position = {in.ranged(-kScreen, kScreen, "a touch position"),
                          in.ranged(-kScreen, kScreen, "a touch position")};
            t.deltaPosition = {in.ranged(-kScreen, kScreen, "a touch movement"),
                               in.ranged(-kScreen, kScreen, "a touch movement")};
        }
    }
    if (tag & kEvents) {
        const auto n = in.count(Limits::kEventsPerFrame, "a frame's event count");
        // Unlike touches, events belong to this frame alone; they were cleared above and do not
        // carry over.
        frame.events.resize(n);
        for (InputEvent& e : frame.events) {
            const std::uint8_t kind = in.byte();
            if (kind > static_cast<std::uint8_t>(InputEvent::Kind::Tune))
                in.fail("an input event this build does not know");
            e.kind = static_cast<InputEvent::Kind>(kind);
            in.text(e.path, "an object path of length");
            in.text(e.text, "an event text of length");
        }
    }
    // A fault in any field voids the whole frame, though `frame` may be partly overwritten by
    // then.
    return in.failed() ? 0 : 1;
}

}  // namespace

std::uint64_t checksum(std::span<const std::uint8_t> bytes) {
    // FNV-1a: a damaged file, not a forged one, is what it guards against.
    std::uint64_t hash = 1469598103934665603ull;
    for (std::uint8_t b : bytes) {
        hash ^= b;
        hash *= 1099511628211ull;
    }
    return hash;
}

Recorder::Recorder(std::size_t reserveBytes) {
    body_.reserve(reserveBytes);
    // Touches are cut to this many before they are kept, so storing them never has to grow the
    // buffer.
    lastTouches_.reserve(Limits::kTouchesPerFrame);
}

// Writes the open run as a 0 tag and its length. With no run open it writes nothing, since the
// decoder refuses an empty one.
void Recorder::flushRun() {
    if (sameRun_ == 0) return;
    Writer out(body_);
    out.byte(0);
    out.varint(sameRun_);
    sameRun_ = 0;
}

// Writes only what changed. With unchanged input, deltas of 16667, 16667, 16667 and 16700 code as
// tag 1 with +16667, tag 0 with a run of 2, then tag 1 with +33.
void Recorder::frame(std::uint32_t deltaMicros, const DrivingInput& driving, std::span<const Touch> touches,
                     std::span<const InputEvent> events, bool suspended) {
    // Cut before the comparison, so that what is compared is what would be written, and to the
    // same limits the decoder holds a frame to.
    touches = touches.first(std::min<std::size_t>(touches.size(), Limits::kTouchesPerFrame));
    events = events.first(std::min<std::size_t>(events.size(), Limits::kEventsPerFrame));
    std::uint8_t tag = 0;
    if (deltaMicros != lastDelta_) tag |= kDelta;
    if (driving.throttle != lastDriving_.throttle) tag |= kThrottle;
    if (driving.brake != lastDriving_.brake) tag |= kBrake;
    if (driving.steer != lastDriving_.steer) tag |= kSteer;
    if (driving.handbrake != lastDriving_.handbrake || suspended != lastSuspended_) tag |= kFlags;
    if (!sameTouches(touches, lastTouches_)) tag |= kTouches;
    // Events are not compared with the last frame's: the same button pressed in two frames running
    // is two presses, and neither may fold into a run.
    if (!events.empty()) tag |= kEvents;
    ++frames_;
    if (tag == 0) {
        ++sameRun_;
        return;
    }
    // The run came before this frame, so it has to reach the body first.
    flushRun();
    Writer out(body_);
    out.byte(tag);
    // Widened to signed before subtracting, as a frame shorter than the last gives a negative
    // difference.
    if (tag & kDelta) out.signedVarint(static_cast<std::int64_t>(deltaMicros) - lastDelta_);
    if (tag & kThrottle) out.f32(driving.throttle);
    if (tag & kBrake) out.f32(driving.brake);
    if (tag & kSteer) out.f32(driving.steer);
    if (tag & kFlags) out.byte(flags(driving.handbrake, suspended));
    if (tag & kTouches) {
        out.varint(touches.size());
        for (const Touch& t : touches) {
            out.signedVarint(t.fingerId);
            out.byte(static_cast<std::uint8_t>(t.phase));
            out.f32(t.position.x);
            out.f32(t.position.y);
            out.f32(t.deltaPosition.x);
            out.f32(t.deltaPosition.y);
        }
        // Needed only here: when the bit is clear, the kept touches already equal these.
        lastTouches_.assign(touches.begin(), touches.end());
    }
    if (tag & kEvents) {
        out.varint(events.size());
        for (const InputEvent& e : events) {
            out.byte(static_cast<std::uint8_t>(e.kind));
            out.text(std::string_view(e.path).substr(0, Limits::kText));
            out.text(std::string_view(e.text).substr(0, Limits::kText));
        }
    }
    lastDelta_ = deltaMicros;
    lastDriving_ = driving;
    lastSuspended_ = suspended;
}

namespace {

/// The whole file around a coded body of `frames` frames.
std::vector<std::uint8_t> fileOf(const Header& header, std::uint32_t frames,
                                 std::span<const std::uint8_t> body) {
    std::vector<std::uint8_t> file;
    Writer out(file);
    out.bytes({reinterpret_cast<const std::uint8_t*>(kMagic), sizeof kMagic});
    out.byte(static_cast<std::uint8_t>(kFormatVersion));
    out.byte(static_cast<std::uint8_t>(kFormatVersion >> 8));
    out.text(std::string_view(header.build).substr(0, Limits::kText));
    out.u64(header.seed);
    // The count written must match the pairs that follow, so the cut is made once and used for
    // both.
    const auto settings = std::min<std::size_t>(header.launch.size(), Limits::kLaunchSettings);
    out.varint(settings);
    for (std::size_t i = 0; i < settings; ++i) {
        out.text(std::string_view(header.launch[i].first).substr(0, Limits::kText));
        out.text(std::string_view(header.launch[i].second).substr(0, Limits::kText));
    }
    // The flag tells a missing hash from one that is really 0; the eight bytes are written either
    // way, so the layout stays the same.
    out.byte(header.finalHash ? 1 : 0);
    out.u64(header.finalHash.value_or(0));
    out.varint(frames);
    out.varint(body.size());
    out.bytes(body);
    // The checksum is worked out before its own bytes are appended, so it covers everything ahead
    // of it.
    out.u64(checksum(file));
    return file;
}

}  // namespace

std::vector<std::uint8_t> Recorder::finish(const Header& header) {
    // Frames still counted in the open run are in `frames_` but not yet in the body; without this
    // the file would hold fewer frames than its header says.
    flushRun();
    return fileOf(header, frames_, body_);
}

std::vector<std::uint8_t> Recorder::snapshot(const Header& header) const {
    // The open run is closed on this copy only. `body_` and `sameRun_` stay as they are, so the
    // run can keep growing in the recording itself.
    std::vector<std::uint8_t> body = body_;
    if (sameRun_ > 0) {
        Writer out(body);
        out.byte(0);
        out.varint(sameRun_);
    }
    return fileOf(header, frames_, body);
}

std::variant<Recording, ReadError> read(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > Limits::kFileBytes)
        return ReadError{Limits::kFileBytes, "the file is larger than " +
                                                 std::to_string(Limits::kFileBytes >> 20) +
                                                 " MB, more than any recording"};
    Reader in(bytes);
    const auto magic = in.bytes(sizeof kMagic);
    if (in.failed() || !std::equal(magic.begin(), magic.end(), kMagic))
        return ReadError{0, "not a tarmac replay"};
    const std::uint16_t version = static_cast<std::uint16_t>(in.byte() | (in.byte() << 8));
    if (!in.failed() && (version == 0 || version > kFormatVersion))
        return ReadError{sizeof kMagic, "format version " + std::to_string(version) +
                                            ", and this build reads " + std::to_string(kFormatVersion)};
    // The checksum is checked before anything else is trusted.
    if (bytes.size() < in.offset() + 8) return ReadError{bytes.size(), "the file ends too soon"};
    // The size test above keeps this subtraction from wrapping on a short file.
    const auto payload = bytes.first(bytes.size() - 8);
    Reader tail(bytes.subspan(payload.size()), payload.size());
    if (tail.u64() != checksum(payload))
        return ReadError{payload.size(), "the checksum does not match: the file is damaged"};

    Recording recording;
    Header& header = recording.header;
    in.text(header.build, "a build name of length");
    header.seed = in.u64();
    const auto settings = in.count(Limits::kLaunchSettings, "a launch setting count of");
    // Stops at the first failure, so a broken entry does not lead to more empty ones being added.
    for (std::uint32_t i = 0; i < settings && !in.failed(); ++i) {
        auto& [key, value] = header.launch.emplace_back();
        in.text(key, "a launch setting name of length");
        in.text(value, "a launch setting value of length");
    }
    const bool hasHash = in.byte() != 0;
    const std::uint64_t hash = in.u64();
    if (hasHash) header.finalHash = hash;
    recording.frameCount = in.count(Limits::kFrames, "a frame count of");
    const auto bodySize = in.count(Limits::kFileBytes, "a frame data size of");
    // Kept so that a fault among the frames can be given as a position in the file, not in the
    // body.
    const std::size_t bodyAt = in.offset();
    const auto body = in.bytes(bodySize);
    if (in.failed()) return *in.error();
    // `in` runs over the whole file, checksum included, so this also refuses a body size that
    // reaches into the last eight bytes.
    if (in.offset() != payload.size()) return ReadError{in.offset(), "bytes past the end of the frames"};

    // Walk every frame once, so that a playback never meets a fault halfway.
    Reader frames(body, bodyAt);
    FrameInput frame;
    std::uint64_t decoded = 0;
    while (!frames.atEnd() && !frames.failed()) {
        decoded += decodeFrame(frames, frame);
        // Checked after each step, so a run that overshoots the header's count ends the walk at
        // once.
        if (decoded > recording.frameCount) frames.fail("more frames than the header counts");
    }
    if (frames.failed()) return *frames.error();
    if (decoded != recording.frameCount)
        return ReadError{bodyAt + body.size(), "fewer frames than the header counts"};
    recording.body.assign(body.begin(), body.end());
    return recording;
}

std::string describe(std::string_view fileName, const ReadError& error) {
    return std::string(fileName) + ": byte " + std::to_string(error.offset) + ": " + error.what;
}

// A run of 3 is decoded once and answers three calls from `current_`, which must last between
// calls because the next coded frame builds on it.
bool Playback::next(FrameInput& frame) {
    if (played_ >= recording_.frameCount) return false;
    if (sameLeft_ == 0) {
        Reader in(std::span(recording_.body).subspan(offset_));
        sameLeft_ = decodeFrame(in, current_);
        // The reader starts afresh at `offset_` each time, so its own offset is just the bytes
        // this step used.
        offset_ += in.offset();
        if (sameLeft_ == 0) return false;
    }
    --sameLeft_;
    ++played_;
    frame.deltaMicros = current_.deltaMicros;
    frame.driving = current_.driving;
    // Assigning into the caller's vectors reuses their storage when the same `FrameInput` is
    // passed each time.
    frame.touches.assign(current_.touches.begin(), current_.touches.end());
    frame.events.assign(current_.events.begin(), current_.events.end());
    frame.suspended = current_.suspended;
    return true;
}

}  // namespace tarmac::replay
