#pragma once
/// A walking character: an upright capsule that slides along what it meets, climbs low steps and falls.
#include <cstdint>
#include <memory>

#include "host/math.hpp"
#include "physics/physics_world.hpp"

namespace tarmac::physics {

struct CharacterDesc {
    float radius = 0.35f;
    /// The whole capsule, end caps included: at least 2 × radius.
    float height = 1.8f;
    /// Ledges up to this high (metres) are climbed without stopping.
    float stepHeight = 0.3f;
    /// Steeper ground is a wall: the character neither walks up it nor stands on it.
    float maxSlopeDegrees = 50;
    /// The centre of the capsule.
    Vec3 position{};
    int layer = 0;
    std::uint32_t mask = kAllLayers;
    std::uint64_t tag = 0;
};

/// The capsule is a kinematic body of the world, so triggers see it and ray casts hit it. It stops at every
/// solid body its mask meets, dynamic ones included, and does not push them; to a dynamic body it is an
/// immovable wall. Every move is a swept test, so no wall is thin enough to walk through at any speed.
/// Gravity (the world's, along -y) pulls it down in each world step; a character on the ground stays on it
/// down steps and slopes, and can stand on the edge of a ledge. Destroy it before the world.
class CharacterMover {
public:
    /// Throws std::invalid_argument, naming the field and the tag, for a description that cannot be built.
    CharacterMover(PhysicsWorld& world, const CharacterDesc& desc);
    ~CharacterMover();
    CharacterMover(const CharacterMover&) = delete;
    CharacterMover& operator=(const CharacterMover&) = delete;

    /// Moves by `displacement` metres at once. The level part walks: it slides along walls and steps up
    /// ledges; the vertical part slides.
    void move(Vec3 displacement);
    Vec3 position() const;
    /// A teleport: no sweep, no push, and the fall starts again from rest.
    void setPosition(Vec3 position);
    /// Standing on walkable ground (or a ledge's edge) as of the last world step.
    bool grounded() const;
    BodyId body() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace tarmac::physics
