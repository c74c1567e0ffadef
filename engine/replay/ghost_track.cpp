/*
 * Ranks scores and turns a ghost track into file bytes and back. Writer and reader must agree on
 * the order of the fields and of the seven floats in a pose, and both carry the previous pose's
 * bits, starting from zeroes, to code and decode the next. The reader settles size, magic and
 * checksum before it parses any field. From then on the first fault sticks in one Reader, which is
 * asked for it at the end.
 */
#include "engine/replay/ghost_track.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/replay/replay_file.hpp"
#include "host/bit_cast.hpp"

namespace tarmac::replay {
namespace {

constexpr char kGhostMagic[8] = {'T', 'A', 'R', 'M', 'A', 'C', 'G', 'H'};
/// Farther than any scene reaches, so a pose past it is a damaged file.
constexpr float kFarthest = 1e6f;

// readGhost rebuilds a pose from these same indices, 0 to 2 for position and 3 to 6 for rotation,
// so a change of order here must be made there too.
std::array<float, 7> floats(const TrackPose& p) {
    return {p.position.x, p.position.y, p.position.z, p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w};
}

}  // namespace

// Comparison is strict, so a tie beats nothing: with MoreWins 120 beats 100, with LessWins 58
// beats 60.
bool GhostScore::beats(const GhostScore& other) const {
    if (order != other.order) return true;
    return order == Order::MoreWins ? value > other.value : value < other.value;
}

std::vector<std::uint8_t> writeGhost(const GhostTrack& track) {
    std::vector<std::uint8_t> file;
    Writer out(file);
    out.bytes({reinterpret_cast<const std::uint8_t*>(kGhostMagic), sizeof kGhostMagic});
    out.varint(kGhostFormatVersion);
    // Cut to the longest text the reader accepts; a longer name would make the whole file
    // unreadable.
    out.text(std::string_view(track.scene).substr(0, kTextBytes));
    out.byte(static_cast<std::uint8_t>(track.score.order));
    out.u64(bitCast<std::uint64_t>(track.score.value));
    const auto steps = std::min<std::size_t>(track.poses.size(), GhostLimits::kSteps);
    out.varint(steps);
    // Each float's bits against the same float a step before: a car moves little in a step, so the high
    // bits mostly cancel, and the coding stays exact.
    std::array<std::uint32_t, 7> last{};
    for (std::size_t i = 0; i < steps; ++i) {
        const auto now = floats(track.poses[i]);
        for (std::size_t k = 0; k < now.size(); ++k) {
            const auto bits = bitCast<std::uint32_t>(now[k]);
            // An x of 1.0 has the bits 0x3f800000 and takes five bytes against the initial zero.
            // If the next step has the same x, the XOR is 0 and takes one byte.
            out.varint(bits ^ last[k]);
            last[k] = bits;
        }
    }
    // The checksum is computed before its own eight bytes are appended, so it covers everything
    // ahead of them, magic included.
    out.u64(checksum(file));
    return file;
}

std::variant<GhostTrack, ReadError> readGhost(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > GhostLimits::kFileBytes)
        return ReadError{GhostLimits::kFileBytes, "the file is longer than the limit of " +
                                                      std::to_string(GhostLimits::kFileBytes) + " bytes"};
    Reader in(bytes);
    const auto magic = in.bytes(sizeof kGhostMagic);
    if (in.failed() || !std::equal(magic.begin(), magic.end(), kGhostMagic))
        return ReadError{0, "not a ghost file"};
    // Magic and checksum need 16 bytes together. With fewer, the payload would be shorter than the
    // magic that is skipped below.
    if (bytes.size() < sizeof kGhostMagic + 8) return ReadError{bytes.size(), "the file ends too soon"};
    const auto payload = bytes.first(bytes.size() - 8);
    Reader tail(bytes.subspan(payload.size()), payload.size());
    if (tail.u64() != checksum(payload))
        return ReadError{payload.size(), "the checksum does not match: the file is damaged"};

    // The base of eight makes this reader's own faults count from the start of the file. Its
    // offset() does not include the base, which is why `orderAt` adds the magic's size.
    Reader body(payload.subspan(sizeof kGhostMagic), sizeof kGhostMagic);
    const std::size_t versionAt = sizeof kGhostMagic;
    const auto version = body.varint();
    // The test for failure comes first because a number from a failed read means nothing, and
    // reporting it as a wrong version would hide the real fault.
    if (!body.failed() && version != kGhostFormatVersion)
        return ReadError{versionAt, "format version " + std::to_string(version) + " is not " +
                                        std::to_string(kGhostFormatVersion)};
    GhostTrack track;
    body.text(track.scene, "the scene name's length");
    const std::size_t orderAt = sizeof kGhostMagic + body.offset();
    const auto order = body.byte();
    if (!body.failed() && order > static_cast<std::uint8_t>(GhostScore::Order::LessWins))
        return ReadError{orderAt, "score order " + std::to_string(order) + " is unknown"};
    track.score.order = static_cast<GhostScore::Order>(order);
    track.score.value = bitCast<double>(body.u64());
    // A NaN would compare false with every score, so a ghost kept with one could never be beaten
    // in its own order.
    if (!body.failed() && !std::isfinite(track.score.value)) body.fail("the score is not a number");
    const auto steps = body.count(GhostLimits::kSteps, "the step count");
    // Every pose takes at least seven bytes, so a count the file cannot hold is refused before allocating.
    if (!body.failed() && steps > (payload.size() - sizeof kGhostMagic - body.offset()) / 7)
        body.fail("the step count " + std::to_string(steps) + " is more than the file holds");
    if (!body.failed()) track.poses.resize(steps);
    std::array<std::uint32_t, 7> last{};
    for (std::size_t i = 0; i < track.poses.size() && !body.failed(); ++i) {
        std::array<float, 7> now{};
        for (std::size_t k = 0; k < now.size(); ++k) {
            const auto coded = body.varint();
            // The cast below would silently drop the high bits. The loop over the seven floats
            // still runs on after a fault, but the outer loop then stops.
            if (coded > 0xffffffffu) body.fail("a pose number wider than 32 bits");
            last[k] ^= static_cast<std::uint32_t>(coded);
            now[k] = bitCast<float>(last[k]);
        }
        // A NaN fails this comparison as well, so it is refused along with infinities and far
        // values.
        const bool sound =
            std::all_of(now.begin(), now.end(), [](float v) { return std::abs(v) <= kFarthest; });
        if (!body.failed() && !sound) body.fail("pose " + std::to_string(i) + " is out of range");
        track.poses[i] = {{now[0], now[1], now[2]}, {now[3], now[4], now[5], now[6]}};
    }
    // The step count must account for the whole payload, so leftover bytes are a fault even though
    // the checksum matched.
    if (!body.failed() && !body.atEnd()) body.fail("bytes after the last pose");
    if (body.failed()) return *body.error();
    return track;
}

}  // namespace tarmac::replay
