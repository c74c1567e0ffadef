#pragma once
/// Tyre smoke: puffs that leave each sliding wheel, rise, spread and thin out, in a ring of a fixed number
/// of puffs; when the ring is full the oldest gives way. Nothing is allocated after construction.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "frontend/car_readout.hpp"
#include "frontend/scene_view.hpp"

namespace tarmac::frontend {

class TyreSmoke {
public:
    static constexpr std::size_t kCapacity = 160;
    /// Seconds a puff lasts.
    static constexpr float kLife = 1.8f;
    /// Puffs a second from a wheel sliding hard.
    static constexpr float kRate = 36;

    void update(const CarReadout& car, float dt);
    /// The puffs as soft grey balls, appended to the frame's shapes.
    void draw(std::vector<DrawItem>& out) const;
    std::size_t count() const;
    void clear();

private:
    struct Puff {
        Vec3 position, velocity;
        float age = kLife;
        float thickness = 0;
    };
    std::array<Puff, kCapacity> ring_{};
    std::size_t next_ = 0;
    /// Puffs owed to each wheel, carried between frames.
    std::array<float, 4> owed_{};
    std::uint32_t noise_ = 0x2545f491u;

    float jitter();
};

}  // namespace tarmac::frontend
