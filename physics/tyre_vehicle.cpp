#include "physics/tyre_vehicle.hpp"

#include <algorithm>
#include <cmath>

namespace tarmac::physics {
namespace {

constexpr int kPasses = 4;

/// 1 / (effective mass) of the chassis for an impulse along `dir` applied at `applyAt`, seen at `seeAt`.
float inverseMass(const btRigidBody& body, const btVector3& dir, const btVector3& applyAt,
                  const btVector3& seeAt) {
    btVector3 turn = body.getInvInertiaTensorWorld() * applyAt.cross(dir);
    return body.getInvMass() + dir.dot(turn.cross(seeAt));
}

struct Contact {
    btVector3 at;
    /// Where the sideways impulse is applied: raised towards the centre of mass by the roll influence.
    btVector3 sideAt;
    btVector3 forward;
    btVector3 axle;
    float budget;
    float forwardImpulse = 0;
    float sideImpulse = 0;
};

}  // namespace

void TyreVehicle::updateFriction(btScalar dt) {
    btRigidBody& chassis = *getRigidBody();
    // The impulses come after this step's motion, and the next step adds gravity before moving the car
    // again; holding a contact at minus that gain keeps a car parked on a slope from creeping down it.
    const btVector3 fall = chassis.getGravity() * dt;
    const btVector3 up = chassis.getCenterOfMassTransform().getBasis().getColumn(getUpAxis());
    std::array<Contact, 4> contacts{};
    std::array<bool, 4> onGround{};
    for (int i = 0; i < getNumWheels() && i < 4; ++i) {
        const btWheelInfo& w = getWheelInfo(i);
        if (!w.m_raycastInfo.m_isInContact) continue;
        const btVector3& normal = w.m_raycastInfo.m_contactNormalWS;
        btVector3 axle = -getWheelTransformWS(i).getBasis().getColumn(getRightAxis());
        axle = (axle - normal * axle.dot(normal)).normalized();
        axles_[static_cast<std::size_t>(i)] = axle;
        Contact& c = contacts[static_cast<std::size_t>(i)];
        c.at = w.m_raycastInfo.m_contactPointWS - chassis.getCenterOfMassPosition();
        c.sideAt = c.at - up * (up.dot(c.at) * (1 - w.m_rollInfluence));
        c.forward = normal.cross(axle).normalized();
        c.axle = axle;
        c.budget = w.m_wheelsSuspensionForce * dt * w.m_frictionSlip;
        onGround[static_cast<std::size_t>(i)] = true;
    }

    for (int pass = 0; pass < kPasses; ++pass) {
        for (int i = 0; i < getNumWheels() && i < 4; ++i) {
            if (!onGround[static_cast<std::size_t>(i)]) continue;
            const btWheelInfo& w = getWheelInfo(i);
            Contact& c = contacts[static_cast<std::size_t>(i)];

            // Lengthwise: a braking wheel stops its contact up to the brake; otherwise the drive pushes.
            float forward = c.forwardImpulse;
            if (w.m_brake > 0) {
                float speed = (chassis.getVelocityInLocalPoint(c.at) + fall).dot(c.forward);
                float limit = std::min(w.m_brake, c.budget);
                forward =
                    std::clamp(forward - speed / inverseMass(chassis, c.forward, c.at, c.at), -limit, limit);
            } else {
                forward = std::clamp(w.m_engineForce * dt, -c.budget, c.budget);
            }
            chassis.applyImpulse(c.forward * (forward - c.forwardImpulse), c.at);
            c.forwardImpulse = forward;

            // Sideways: hold the contact still, with what the circle has left.
            float speed = (chassis.getVelocityInLocalPoint(c.at) + fall).dot(c.axle);
            float left = std::sqrt(std::max(0.0f, c.budget * c.budget - forward * forward));
            float side =
                std::clamp(c.sideImpulse - speed / inverseMass(chassis, c.axle, c.sideAt, c.at), -left, left);
            chassis.applyImpulse(c.axle * (side - c.sideImpulse), c.sideAt);
            c.sideImpulse = side;
        }
    }
}

}  // namespace tarmac::physics
