/*
 * Builds descriptions for the ground, boxes and triggers, and advances a world in fixed steps of
 * 20 ms.
 */
#pragma once
/// Bodies and stepping shared by the physics tests.
#include <cstdint>

#include "physics/physics_world.hpp"

namespace tarmac::physics::fixtures {

constexpr float kStep = 0.02f;

inline BodyDesc groundDesc(std::uint64_t tag = 1) {
    BodyDesc d;
    d.shape = Plane{};
    d.tag = tag;
    return d;
}

inline BodyDesc boxDesc(Vec3 position, Vec3 halfExtents, Motion motion, std::uint64_t tag) {
    BodyDesc d;
    d.shape = Box{halfExtents};
    d.motion = motion;
    d.position = position;
    d.tag = tag;
    return d;
}

inline BodyDesc triggerDesc(Vec3 position, Vec3 halfExtents, std::uint64_t tag) {
    BodyDesc d = boxDesc(position, halfExtents, Motion::Static, tag);
    d.isTrigger = true;
    return d;
}

// Rounds to the nearest whole step, because the float division can land just off an integer; 0.5 s
// gives 25 steps.
inline void stepFor(PhysicsWorld& world, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i)
        world.step(kStep);
}

}  // namespace tarmac::physics::fixtures
