#pragma once
/// The pace of a replay being watched: how many recorded frames each real frame plays. Speed changes only
/// how many frames are fed, never their lengths, so a replay watched at any speed is the same simulation.
#include <array>
#include <cstddef>

namespace tarmac::replay {

class ReplayClock {
public:
    /// The speeds a viewer offers, slowest first, in recorded frames per real frame.
    static constexpr std::array<float, 5> kSpeeds{0.25f, 0.5f, 1, 2, 4};
    static constexpr std::size_t kNormalSpeed = 2;

    /// The recorded frames this real frame plays: none while paused; at x0.25 one in every four real frames.
    int tick();
    void setSpeed(std::size_t index);
    std::size_t speedIndex() const { return speed_; }
    float speed() const { return kSpeeds[speed_]; }
    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }

private:
    std::size_t speed_ = kNormalSpeed;
    bool paused_ = false;
    /// Quarter frames owed, carried from one real frame to the next (every speed is whole quarters).
    int quarters_ = 0;
};

}  // namespace tarmac::replay
