// Reads arbitrary bytes as a replay file and plays out whatever it accepts. Each input is read as it is and
// again with a correct checksum appended, so that the frame decoder behind the checksum is reached too.
#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

#include "engine/replay/replay_file.hpp"

namespace {

void readAndPlay(std::span<const std::uint8_t> bytes) {
    auto result = tarmac::replay::read(bytes);
    auto* recording = std::get_if<tarmac::replay::Recording>(&result);
    if (!recording) return;
    tarmac::replay::Playback playback(*recording);
    tarmac::replay::FrameInput frame;
    std::uint32_t frames = 0;
    while (playback.next(frame))
        ++frames;
    if (frames != recording->frameCount) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    readAndPlay(bytes);
    std::vector<std::uint8_t> signed_(bytes.begin(), bytes.end());
    const std::uint64_t sum = tarmac::replay::checksum(bytes);
    for (int i = 0; i < 8; ++i)
        signed_.push_back(static_cast<std::uint8_t>(sum >> (8 * i)));
    readAndPlay(signed_);
    return 0;
}
