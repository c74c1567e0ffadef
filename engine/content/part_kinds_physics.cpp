// Rows of the part table for the physics: colliders and trigger volumes, the car rig, the map's bounds, the
// character mover.
#include "engine/content/part_kind_rows.hpp"
#include "host/physics_parts.hpp"
#include "host/vehicle.hpp"

namespace tarmac::part_rows {

namespace {
// The largest 32-bit unsigned value, 2^32 - 1, with all 32 bits set. A double holds it exactly, so
// the bound is not rounded.
constexpr double kMaxMask = 4294967295.0;
constexpr double kMaxLength = 1e5;

/// The layer and mask shared by every part that has a body.
template <class P>
void addLayers(std::vector<PartProperty>& props) {
    // 0 to 31 gives 32 layers, as many as the mask has bits.
    props.push_back(property<P, int>(
        "layer", [](P& p, int v) { p.layer = v; }, 0, 31));
    // Read as 64 bits because a 32-bit int stops at 2147483647, half of the mask's range. The
    // bounds are what keep the cast to 32 bits from dropping anything.
    props.push_back(property<P, std::int64_t>(
        "mask", [](P& p, std::int64_t v) { p.mask = static_cast<std::uint32_t>(v); }, 0, kMaxMask));
}
}  // namespace

// Each list is completed by addLayers before it is moved into its row; properties added after the
// move would not reach the table.
void addPhysicsRows(std::vector<PartKind>& table) {
    // The lower bound on size holds for each of its three numbers, so a flat shape still needs at
    // least 0.001 on its thin side. The same floor keeps the mass above zero.
    std::vector<PartProperty> collider{
        choice("shape", {"box", "sphere", "capsule", "plane", "mesh"}, &Collider::shape),
        property<Collider, Vec3>(
            "size", [](Collider& p, Vec3 v) { p.size = v; }, 1e-3, kMaxLength),
        choice("motion", {"static", "kinematic", "dynamic"}, &Collider::motion),
        property<Collider, float>(
            "mass", [](Collider& p, float v) { p.mass = v; }, 1e-3, 1e7),
        property<Collider, bool>("trigger", [](Collider& p, bool v) { p.trigger = v; }),
        property<Collider, bool>("road", [](Collider& p, bool v) { p.road = v; }),
    };
    addLayers<Collider>(collider);
    table.push_back(kind<Collider>(std::move(collider)));

    // The rig has tighter limits than a plain collider: a size of 0.1 passes there but not here,
    // where 0.2 is the least.
    std::vector<PartProperty> rig{
        property<CarRig, bool>("canBeControlled", [](CarRig& p, bool v) { p.canBeControlled = v; }),
        property<CarRig, bool>("driven", [](CarRig& p, bool v) { p.driven = v; }),
        property<CarRig, Vec3>(
            "size", [](CarRig& p, Vec3 v) { p.size = v; }, 0.2, 50),
        property<CarRig, float>(
            "mass", [](CarRig& p, float v) { p.mass = v; }, 50, 1e5),
        property<CarRig, std::string>("route", [](CarRig& p, std::string v) { p.route = std::move(v); }),
        property<CarRig, float>(
            "cruiseKmh", [](CarRig& p, float v) { p.cruiseKmh = v; }, 0, 1000),
        property<CarRig, bool>("loop", [](CarRig& p, bool v) { p.loop = v; }),
    };
    addLayers<CarRig>(rig);
    table.push_back(kind<CarRig>(std::move(rig)));

    // Takes no layer or mask, unlike the other rows here.
    table.push_back(kind<MapBounds>({
        property<MapBounds, Vec3>(
            "size", [](MapBounds& p, Vec3 v) { p.size = v; }, 1, kMaxLength),
    }));

    // Bounds apply to one value at a time, so they cannot express a rule between radius and
    // height. The least height, 0.02, is twice the least radius, 0.01.
    std::vector<PartProperty> mover{
        property<CharacterMover, float>(
            "radius", [](CharacterMover& p, float v) { p.radius = v; }, 0.01, kMaxLength),
        property<CharacterMover, float>(
            "height", [](CharacterMover& p, float v) { p.height = v; }, 0.02, kMaxLength),
        property<CharacterMover, float>(
            "stepHeight", [](CharacterMover& p, float v) { p.stepHeight = v; }, 0, kMaxLength),
        property<CharacterMover, float>(
            "maxSlopeDegrees", [](CharacterMover& p, float v) { p.maxSlopeDegrees = v; }, 0, 90),
    };
    addLayers<CharacterMover>(mover);
    table.push_back(kind<CharacterMover>(std::move(mover)));
}

}  // namespace tarmac::part_rows
