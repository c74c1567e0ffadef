#pragma once
/// The net under every map: the boxes a car must stay in, and where a car that left them goes back to.
///
/// A car that leaves every box of its map, or falls below the bottom of them, or lies still on its side or
/// roof for two seconds, is put back at its last safe place: where it last stood upright with all four wheels
/// on a road, turned to face along that road. Until it has found a road, its safe place is where it was built
/// or where the rules last put it.
#include <vector>

#include "host/math.hpp"
#include "host/physics_parts.hpp"

namespace tarmac::physics {

class SafetyNet {
public:
    void clear() { boxes_.clear(); }
    /// A box centred at `centre`, turned by `rotation`, of whole size `size` (metres).
    void addBox(Vec3 centre, Quat rotation, Vec3 size);
    bool empty() const { return boxes_.empty(); }
    /// Inside at least one box; everywhere counts as inside a map without boxes.
    bool inside(Vec3 point) const;

    /// The heading of a car put back on a road: along the road's length, the way the car was going. A road
    /// with no clear length (a plane, a square pad) keeps the car's own heading.
    static Quat alongRoad(const Collider& road, Quat roadRotation, Vec3 carForward);

private:
    struct Box {
        Vec3 centre;
        Quat toLocal;
        Vec3 half;
    };
    std::vector<Box> boxes_;
};

}  // namespace tarmac::physics
