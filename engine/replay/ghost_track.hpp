#pragma once
/// A ghost: where the driven car was at every fixed step of one attempt, kept to be drawn in the next
/// attempt. It is a pose track, not physics, so it shows the very run it was sampled from and no rule ever
/// meets it.
///
/// The file: the magic "TARMACGH", a format version, the scene, the score, the poses (each float's bits
/// coded against the same float one step before), and the checksum that ends a replay file too.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/replay/byte_coding.hpp"
#include "host/math.hpp"

namespace tarmac::replay {

inline constexpr std::uint16_t kGhostFormatVersion = 1;

struct TrackPose {
    Vec3 position;
    Quat rotation;
    bool operator==(const TrackPose& o) const {
        return position == o.position && rotation.x == o.rotation.x && rotation.y == o.rotation.y &&
               rotation.z == o.rotation.z && rotation.w == o.rotation.w;
    }
};

/// How an attempt did: a distance, where more is better, or a time, where less is.
struct GhostScore {
    enum class Order : std::uint8_t { MoreWins = 0, LessWins = 1 };
    Order order = Order::MoreWins;
    double value = 0;
    /// True when this attempt did better than `other` (a score kept in another order never stands).
    bool beats(const GhostScore& other) const;
    bool operator==(const GhostScore&) const = default;
};

struct GhostTrack {
    /// The scene it was driven in, which is the scene that shows it.
    std::string scene;
    GhostScore score;
    /// One pose per fixed step from the scene's start.
    std::vector<TrackPose> poses;
};

struct GhostLimits {
    /// Twenty minutes of fixed steps; an attempt driven longer keeps its first twenty minutes.
    static constexpr std::uint32_t kSteps = 60'000;
    /// A coded pose takes at most 35 bytes.
    static constexpr std::size_t kFileBytes = 64 + kTextBytes + kSteps * 35;
};

/// Samples the driven car once per fixed step into storage reserved up front: a steady step allocates
/// nothing.
class GhostRecorder {
public:
    GhostRecorder() { poses_.reserve(GhostLimits::kSteps); }
    void step(const TrackPose& pose) {
        if (poses_.size() < GhostLimits::kSteps) poses_.push_back(pose);
    }
    /// A new attempt starts with no poses, keeping the storage.
    void restart() { poses_.clear(); }
    std::span<const TrackPose> poses() const { return poses_; }

private:
    std::vector<TrackPose> poses_;
};

std::vector<std::uint8_t> writeGhost(const GhostTrack& track);
/// Reads a whole ghost file, checking the magic, version, limits, checksum and every pose.
std::variant<GhostTrack, ReadError> readGhost(std::span<const std::uint8_t> bytes);

}  // namespace tarmac::replay
