#pragma once
/// The physics of one scene: bodies, one fixed step at a time, queued trigger and collision events, ray
/// casts.
///
/// Everything here speaks the game's frame (y up, z forward, x right, left-handed) and SI units. A world is
/// deterministic: the same calls in the same order give bit-identical results.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "host/math.hpp"
#include "physics/body_desc.hpp"

namespace tarmac::physics {

struct Transform {
    Vec3 position{};
    Quat rotation{};
};

struct RayHit {
    Vec3 point{};
    /// The surface normal at the hit, of unit length.
    Vec3 normal{};
    std::uint64_t tag = 0;
    BodyId body{};
};

enum class EventKind { TriggerExit, TriggerEnter, CollisionEnter };

/// A trigger event names the trigger as `a` and the other body as `b`. A collision event orders its bodies by
/// id, and gives the deepest contact: `point` is on body b, and `normal` points from b towards a.
struct PhysicsEvent {
    EventKind kind = EventKind::CollisionEnter;
    BodyId a{};
    BodyId b{};
    std::uint64_t tagA = 0;
    std::uint64_t tagB = 0;
    Vec3 point{};
    Vec3 normal{};
    friend bool operator==(const PhysicsEvent&, const PhysicsEvent&) = default;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    /// Character movers and vehicle rigs of this world must be destroyed first.
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Throws std::invalid_argument, naming the field and the body's tag, for a description that cannot be
    /// built.
    BodyId createBody(const BodyDesc& desc);
    /// Removes a body at once. It produces no further events, not even the exits of the triggers it was in,
    /// and events of it still queued are dropped.
    void removeBody(BodyId id);
    bool contains(BodyId id) const;
    /// A disabled body leaves the world without events, as if removed, and keeps its state; enabling it puts
    /// it back, and what it then overlaps enters again. For objects that stop (or start) being live.
    void setEnabled(BodyId id, bool enabled);
    bool enabled(BodyId id) const;

    Transform transform(BodyId id) const;
    /// A kinematic body moves there over the next step, pushing what is in the way; other bodies teleport.
    void setTransform(BodyId id, Vec3 position, Quat rotation);
    /// Metres per second. Setting one is for dynamic bodies; a kinematic body's is the motion of its last
    /// step, and a trigger has none.
    Vec3 linearVelocity(BodyId id) const;
    void setLinearVelocity(BodyId id, Vec3 velocity);
    /// Radians per second about each axis, a positive value turning as `Quat::axisAngle` does.
    Vec3 angularVelocity(BodyId id) const;
    void setAngularVelocity(BodyId id, Vec3 velocity);
    std::uint64_t tag(BodyId id) const;

    /// Metres per second squared; (0, -9.81, 0) at first.
    void setGravity(Vec3 gravity);

    /// Exactly one simulation step of `dt` seconds (0 does nothing), then the events of that step are queued.
    /// Throws std::invalid_argument for a negative or non-finite `dt`.
    void step(float dt);

    /// The events queued since the last drain, step by step; within a step sorted by kind (trigger exits,
    /// trigger enters, collision enters), then by the ids of a and b. A trigger reports a body when their
    /// shapes really overlap, not just their bounds, and lets it go once they are apart (by up to 1 cm, so a
    /// body resting on the boundary does not flicker). A collision is reported once, when two bodies first
    /// come within 5 mm, and again only after they have separated. The span stays valid until the next drain.
    std::span<const PhysicsEvent> drainEvents();

    /// The nearest solid (non-trigger) body on the layers of `layerMask` along the ray from `origin` in
    /// `direction` (any length but 0) up to `length` metres. A ray that starts inside a body does not hit it.
    std::optional<RayHit> raycast(Vec3 origin, Vec3 direction, float length, std::uint32_t layerMask) const;

    /// The Bullet side, for this library's movers and rigs only.
    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace tarmac::physics
