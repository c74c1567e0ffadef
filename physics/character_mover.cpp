#include "physics/character_mover.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

#include "host/portable_math.hpp"
#include "physics/bullet_convert.hpp"
#include "physics/world_impl.hpp"

namespace tarmac::physics {
namespace {

/// The gap kept between the capsule and what it touches, so each sweep starts clear of contact.
constexpr float kSkin = 0.01f;
constexpr int kSlideIterations = 4;
constexpr float kMinMove = 1e-5f;
/// How far in from a ledge's edge we look for its top.
constexpr float kLedgeProbe = 0.02f;
constexpr int kDepenetrationPasses = 4;

const btVector3 kUp(0, 1, 0);

struct SweepHit {
    float fraction;
    btVector3 normal;
    btVector3 point;
};

/// The first solid body the moving capsule meets, skipping surfaces it is leaving or sliding along.
class SweepCallback final : public btCollisionWorld::ClosestConvexResultCallback {
public:
    SweepCallback(const btVector3& from, const btVector3& to, const PhysicsWorld::Impl& world,
                  const BodyRecord& self)
        : ClosestConvexResultCallback(from, to), world_(world), self_(self), direction_(to - from) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return world_.blocks(self_, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                              : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                    result.m_hitNormalLocal;
        if (normal.dot(direction_) >= 0) return 1;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

private:
    const PhysicsWorld::Impl& world_;
    const BodyRecord& self_;
    btVector3 direction_;
};

class SolidRayCallback final : public btCollisionWorld::ClosestRayResultCallback {
public:
    SolidRayCallback(const btVector3& from, const btVector3& to, const PhysicsWorld::Impl& world,
                     const BodyRecord& self)
        : ClosestRayResultCallback(from, to), world_(world), self_(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return world_.blocks(self_, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

private:
    const PhysicsWorld::Impl& world_;
    const BodyRecord& self_;
};

/// The deepest penetration of the capsule into a solid body, as the push that takes it out.
class PenetrationCallback final : public btCollisionWorld::ContactResultCallback {
public:
    PenetrationCallback(const PhysicsWorld::Impl& world, const BodyRecord& self)
        : world_(world), self_(self) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return world_.blocks(self_, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        float depth = -point.getDistance();
        if (depth > depth_) {
            depth_ = depth;
            bool selfIsA = wrap0->getCollisionObject() == self_.object.get();
            push_ = selfIsA ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        }
        return 0;
    }

    float depth() const { return depth_; }
    const btVector3& push() const { return push_; }

private:
    const PhysicsWorld::Impl& world_;
    const BodyRecord& self_;
    float depth_ = 0;
    btVector3 push_{0, 0, 0};
};

[[noreturn]] void fail(const CharacterDesc& desc, const std::string& what) {
    throw std::invalid_argument("character with tag " + std::to_string(desc.tag) + ": " + what);
}

void validate(const CharacterDesc& desc) {
    if (!std::isfinite(desc.stepHeight) || desc.stepHeight < 0 || desc.stepHeight >= desc.height)
        fail(desc, "step height must be 0 or more and below the height");
    if (!std::isfinite(desc.maxSlopeDegrees) || desc.maxSlopeDegrees <= 0 || desc.maxSlopeDegrees >= 90)
        fail(desc, "max slope must be between 0 and 90 degrees");
}

BodyDesc capsuleDesc(const CharacterDesc& desc) {
    BodyDesc body;
    body.shape = Capsule{desc.radius, desc.height};
    body.motion = Motion::Kinematic;
    body.position = desc.position;
    body.layer = desc.layer;
    body.mask = desc.mask;
    body.tag = desc.tag;
    return body;
}

}  // namespace

struct CharacterMover::Impl final : public btActionInterface {
    Impl(PhysicsWorld& owner, const CharacterDesc& desc)
        : world(owner),
          bullet(owner.impl()),
          body(owner.createBody(capsuleDesc(desc))),
          shape(desc.radius, desc.height - 2 * desc.radius),
          halfHeight(desc.height / 2),
          stepHeight(desc.stepHeight),
          minGroundNormalY(portableCos(desc.maxSlopeDegrees * kDegToRad)),
          position(toBullet(desc.position)) {
        bullet.world.addAction(this);
    }

    ~Impl() override {
        bullet.world.removeAction(this);
        world.removeBody(body);
    }

    const BodyRecord& self() const { return *bullet.find(body); }

    std::optional<SweepHit> sweep(const btVector3& from, const btVector3& to) const {
        if ((to - from).length2() < kMinMove * kMinMove) return std::nullopt;
        SweepCallback callback(from, to, bullet, self());
        bullet.world.convexSweepTest(&shape, btTransform(btQuaternion::getIdentity(), from),
                                     btTransform(btQuaternion::getIdentity(), to), callback);
        if (!callback.hasHit()) return std::nullopt;
        return SweepHit{callback.m_closestHitFraction, callback.m_hitNormalWorld.normalized(),
                        callback.m_hitPointWorld};
    }

    bool walkable(const btVector3& normal) const { return normal.y() >= minGroundNormalY; }

    /// Moves from `from` by `delta`, sliding along what it hits. Walking treats too steep a surface as an
    /// upright wall, so sliding along it never lifts the character.
    btVector3 slide(btVector3 from, btVector3 delta, bool walking) const {
        btVector3 planes[kSlideIterations];
        int planeCount = 0;
        for (int i = 0; i < kSlideIterations && delta.length2() > kMinMove * kMinMove; ++i) {
            std::optional<SweepHit> hit = sweep(from, from + delta);
            if (!hit) {
                from += delta;
                break;
            }
            float len = delta.length();
            from += delta * (std::max(0.0f, hit->fraction * len - kSkin) / len);
            btVector3 rest = delta * (1 - hit->fraction);
            btVector3 n = hit->normal;
            if (walking && !walkable(n)) {
                n.setY(0);
                if (n.length2() < 1e-6f) break;
                n.normalize();
            }
            rest -= n * rest.dot(n);
            // In a corner, follow the crease of the two surfaces, or stop if there is none.
            for (int k = 0; k < planeCount; ++k) {
                if (rest.dot(planes[k]) >= 0) continue;
                btVector3 crease = n.cross(planes[k]);
                rest = crease.length2() < 1e-6f ? btVector3(0, 0, 0)
                                                : crease.normalized() * rest.dot(crease.normalized());
                break;
            }
            planes[planeCount++] = n;
            delta = rest;
        }
        return from;
    }

    /// Whether a downward hit holds the capsule up: walkable ground, or the edge of a ledge whose top is
    /// walkable (the rounded bottom of a capsule meets an edge at a slant). Returns the height of what holds
    /// it.
    std::optional<float> support(const SweepHit& hit) const {
        if (walkable(hit.normal)) return hit.point.y();
        btVector3 away(hit.normal.x(), 0, hit.normal.z());
        if (away.length2() < 1e-6f) return std::nullopt;
        // The ledge lies under the capsule, opposite the way the edge pushes it.
        btVector3 probe = hit.point - away.normalized() * kLedgeProbe;
        btVector3 from = probe + kUp * stepHeight;
        btVector3 to = probe - kUp * (kSkin * 4);
        SolidRayCallback callback(from, to, bullet, self());
        bullet.world.rayTest(from, to, callback);
        if (!callback.hasHit() || !walkable(callback.m_hitNormalWorld.normalized())) return std::nullopt;
        return callback.m_hitPointWorld.y();
    }

    float footY(const btVector3& centre) const { return centre.y() - halfHeight; }

    /// A level move: slide, and where something stops us on the ground, try the same move from a step higher
    /// up.
    btVector3 walk(const btVector3& from, const btVector3& delta) const {
        btVector3 low = slide(from, delta, true);
        if (!grounded || stepHeight <= 0 || (low - (from + delta)).length2() < kMinMove * kMinMove)
            return low;

        std::optional<SweepHit> ceiling = sweep(from, from + kUp * stepHeight);
        float raise = ceiling ? std::max(0.0f, ceiling->fraction * stepHeight - kSkin) : stepHeight;
        btVector3 high = slide(from + kUp * raise, delta, true);
        float drop = raise + 2 * kSkin;
        std::optional<SweepHit> landing = sweep(high, high - kUp * drop);
        if (!landing) return low;
        std::optional<float> top = support(*landing);
        if (!top || *top > footY(from) + stepHeight + kSkin) return low;
        high -= kUp * std::max(0.0f, landing->fraction * drop - kSkin);
        btVector3 direction = delta.normalized();
        return (high - from).dot(direction) > (low - from).dot(direction) + kMinMove ? high : low;
    }

    /// Pushes the capsule out of anything it has sunk into, such as a body that moved onto it.
    void depenetrate() {
        for (int i = 0; i < kDepenetrationPasses; ++i) {
            PenetrationCallback callback(bullet, self());
            bullet.world.contactTest(self().object.get(), callback);
            if (callback.depth() <= 0) return;
            position += callback.push() * (callback.depth() + kSkin * 0.5f);
            commit();
        }
    }

    void fall(float dt) {
        depenetrate();
        verticalSpeed += bullet.world.getGravity().y() * dt;
        float fallDistance = std::max(0.0f, -verticalSpeed * dt);
        float reach = fallDistance + 2 * kSkin;
        // Standing, look a step deep, so walking down stairs or a slope keeps the feet on the ground.
        if (grounded) reach = std::max(reach, stepHeight);
        std::optional<SweepHit> hit = sweep(position, position - kUp * reach);
        if (hit && support(*hit)) {
            position -= kUp * std::max(0.0f, hit->fraction * reach - kSkin);
            grounded = true;
            verticalSpeed = 0;
        } else {
            grounded = false;
            position = hit ? slide(position, -kUp * fallDistance, false) : position - kUp * fallDistance;
        }
        commit();
    }

    void move(const btVector3& displacement) {
        depenetrate();
        btVector3 level(displacement.x(), 0, displacement.z());
        if (level.length2() > kMinMove * kMinMove) position = walk(position, level);
        if (std::fabs(displacement.y()) > kMinMove) position = slide(position, kUp * displacement.y(), false);
        commit();
    }

    void commit() { world.setTransform(body, toGame(position), Quat{}); }

    void updateAction(btCollisionWorld*, btScalar dt) override {
        if (world.enabled(body)) fall(dt);
    }
    void debugDraw(btIDebugDraw*) override {}

    PhysicsWorld& world;
    PhysicsWorld::Impl& bullet;
    BodyId body;
    btCapsuleShape shape;
    float halfHeight;
    float stepHeight;
    float minGroundNormalY;
    btVector3 position;
    float verticalSpeed = 0;
    bool grounded = false;
};

CharacterMover::CharacterMover(PhysicsWorld& world, const CharacterDesc& desc) {
    validate(desc);
    impl_ = std::make_unique<Impl>(world, desc);
}

CharacterMover::~CharacterMover() = default;

void CharacterMover::move(Vec3 displacement) {
    if (std::isfinite(displacement.x) && std::isfinite(displacement.y) && std::isfinite(displacement.z))
        impl_->move(toBullet(displacement));
}

Vec3 CharacterMover::position() const {
    return toGame(impl_->position);
}

void CharacterMover::setPosition(Vec3 position) {
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) return;
    Impl& m = *impl_;
    m.position = toBullet(position);
    m.verticalSpeed = 0;
    m.grounded = false;
    m.commit();
    // A teleport leaves no velocity behind for Bullet to push with.
    btRigidBody* body = m.bullet.rigid(m.body);
    body->setInterpolationWorldTransform(body->getWorldTransform());
}

bool CharacterMover::grounded() const {
    return impl_->grounded;
}
BodyId CharacterMover::body() const {
    return impl_->body;
}

}  // namespace tarmac::physics
