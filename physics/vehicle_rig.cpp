#include "physics/vehicle_rig.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "host/portable_math.hpp"
#include "physics/bullet_convert.hpp"
#include "physics/drivetrain.hpp"
#include "physics/tyre_vehicle.hpp"
#include "physics/world_impl.hpp"

namespace tarmac::physics {
namespace {

/// Radians per second the wheels turn towards the asked steering angle.
constexpr float kSteerRate = 3.0f;
/// Below this speed (m/s) a car with no pedal pressed holds on its parking brake.
constexpr float kHoldSpeed = 0.5f;
/// Kilograms per cubic metre, for drag.
constexpr float kAirDensity = 1.2f;
/// Rolling resistance grows from nothing at rest to its full value at this speed (m/s), so a car at rest is
/// not pushed about by it.
constexpr float kRollingFadeSpeed = 0.5f;
constexpr float kGravity = 9.81f;
/// Rear slip (m/s) at which traction help cuts all it may.
constexpr float kFullSlide = 3.0f;
/// Below this ground speed (m/s) the slip ratio divides by it instead, so a car at rest does not drift on
/// noise and a shove from the side at a standstill still counts.
constexpr float kSlipSpeedFloor = 1.0f;
/// Share of the foot brake on the front axle.
constexpr float kFrontBrakeBias = 0.6f;
/// A contact that changes the chassis's speed by at least this much (m/s) in one step is a hard collision.
constexpr float kHardImpactSpeed = 1.5f;

/// Wheel rays that hit only what the chassis collides with, and never triggers or the chassis itself.
class WheelRaycaster final : public btVehicleRaycaster {
public:
    WheelRaycaster(const PhysicsWorld::Impl& world, BodyId chassis) : world_(world), chassis_(chassis) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        const BodyRecord* self = world_.find(chassis_);
        if (!self) return nullptr;
        Callback callback(from, to, world_, *self);
        world_.world.rayTest(from, to, callback);
        if (!callback.hasHit()) return nullptr;
        result.m_hitPointInWorld = callback.m_hitPointWorld;
        result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
        result.m_distFraction = callback.m_closestHitFraction;
        return const_cast<btCollisionObject*>(callback.m_collisionObject);
    }

private:
    class Callback final : public btCollisionWorld::ClosestRayResultCallback {
    public:
        Callback(const btVector3& from, const btVector3& to, const PhysicsWorld::Impl& world,
                 const BodyRecord& self)
            : ClosestRayResultCallback(from, to), world_(world), self_(self) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return world_.blocks(self_, static_cast<const btCollisionObject*>(proxy->m_clientObject));
        }

    private:
        const PhysicsWorld::Impl& world_;
        const BodyRecord& self_;
    };

    const PhysicsWorld::Impl& world_;
    BodyId chassis_;
};

[[noreturn]] void fail(const VehicleDesc& desc, const std::string& what) {
    throw std::invalid_argument("vehicle with tag " + std::to_string(desc.tag) + ": " + what);
}

bool positive(float v) {
    return std::isfinite(v) && v > 0;
}

void validate(const VehicleDesc& desc) {
    if (!positive(desc.wheelRadius)) fail(desc, "wheel radius must be greater than 0");
    if (!positive(desc.suspensionRestLength)) fail(desc, "suspension rest length must be greater than 0");
    if (!positive(desc.suspensionStiffness)) fail(desc, "suspension stiffness must be greater than 0");
    if (!std::isfinite(desc.suspensionCompressionDamping) || desc.suspensionCompressionDamping < 0 ||
        !std::isfinite(desc.suspensionRelaxationDamping) || desc.suspensionRelaxationDamping < 0)
        fail(desc, "suspension damping must be 0 or more");
    for (Vec3 m : desc.wheelMounts) {
        if (!std::isfinite(m.x) || !std::isfinite(m.y) || !std::isfinite(m.z))
            fail(desc, "wheel mounts must be finite");
    }
    float wheelBase = desc.wheelMounts[FrontLeft].z - desc.wheelMounts[RearLeft].z;
    if (!(wheelBase > 0)) fail(desc, "front wheels must be ahead of the rear wheels");
}

BodyDesc chassisDesc(const VehicleDesc& desc) {
    BodyDesc body;
    body.shape = Box{desc.chassisHalfExtents};
    body.motion = Motion::Dynamic;
    body.mass = desc.mass * handlingTuning(desc.preset).massScale;
    body.position = desc.position;
    body.rotation = desc.rotation;
    body.layer = desc.layer;
    body.mask = desc.mask;
    body.tag = desc.tag;
    return body;
}

}  // namespace

struct VehicleRig::Impl final : public btActionInterface {
    Impl(PhysicsWorld& owner, const VehicleDesc& desc)
        : world(owner),
          bullet(owner.impl()),
          chassisId(owner.createBody(chassisDesc(desc))),
          chassis(bullet.rigid(chassisId)),
          raycaster(bullet, chassisId),
          vehicle(tuningDefaults, chassis, &raycaster),
          baseMass(desc.mass),
          wheelRadius(desc.wheelRadius),
          wheelBase(0.5f * (desc.wheelMounts[FrontLeft].z + desc.wheelMounts[FrontRight].z -
                            desc.wheelMounts[RearLeft].z - desc.wheelMounts[RearRight].z)) {
        // The tyre model needs the chassis awake even when the car stands still.
        chassis->setActivationState(DISABLE_DEACTIVATION);
        vehicle.setCoordinateSystem(0, 1, 2);
        for (int i = 0; i < 4; ++i) {
            // Axle along +x, so the rolling direction (up × axle) is the chassis's forward, -z in Bullet.
            btWheelInfo& w =
                vehicle.addWheel(toBullet(desc.wheelMounts[i]), {0, -1, 0}, {1, 0, 0},
                                 desc.suspensionRestLength, desc.wheelRadius, tuningDefaults, i < 2);
            w.m_suspensionStiffness = desc.suspensionStiffness;
            w.m_wheelsDampingCompression = desc.suspensionCompressionDamping;
            w.m_wheelsDampingRelaxation = desc.suspensionRelaxationDamping;
            w.m_maxSuspensionTravelCm = desc.suspensionRestLength * 100;
            w.m_maxSuspensionForce = 1e6f;
        }
        applyTuning(handlingTuning(desc.preset));
        bullet.world.addAction(this);
    }

    ~Impl() override {
        bullet.world.removeAction(this);
        world.removeBody(chassisId);
    }

    void applyTuning(const HandlingTuning& t) {
        tuning = t;
        float mass = baseMass * t.massScale;
        btVector3 inertia;
        chassis->getCollisionShape()->calculateLocalInertia(mass, inertia);
        chassis->setMassProps(mass, inertia);
        chassis->updateInertiaTensor();
        drivetrain.setTuning(t, wheelRadius);
    }

    btVector3 up() const { return chassis->getWorldTransform().getBasis().getColumn(1); }
    btVector3 forward() const { return -chassis->getWorldTransform().getBasis().getColumn(2); }
    float forwardSpeed() const { return chassis->getLinearVelocity().dot(forward()); }

    void updateAction(btCollisionWorld* collisions, btScalar dt) override {
        if (!world.enabled(chassisId)) {
            slipSpeed.reset();
            slip.reset();
            return;
        }
        measureImpact(*collisions);
        VehicleInput in = applyControls(dt);
        vehicle.updateVehicle(dt);
        applyHelp(dt);
        measureSlip();
        publishControls(in);
    }

    /// Returns the controls taken.
    VehicleInput applyControls(float dt) {
        const HandlingTuning& t = tuning;
        VehicleInput in = canBeControlled ? input : VehicleInput{0, 1, 0, false};

        float target = in.steer * t.maxSteerDegrees * kDegToRad;
        float change = std::clamp(target - steerAngle, -kSteerRate * dt, kSteerRate * dt);
        steerAngle += change;
        // Bullet turns a positive angle to the left of our mirrored chassis.
        vehicle.setSteeringValue(-steerAngle, FrontLeft);
        vehicle.setSteeringValue(-steerAngle, FrontRight);

        float drive = 0;
        if (canBeControlled) {
            drive = drivetrain.update(in.throttle, forwardSpeed(), dt);
        } else {
            drivetrain.disengage();
        }
        if (slipSpeed && drive * in.throttle > 0)
            drive *= 1 - t.tractionHelp * std::clamp(std::fabs(*slipSpeed) / kFullSlide, 0.0f, 1.0f);

        // The tyre model takes the brake as the largest impulse of this step; a braking wheel does not drive.
        // With no pedal pressed a car at rest holds on its parking brake, on all four wheels, on a slope too.
        bool holding =
            in.throttle == 0 && in.brake == 0 && !in.handbrake && std::fabs(forwardSpeed()) < kHoldSpeed;
        float brake = holding ? 1 : in.brake;
        float frontBrake = brake * t.brakeForce * kFrontBrakeBias * 0.5f * dt;
        float rearBrake = (brake * t.brakeForce * (1 - kFrontBrakeBias) * 0.5f +
                           (in.handbrake ? t.handbrakeForce * 0.5f : 0)) *
                          dt;
        float frontDrive = brake > 0 ? 0 : drive * t.frontDrive * 0.5f;
        float rearDrive = brake > 0 || in.handbrake ? 0 : drive * (1 - t.frontDrive) * 0.5f;
        for (int i = 0; i < 4; ++i) {
            bool front = i < 2;
            vehicle.applyEngineForce(front ? frontDrive : rearDrive, i);
            vehicle.setBrake(front ? frontBrake : rearBrake, i);
            btWheelInfo& w = vehicle.getWheelInfo(i);
            w.m_frictionSlip = front ? t.frontGrip : (in.handbrake ? t.handbrakeRearGrip : t.rearGrip);
            w.m_rollInfluence = t.rollInfluence;
        }
        return in;
    }

    /// Drag, rolling resistance, downforce and stability control, as impulses: forces added after Bullet's
    /// integration would be cleared.
    void applyHelp(float dt) {
        const HandlingTuning& t = tuning;
        btVector3 v = chassis->getLinearVelocity();
        chassis->applyCentralImpulse(-up() * (t.downforce * v.length2() * dt));

        int onGround = 0;
        for (int i = 0; i < 4; ++i)
            onGround += vehicle.getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
        applyLosses(v, onGround, dt);
        if (t.stabilityHelp <= 0 || onGround < 2) return;
        // Yaw rate about our up axis, positive turning right; the steering asks for speed × tan(angle) /
        // base. Only yaw beyond that, or against it, is taken away: the help never turns the car for the
        // driver.
        Vec3 omega = axialToGame(chassis->getAngularVelocity());
        Vec3 axis = toGame(up());
        float yawRate = dot(omega, axis);
        // The front tyres cannot turn the car faster than their grip allows: at most grip × g / speed.
        float speed = forwardSpeed();
        float limit = t.frontGrip * 9.81f / std::max(std::fabs(speed), 1.0f);
        float wanted = std::clamp(speed * portableTan(steerAngle) / wheelBase, -limit, limit);
        float excess = yawRate - std::clamp(yawRate, std::min(0.0f, wanted), std::max(0.0f, wanted));
        omega -= axis * (excess * std::min(1.0f, t.stabilityHelp * dt));
        chassis->setAngularVelocity(axialToBullet(omega));
    }

    /// Air drag against the motion, and rolling resistance along the ground for the share of the weight
    /// on its wheels. Neither ever turns the car round: together they take at most the speed it has.
    void applyLosses(const btVector3& v, int onGround, float dt) {
        float speed = v.length();
        if (speed < 1e-4f) return;
        float mass = 1 / chassis->getInvMass();
        float drag = 0.5f * kAirDensity * tuning.dragArea * speed * speed;
        btVector3 u = up();
        btVector3 alongGround = v - u * v.dot(u);
        float groundSpeed = alongGround.length();
        float rolling = tuning.rollingResistance * mass * kGravity * float(onGround) / 4 *
                        std::min(1.0f, groundSpeed / kRollingFadeSpeed);
        btVector3 impulse = -v * (drag * dt / speed);
        if (groundSpeed > 1e-4f) impulse -= alongGround * (rolling * dt / groundSpeed);
        float most = mass * speed;
        if (impulse.length() > most) impulse *= most / impulse.length();
        chassis->applyCentralImpulse(impulse);
    }

    /// Each contact's sideways speed, in m/s and over its speed along the ground (the tangent of the slip
    /// angle). Grip within its limit keeps the ratio near 0 through any corner, while a raw speed grows with
    /// the speed of the turn; a slide shows as a ratio far above that. The drift flag reads the rear right.
    void measureSlip() {
        slipSpeed.reset();
        slip.reset();
        for (int i = 0; i < 4; ++i) {
            const btWheelInfo& w = vehicle.getWheelInfo(i);
            WheelTelemetry& out = telemetry.wheels[static_cast<std::size_t>(i)];
            out.contact = toGame(w.m_raycastInfo.m_contactPointWS);
            out.onGround = w.m_raycastInfo.m_isInContact;
            out.slip = 0;
            if (!out.onGround) continue;
            btVector3 contact = w.m_raycastInfo.m_contactPointWS - chassis->getCenterOfMassPosition();
            btVector3 v = chassis->getVelocityInLocalPoint(contact);
            const btVector3& axle = vehicle.axle(i);
            const btVector3& normal = w.m_raycastInfo.m_contactNormalWS;
            float sideways = v.dot(axle);
            float along = (v - axle * sideways - normal * v.dot(normal)).length();
            out.slip = sideways / std::max(along, kSlipSpeedFloor);
            if (i == RearRight) {
                slipSpeed = sideways;
                slip = out.slip;
            }
        }
    }

    /// The chassis's hardest contact of this step, if it is hard: the impulses Bullet's solver just applied
    /// between the chassis and anything else, summed per touching body.
    void measureImpact(btCollisionWorld& collisions) {
        btDispatcher& dispatcher = *collisions.getDispatcher();
        float hardest = 0;
        btVector3 where(0, 0, 0);
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            bool first = manifold->getBody0() == chassis;
            if (!first && manifold->getBody1() != chassis) continue;
            float sum = 0;
            for (int p = 0; p < manifold->getNumContacts(); ++p) {
                const btManifoldPoint& point = manifold->getContactPoint(p);
                sum += point.getAppliedImpulse();
                if (sum > hardest) where = first ? point.getPositionWorldOnA() : point.getPositionWorldOnB();
            }
            hardest = std::max(hardest, sum);
        }
        if (hardest * chassis->getInvMass() < kHardImpactSpeed) return;
        telemetry.impactImpulse = hardest;
        telemetry.impactPoint = toGame(where);
        ++telemetry.impactCount;
    }

    void publishControls(const VehicleInput& in) {
        telemetry.speed = groundSpeed();
        telemetry.throttle = in.throttle;
        telemetry.brake = in.brake;
        telemetry.handbrake = in.handbrake;
        telemetry.gear = drivetrain.gear();
        telemetry.rpm = drivetrain.rpm();
        telemetry.idleRpm = Drivetrain::kIdleRpm;
        telemetry.redlineRpm = drivetrain.redlineRpm();
    }

    /// Metres per second over the ground, the chassis's up axis left out: the suspension's impulses keep a
    /// resting car's vertical velocity at +g·dt between steps, which is no speed.
    float groundSpeed() const {
        btVector3 v = chassis->getLinearVelocity();
        btVector3 u = up();
        float speed = (v - u * v.dot(u)).length();
        return forwardSpeed() < 0 ? -speed : speed;
    }

    void debugDraw(btIDebugDraw*) override {}

    PhysicsWorld& world;
    PhysicsWorld::Impl& bullet;
    BodyId chassisId;
    btRigidBody* chassis;
    WheelRaycaster raycaster;
    btRaycastVehicle::btVehicleTuning tuningDefaults;
    TyreVehicle vehicle;
    float baseMass;
    float wheelRadius;
    Drivetrain drivetrain;
    float wheelBase;
    HandlingTuning tuning{};
    VehicleInput input;
    bool canBeControlled = true;
    /// Radians, positive to the right.
    float steerAngle = 0;
    /// Of the last step: m/s sideways, and that over the speed along the ground.
    std::optional<float> slipSpeed, slip;
    VehicleTelemetry telemetry;
};

VehicleRig::VehicleRig(PhysicsWorld& world, const VehicleDesc& desc) {
    validate(desc);
    impl_ = std::make_unique<Impl>(world, desc);
}

VehicleRig::~VehicleRig() = default;

BodyId VehicleRig::body() const {
    return impl_->chassisId;
}
Transform VehicleRig::transform() const {
    return impl_->world.transform(impl_->chassisId);
}

void VehicleRig::placeAtRest(Vec3 position, Quat rotation) {
    Impl& i = *impl_;
    i.world.setTransform(i.chassisId, position, rotation);
    i.world.setLinearVelocity(i.chassisId, {});
    i.world.setAngularVelocity(i.chassisId, {});
    i.steerAngle = 0;
    i.slipSpeed.reset();
    i.slip.reset();
    i.drivetrain.disengage();
    VehicleTelemetry fresh;
    fresh.rpm = fresh.idleRpm = Drivetrain::kIdleRpm;
    fresh.redlineRpm = i.drivetrain.redlineRpm();
    fresh.impactCount = i.telemetry.impactCount;
    i.telemetry = fresh;
    i.vehicle.resetSuspension();
    for (int w = 0; w < 4; ++w) {
        btWheelInfo& wheel = i.vehicle.getWheelInfo(w);
        wheel.m_rotation = 0;
        wheel.m_deltaRotation = 0;
        wheel.m_steering = 0;
        i.vehicle.updateWheelTransform(w, false);
        i.telemetry.wheels[static_cast<std::size_t>(w)].contact = toGame(wheel.m_worldTransform.getOrigin());
    }
}

void VehicleRig::setInput(const VehicleInput& input) {
    auto clampOr0 = [](float v, float lo, float hi) {
        return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f;
    };
    impl_->input = {clampOr0(input.throttle, -1, 1), clampOr0(input.brake, 0, 1),
                    clampOr0(input.steer, -1, 1), input.handbrake};
}

const VehicleInput& VehicleRig::input() const {
    return impl_->input;
}
void VehicleRig::setCanBeControlled(bool canBeControlled) {
    impl_->canBeControlled = canBeControlled;
}
bool VehicleRig::canBeControlled() const {
    return impl_->canBeControlled;
}
void VehicleRig::applyPreset(HandlingPreset preset) {
    impl_->applyTuning(handlingTuning(preset));
}
void VehicleRig::applyTuning(const HandlingTuning& tuning) {
    impl_->applyTuning(tuning);
}
const HandlingTuning& VehicleRig::tuning() const {
    return impl_->tuning;
}

float VehicleRig::speedKmh() const {
    return impl_->groundSpeed() * 3.6f;
}

const VehicleTelemetry& VehicleRig::telemetry() const {
    return impl_->telemetry;
}

std::optional<float> VehicleRig::rearRightSlip() const {
    return impl_->slip;
}
bool VehicleRig::drifting() const {
    return impl_->slip && isDriftSlip(*impl_->slip);
}

bool VehicleRig::wheelOnGround(Wheel wheel) const {
    return impl_->vehicle.getWheelInfo(wheel).m_raycastInfo.m_isInContact;
}

std::uint64_t VehicleRig::groundTag(Wheel wheel) const {
    const btWheelInfo& w = impl_->vehicle.getWheelInfo(wheel);
    if (!w.m_raycastInfo.m_isInContact) return 0;
    const BodyRecord* ground =
        impl_->bullet.recordOf(static_cast<const btCollisionObject*>(w.m_raycastInfo.m_groundObject));
    return ground ? ground->tag : 0;
}

Transform VehicleRig::wheelTransform(Wheel wheel) const {
    const btWheelInfo& w = impl_->vehicle.getWheelInfo(wheel);
    // Bullet counts steering to the left and, with our chassis facing its -z, rolling forward as negative
    // spin.
    Quat steer = Quat::axisAngle({0, 1, 0}, -w.m_steering * kRadToDeg);
    Quat spin = Quat::axisAngle({1, 0, 0}, -w.m_rotation * kRadToDeg);
    return {toGame(impl_->vehicle.getWheelTransformWS(wheel).getOrigin()),
            transform().rotation * steer * spin};
}

}  // namespace tarmac::physics
