/*
 * Counts speed in quarter frames and pays out whole ones: four ticks at x0.25 give 0, 0, 0, 1.
 */
#include "engine/replay/replay_clock.hpp"

#include <algorithm>

namespace tarmac::replay {

int ReplayClock::tick() {
    if (paused_) return 0;
    quarters_ += static_cast<int>(kSpeeds[speed_] * 4);
    const int frames = quarters_ / 4;
    quarters_ %= 4;
    return frames;
}

void ReplayClock::setSpeed(std::size_t index) {
    speed_ = std::min(index, kSpeeds.size() - 1);
}

}  // namespace tarmac::replay
