#pragma once
/// Bullet's ray-cast vehicle with our own tyre forces.
///
/// Bullet's friction takes only a fifth of a wheel's sideways speed away per step, so a car cornering gently
/// already slides sideways at its contacts. Here a wheel within its grip holds the road: sideways and
/// lengthwise impulses are solved together, a few passes over the four wheels, inside each wheel's friction
/// circle (suspension load × friction slip). Drive and brake take their share of the circle first, so a
/// locked or spinning wheel has less left to hold the car sideways.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <array>

namespace tarmac::physics {

class TyreVehicle final : public btRaycastVehicle {
public:
    using btRaycastVehicle::btRaycastVehicle;

    /// A wheel's m_engineForce is newtons of drive; its m_brake is the largest braking impulse (N·s) this
    /// step.
    void updateFriction(btScalar dt) override;

    /// The sideways direction of a wheel on the ground as of the last step: its axle laid on the surface.
    const btVector3& axle(int wheel) const { return axles_[static_cast<std::size_t>(wheel)]; }

private:
    std::array<btVector3, 4> axles_{};
};

}  // namespace tarmac::physics
