#pragma once
/// A recording of one launch's inputs, frame by frame, and its file format. Replays are inputs, not state
/// samples: fed back to a launch with the same seed and settings they play back exactly.
///
/// The file: the magic "TARMACRP", a format version, the header (build, seed, launch settings, the final
/// hash), the frames coded against the frame before them, and a checksum of all that precedes it. Readers
/// check every size against the limits below before they allocate, so a hostile file costs nothing.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/replay/byte_coding.hpp"
#include "host/host.hpp"

namespace tarmac::replay {

inline constexpr std::uint16_t kFormatVersion = 1;

/// Limits a file must keep. An hour of driving at 60 frames a second codes to well under 1 MB.
struct Limits {
    static constexpr std::size_t kFileBytes = 16u << 20;
    static constexpr std::uint32_t kFrames = 10'000'000;
    static constexpr std::size_t kText = kTextBytes;
    static constexpr std::uint32_t kLaunchSettings = 256;
    static constexpr std::uint32_t kTouchesPerFrame = 16;
    static constexpr std::uint32_t kEventsPerFrame = 64;
    /// Longer than any frame a launch can run (a headless delta is at most 1 s).
    static constexpr std::uint32_t kFrameMicros = 1'000'000;
};

/// A press, a typed text or an operation call, naming its target by object path; or the developer view's
/// handling tuning, which has no target.
struct InputEvent {
    enum class Kind : std::uint8_t { Press = 0, Submit = 1, Invoke = 2, Tune = 3 };
    Kind kind = Kind::Press;
    std::string path;
    /// The typed text of a Submit, the operation name of an Invoke, the preset's number of a Tune ("reset"
    /// for back to the global preset); empty for a Press.
    std::string text;
    bool operator==(const InputEvent&) const = default;
};

/// What one frame fed the engine.
struct FrameInput {
    /// The frame's real duration, in whole microseconds: a recording launch runs on these rounded deltas so
    /// that the playback sees the very same numbers.
    std::uint32_t deltaMicros = 0;
    DrivingInput driving;
    std::vector<Touch> touches;
    std::vector<InputEvent> events;
    /// The window had taken the screen over (the pause menu, an advertisement): the scene did not step.
    bool suspended = false;
};

struct Header {
    /// The build that made the file; another build plays it too, but says so.
    std::string build;
    std::uint64_t seed = 0;
    /// The launch's own settings (store, screen, first scene...), as the recorder's caller names them.
    std::vector<std::pair<std::string, std::string>> launch;
    /// The hash of the final scene, once the recording has ended.
    std::optional<std::uint64_t> finalHash;
};

/// Codes frames as they come, into a buffer reserved up front: a steady frame allocates nothing.
class Recorder {
public:
    explicit Recorder(std::size_t reserveBytes = 1u << 20);
    void frame(std::uint32_t deltaMicros, const DrivingInput& driving, std::span<const Touch> touches,
               std::span<const InputEvent> events, bool suspended = false);
    std::uint32_t frameCount() const { return frames_; }
    /// The whole file, with the header and the checksum.
    std::vector<std::uint8_t> finish(const Header& header);
    /// The file as it would be finished now, while the recording goes on untouched.
    std::vector<std::uint8_t> snapshot(const Header& header) const;

private:
    void flushRun();

    std::vector<std::uint8_t> body_;
    std::uint32_t frames_ = 0;
    std::uint32_t sameRun_ = 0;
    std::uint32_t lastDelta_ = 0;
    DrivingInput lastDriving_;
    bool lastSuspended_ = false;
    std::vector<Touch> lastTouches_;
};

/// A file read and checked whole; its frames are decoded one at a time with `Playback`.
struct Recording {
    Header header;
    std::uint32_t frameCount = 0;
    std::vector<std::uint8_t> body;
};

/// The checksum that ends a file, over all the bytes before it.
std::uint64_t checksum(std::span<const std::uint8_t> bytes);

/// Reads a whole file, checking the magic, version, limits, checksum and every frame.
std::variant<Recording, ReadError> read(std::span<const std::uint8_t> bytes);
/// "FILE: byte N: what", the one line a bad file gets.
std::string describe(std::string_view fileName, const ReadError& error);

/// Steps through a checked recording's frames.
class Playback {
public:
    explicit Playback(const Recording& recording) : recording_(recording) {}
    /// Fills the next frame; false after the last.
    bool next(FrameInput& frame);
    std::uint32_t framesPlayed() const { return played_; }

private:
    const Recording& recording_;
    std::size_t offset_ = 0;
    std::uint32_t played_ = 0;
    std::uint32_t sameLeft_ = 0;
    FrameInput current_;
};

}  // namespace tarmac::replay
