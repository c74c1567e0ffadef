#pragma once
/// Traffic car movers: each frame they move their object along the scene's z axis, whatever its rotation,
/// at a fixed speed or at the car's own `carspeed`. They never stop and never look ahead.
#include "host/component.hpp"
#include "host/host.hpp"
#include "host/reflect.hpp"

namespace tarmac {

struct MoverRow {
    /// +1 along +z, -1 along -z.
    float direction;
    /// Units per second; unused by the movers that read `carspeed`.
    float speed;
    bool ownSpeed;
};

inline constexpr MoverRow kMoveForwardRow{+1, 10, false};
inline constexpr MoverRow kMoveForwardVarRow{+1, 0, true};
inline constexpr MoverRow kMoveBackwardRow{-1, 5, false};
inline constexpr MoverRow kMoveBackwardVarRow{-1, 0, true};
inline constexpr MoverRow kMoveBackwardFastRow{-1, 10, false};

template <const MoverRow& Row>
class Mover final : public Behaviour {
public:
    /// Units per second, for the movers with their own speed; 0 keeps the car in place.
    int carspeed = 0;

    void update() {
        const float speed = Row.ownSpeed ? static_cast<float>(carspeed) : Row.speed;
        Vec3 p = object().position();
        p.z += Row.direction * speed * host().deltaTime();
        object().setPosition(p);
    }

    static void describe(ClassBuilder<Mover>& c) {
        if constexpr (Row.ownSpeed) c.field("carspeed", &Mover::carspeed);
    }
};

using MoveForward = Mover<kMoveForwardRow>;
using MoveForwardVar = Mover<kMoveForwardVarRow>;
using MoveBackward = Mover<kMoveBackwardRow>;
using MoveBackwardVar = Mover<kMoveBackwardVarRow>;
using MoveBackwardFast = Mover<kMoveBackwardFastRow>;

}  // namespace tarmac
