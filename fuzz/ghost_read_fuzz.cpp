// Reads arbitrary bytes as a ghost file and writes back whatever it accepts, which must read the same. Each
// input is read as it is and again with a correct checksum appended, so that the pose decoder is reached too.
#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

#include "engine/replay/ghost_track.hpp"
#include "engine/replay/replay_file.hpp"

namespace {

void readAndRewrite(std::span<const std::uint8_t> bytes) {
    auto result = tarmac::replay::readGhost(bytes);
    auto* track = std::get_if<tarmac::replay::GhostTrack>(&result);
    if (!track) return;
    auto again = tarmac::replay::readGhost(tarmac::replay::writeGhost(*track));
    auto* back = std::get_if<tarmac::replay::GhostTrack>(&again);
    if (!back || back->poses != track->poses || back->scene != track->scene) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    readAndRewrite(bytes);
    std::vector<std::uint8_t> signed_(bytes.begin(), bytes.end());
    const std::uint64_t sum = tarmac::replay::checksum(bytes);
    for (int i = 0; i < 8; ++i)
        signed_.push_back(static_cast<std::uint8_t>(sum >> (8 * i)));
    readAndRewrite(signed_);
    return 0;
}
