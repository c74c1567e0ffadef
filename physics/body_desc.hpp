#pragma once
/// What a body is made of: its shape, how it moves, where it starts and what it collides with.
#include <compare>
#include <cstdint>
#include <limits>
#include <variant>
#include <vector>

#include "host/math.hpp"

namespace tarmac::physics {

/// Names a body of one `PhysicsWorld`. An id outlives its body: once the body is removed, the id is stale and
/// every call with it is ignored (queries answer as for no body), even if the slot is reused.
struct BodyId {
    std::uint32_t index = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t generation = 0;

    bool valid() const { return index != std::numeric_limits<std::uint32_t>::max(); }
    friend auto operator<=>(BodyId, BodyId) = default;
};

/// Shapes are given in the body's own frame, centred on its origin.
struct Box {
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};
};
struct Sphere {
    float radius = 0.5f;
};
/// Upright along the local y axis. `height` is the whole length, end caps included, so it is at least 2 ×
/// radius.
struct Capsule {
    float radius = 0.5f;
    float height = 2.0f;
};
/// The points p with dot(normal, p) == offset; the solid side is opposite the normal. Static bodies only.
struct Plane {
    Vec3 normal{0, 1, 0};
    float offset = 0;
};
/// Triangles by index triples into `vertices`. Static and kinematic bodies only; hollow, so a mesh trigger
/// reports bodies that cross its surface, not those inside it.
struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
};
using Shape = std::variant<Box, Sphere, Capsule, Plane, Mesh>;

enum class Motion {
    /// Never moves by itself; moving it by transform is a teleport.
    Static,
    /// Moved only by its transform; the motion between steps becomes its velocity, so it pushes dynamic
    /// bodies. Like a static body, it meets only dynamic bodies and triggers: static and kinematic ones pass
    /// through it.
    Kinematic,
    /// Moved by the simulation.
    Dynamic,
};

constexpr int kLayerCount = 32;
constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

struct BodyDesc {
    Shape shape = Box{};
    Motion motion = Motion::Static;
    /// Kilograms; dynamic bodies only, and then greater than 0.
    float mass = 1;
    Vec3 position{};
    Quat rotation{};
    /// 0 to 31. Two bodies meet only when each one's layer is in the other's mask.
    int layer = 0;
    std::uint32_t mask = kAllLayers;
    /// A trigger has no collision response: it only reports what enters and leaves it. It is never simulated,
    /// so a dynamic trigger stays where its transform puts it. Triggers do not see each other.
    bool isTrigger = false;
    /// Static bodies are left out of a trigger unless this is set, so the ground does not enter every
    /// trigger.
    bool triggerSeesStatic = false;
    /// Returned in events and ray hits, so the owner can tell which of its objects this is.
    std::uint64_t tag = 0;
    float friction = 0.5f;
    float restitution = 0;
};

}  // namespace tarmac::physics
