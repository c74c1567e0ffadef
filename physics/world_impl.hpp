#pragma once
/// The Bullet side of a `PhysicsWorld`, shared by the world, the character mover and the vehicle rig.
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "physics/physics_world.hpp"

namespace tarmac::physics {

/// A slot of the body table. The collision object's user index is the slot's index.
struct BodyRecord {
    std::uint32_t generation = 0;
    bool alive = false;
    bool enabled = true;
    Motion motion = Motion::Static;
    bool isTrigger = false;
    bool triggerSeesStatic = false;
    int layer = 0;
    std::uint32_t mask = kAllLayers;
    std::uint64_t tag = 0;
    std::unique_ptr<btTriangleMesh> mesh;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btMotionState> motionState;
    std::unique_ptr<btCollisionObject> object;

    btRigidBody* rigid() const { return isTrigger ? nullptr : static_cast<btRigidBody*>(object.get()); }
    btPairCachingGhostObject* ghost() const {
        return isTrigger ? static_cast<btPairCachingGhostObject*>(object.get()) : nullptr;
    }
};

/// The deepest contact point of a solid pair in one step.
struct ContactSample {
    std::uint64_t key;
    float distance;
    Vec3 point;
    Vec3 normal;
};

inline std::uint32_t layerBit(int layer) {
    return 1u << layer;
}

/// Which pairs the broadphase keeps: layer masks both ways; triggers see neither triggers nor (unless asked)
/// static bodies; two solid bodies pair only when one of them is dynamic.
class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const std::vector<BodyRecord>& bodies) : bodies_(bodies) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

private:
    const std::vector<BodyRecord>& bodies_;
};

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    BodyRecord* find(BodyId id);
    const BodyRecord* find(BodyId id) const;
    BodyId idOf(std::uint32_t index) const { return {index, bodies[index].generation}; }
    /// The record of a collision object of this world, or nullptr for anything else.
    const BodyRecord* recordOf(const btCollisionObject* object) const;
    /// Whether `other` stops a body of `self`'s layer and mask: a solid body other than self, layers
    /// agreeing.
    bool blocks(const BodyRecord& self, const btCollisionObject* other) const;
    btRigidBody* rigid(BodyId id) const;

    void addToWorld(BodyRecord& record);
    void removeFromWorld(BodyRecord& record);
    /// Drops every tracked pair and queued event of a body, so it leaves without a word.
    void forget(std::uint32_t index);
    void collectTriggerEvents(std::vector<PhysicsEvent>& out);
    void collectCollisionEvents(std::vector<PhysicsEvent>& out);

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btGhostPairCallback ghostPairs;
    std::vector<BodyRecord> bodies;
    PairFilter filter{bodies};
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<std::uint32_t> freeSlots;
    /// Slots of enabled triggers, ascending.
    std::vector<std::uint32_t> triggers;
    /// Pairs as (a << 32 | b), ascending: triggers with a body inside, and touching solid pairs (a < b).
    std::vector<std::uint64_t> inside, touching;
    std::vector<std::uint64_t> scratchKeys;
    std::vector<ContactSample> samples;
    std::vector<PhysicsEvent> stepEvents, queue, delivered;
    btManifoldArray manifolds;
};

}  // namespace tarmac::physics
