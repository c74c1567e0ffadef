#pragma once
/// Parts that give an object a body in the physics: colliders and trigger volumes, and the walking
/// character's mover. They hold scene data only; the physics layer builds and steps the bodies.
#include <cstdint>

#include "host/component.hpp"
#include "host/math.hpp"

namespace tarmac {

enum class ColliderShape { Box, Sphere, Capsule, Plane, Mesh };
enum class ColliderMotion {
    /// Never moves; moving its object teleports it.
    Static,
    /// Follows its object's transform every physics step and pushes dynamic bodies on the way.
    Kinematic,
    /// Moved by the simulation, which writes the pose back to its object.
    Dynamic,
};

/// A solid body or, with `trigger` set, a volume that reports what enters and leaves it. The body sits at its
/// object's origin and turns with it. The fields are read once, when the body is built at scene load or
/// instantiate.
class Collider final : public Part {
public:
    static constexpr const char* kKind = "collider";
    const char* kind() const override { return kKind; }

    ColliderShape shape = ColliderShape::Box;
    /// Metres. A box's whole width, height and length; a sphere's diameter is x; a capsule is x across and y
    /// tall, caps included, along the object's up. A plane is the ground through the object's origin, facing
    /// its up, and ignores the size. A mesh is the object's renderer primitive at this size.
    Vec3 size{1, 1, 1};
    ColliderMotion motion = ColliderMotion::Static;
    /// Kilograms, for dynamic bodies.
    float mass = 1;
    /// 0 to 31. Two bodies meet only when each one's layer is in the other's mask.
    int layer = 0;
    std::uint32_t mask = 0xFFFFFFFFu;
    bool trigger = false;
    /// A road surface: a car that leaves the map is put back on the last one it drove on.
    bool road = false;
};

/// The box a car cannot leave: centred on its object and turned with it, of this whole size in metres. Its
/// bottom is the map's floor. A car outside it, or below it, is put back at rest on the last road it drove
/// on. A scene may hold several; inside any of them counts as inside the map.
class MapBounds final : public Part {
public:
    static constexpr const char* kKind = "mapBounds";
    const char* kind() const override { return kKind; }

    Vec3 size{1000, 400, 1000};
};

/// The upright capsule that walks a character: it slides along walls, climbs low steps and falls. Its
/// object's position is the capsule's centre.
class CharacterMover final : public Part {
public:
    static constexpr const char* kKind = "characterMover";
    const char* kind() const override { return kKind; }

    /// What actually moves the capsule; set by the physics layer while the object has a body.
    class Motor {
    public:
        virtual ~Motor() = default;
        virtual void move(CharacterMover& mover, Vec3 displacement) = 0;
        virtual bool grounded(const CharacterMover& mover) const = 0;
    };

    /// Moves by a displacement in metres, stopping at obstacles. Without physics the object just moves.
    void move(Vec3 displacement) {
        if (motor)
            motor->move(*this, displacement);
        else
            object().setPosition(object().position() + displacement);
    }
    /// Standing on walkable ground as of the last physics step.
    bool grounded() const { return motor && motor->grounded(*this); }

    float radius = 0.35f;
    /// The whole capsule, caps included.
    float height = 1.8f;
    float stepHeight = 0.3f;
    float maxSlopeDegrees = 50;
    int layer = 0;
    std::uint32_t mask = 0xFFFFFFFFu;
    Motor* motor = nullptr;
};

}  // namespace tarmac
