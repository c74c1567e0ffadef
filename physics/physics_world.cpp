/*
 * Keeps scene bodies in numbered slots, runs them through Bullet, and turns what Bullet finds into
 * a queue of events. A body's slot number is also its Bullet object's user index, so a handle, a
 * callback and an event key lead to the same record. A step simulates, then compares the pairs it
 * finds with the sorted `inside` and `touching` lists of the step before, and queues the changes.
 * Slots are reused, so a body that leaves must be purged from those lists as well as from Bullet.
 */
#include "physics/physics_world.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <tuple>

#include "physics/body_factory.hpp"
#include "physics/bullet_convert.hpp"
#include "physics/world_impl.hpp"

namespace tarmac::physics {
namespace {

/// Solid bodies closer than this count as touching, so a body that comes to rest a hair's width from another
/// still collides with it.
constexpr float kContactSlop = 0.005f;
/// A body stays inside a trigger until it is this far out of it, so one resting on the boundary does not
/// flicker.
constexpr float kTriggerRelease = 0.01f;

// The first slot goes in the high half, so sorted keys run by first slot, then by second: (2, 5)
// becomes 0x0000000200000005.
std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
    return (std::uint64_t{a} << 32) | b;
}
std::uint32_t firstOf(std::uint64_t key) {
    return static_cast<std::uint32_t>(key >> 32);
}
std::uint32_t secondOf(std::uint64_t key) {
    return static_cast<std::uint32_t>(key);
}

// The quaternion must have a length above zero, as that length is the divisor.
Quat normalizedRotation(Quat q) {
    float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// The nearest solid body on the asked layers.
class LayerRayCallback final : public btCollisionWorld::ClosestRayResultCallback {
public:
    LayerRayCallback(const btVector3& from, const btVector3& to, const PhysicsWorld::Impl& world,
                     std::uint32_t layerMask)
        : ClosestRayResultCallback(from, to), world_(world), layerMask_(layerMask) {}

    // Replaces Bullet's group and mask test, so only the body's layer counts and its own mask
    // plays no part. Triggers are turned away before the shape test and so cannot hide a solid
    // body behind them.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const BodyRecord* r = world_.recordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return r && !r->isTrigger && (layerBit(r->layer) & layerMask_) != 0;
    }

private:
    const PhysicsWorld::Impl& world_;
    std::uint32_t layerMask_;
};

}  // namespace

// A pair refused here gets no contacts and so no events. Both bodies must accept the other's
// layer; consent from one side is not enough.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    if ((proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) == 0 ||
        (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) == 0)
        return false;
    int i0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject)->getUserIndex();
    int i1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject)->getUserIndex();
    const BodyRecord& a = bodies_[static_cast<std::size_t>(i0)];
    const BodyRecord& b = bodies_[static_cast<std::size_t>(i1)];
    if (a.isTrigger || b.isTrigger) {
        if (a.isTrigger && b.isTrigger) return false;
        const BodyRecord& trigger = a.isTrigger ? a : b;
        const BodyRecord& other = a.isTrigger ? b : a;
        return other.motion != Motion::Static || trigger.triggerSeesStatic;
    }
    // Without a dynamic body neither side can be pushed, so static and kinematic pairs are dropped
    // and report no collisions.
    return a.motion == Motion::Dynamic || b.motion == Motion::Dynamic;
}

// --- Impl
// ---------------------------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl() {
    // A box landing flat on a plane gets all its corner contacts at once, rather than one per step, which
    // would tip it over and slide it sideways.
    config.setPlaneConvexMultipointIterations();
    // Ghost objects learn of their overlaps through this callback; without it the pair caches that
    // `collectTriggerEvents` reads would stay empty.
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity({0, -9.81f, 0});
    // Resting and static bodies keep their bounds; every move of ours refreshes them explicitly.
    world.setForceUpdateAllAabbs(false);
    // Room for a busy step, so the first events of a scene do not allocate mid-frame.
    constexpr std::size_t kTypicalEvents = 64;
    for (auto* events : {&stepEvents, &queue, &delivered})
        events->reserve(kTypicalEvents);
    for (auto* keys : {&inside, &touching, &scratchKeys})
        keys->reserve(kTypicalEvents);
    samples.reserve(kTypicalEvents);
}

PhysicsWorld::Impl::~Impl() {
    // Bullet holds plain pointers to the objects, so they are taken out while `world` still
    // exists. Disabled and dead bodies have left it already.
    for (BodyRecord& r : bodies) {
        if (r.alive && r.enabled) removeFromWorld(r);
    }
}

// A handle must match the slot's generation. If slot 3 is removed at generation 4 it moves on to
// 5, so the old handle {3, 4} finds nothing even after the slot is reused.
BodyRecord* PhysicsWorld::Impl::find(BodyId id) {
    if (id.index >= bodies.size()) return nullptr;
    BodyRecord& r = bodies[id.index];
    return r.alive && r.generation == id.generation ? &r : nullptr;
}

const BodyRecord* PhysicsWorld::Impl::find(BodyId id) const {
    return const_cast<Impl*>(this)->find(id);
}

// The index alone proves nothing, since an object not made by `createBody` can carry any number.
// The record must own this very object, otherwise the result is null.
const BodyRecord* PhysicsWorld::Impl::recordOf(const btCollisionObject* object) const {
    int index = object->getUserIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= bodies.size()) return nullptr;
    const BodyRecord& r = bodies[static_cast<std::size_t>(index)];
    return r.object.get() == object ? &r : nullptr;
}

bool PhysicsWorld::Impl::blocks(const BodyRecord& self, const btCollisionObject* other) const {
    const BodyRecord* r = recordOf(other);
    return r && r != &self && !r->isTrigger && (layerBit(r->layer) & self.mask) != 0 &&
           (layerBit(self.layer) & r->mask) != 0;
}

btRigidBody* PhysicsWorld::Impl::rigid(BodyId id) const {
    const BodyRecord* r = find(id);
    return r ? r->rigid() : nullptr;
}

// Group and mask are passed explicitly because Bullet would otherwise choose its own defaults, and
// the pair filter would compare the wrong bits. `addRigidBody` also gives a dynamic body the
// world's current gravity, so one enabled after `setGravity` picks up the new value.
void PhysicsWorld::Impl::addToWorld(BodyRecord& r) {
    int group = static_cast<int>(layerBit(r.layer));
    int mask = static_cast<int>(r.mask);
    if (r.isTrigger) {
        world.addCollisionObject(r.object.get(), group, mask);
        auto index = static_cast<std::uint32_t>(r.object->getUserIndex());
        triggers.insert(std::lower_bound(triggers.begin(), triggers.end(), index), index);
    } else {
        world.addRigidBody(r.rigid(), group, mask);
    }
}

void PhysicsWorld::Impl::removeFromWorld(BodyRecord& r) {
    if (r.isTrigger) {
        world.removeCollisionObject(r.object.get());
        // `collectTriggerEvents` takes each entry as a live ghost, so the slot must leave the list
        // together with the object.
        std::erase(triggers, static_cast<std::uint32_t>(r.object->getUserIndex()));
    } else {
        world.removeRigidBody(r.rigid());
    }
}

// Without this, the next body in the slot would inherit overlaps it never had, and exits would be
// reported for a body that is gone. Erasing keeps the lists sorted. `delivered` is left alone
// because a caller may still be reading it.
void PhysicsWorld::Impl::forget(std::uint32_t index) {
    auto involves = [index](std::uint64_t key) { return firstOf(key) == index || secondOf(key) == index; };
    std::erase_if(inside, involves);
    std::erase_if(touching, involves);
    std::erase_if(queue, [index](const PhysicsEvent& e) { return e.a.index == index || e.b.index == index; });
}

// Builds the sorted list of pairs that overlap now and walks it beside `inside`, the list of the
// step before. It replaces `inside` at the end, so it must run once per step, after the simulation
// has produced the contacts.
void PhysicsWorld::Impl::collectTriggerEvents(std::vector<PhysicsEvent>& out) {
    scratchKeys.clear();
    btOverlappingPairCache* worldPairs = world.getPairCache();
    for (std::uint32_t t : triggers) {
        btPairCachingGhostObject* ghost = bodies[t].ghost();
        btBroadphasePairArray& pairs = ghost->getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            // The ghost's cache lists what its bounds overlap, but the algorithm that holds the
            // contacts belongs to the world's own pair. A pair without one has not been through
            // the narrowphase and has no contacts to read.
            btBroadphasePair* pair = worldPairs->findPair(pairs[i].m_pProxy0, pairs[i].m_pProxy1);
            if (!pair || !pair->m_algorithm) continue;
            // Bullet orders the two proxies by its own ids, so the ghost may be on either side.
            btBroadphaseProxy* otherProxy =
                pairs[i].m_pProxy0->m_clientObject == ghost ? pairs[i].m_pProxy1 : pairs[i].m_pProxy0;
            auto* otherObject = static_cast<const btCollisionObject*>(otherProxy->m_clientObject);
            if (!recordOf(otherObject)) continue;
            // The broadphase pairs bounding boxes; the narrowphase points tell whether the shapes overlap.
            manifolds.resize(0);
            pair->m_algorithm->getAllContactManifolds(manifolds);
            // Stays huge if there is no contact point, so the pair fails both thresholds below and
            // counts as outside.
            float nearest = BT_LARGE_FLOAT;
            for (int m = 0; m < manifolds.size(); ++m) {
                for (int p = 0; p < manifolds[m]->getNumContacts(); ++p)
                    nearest = std::min(nearest, manifolds[m]->getContactPoint(p).getDistance());
            }
            std::uint64_t key = pairKey(t, static_cast<std::uint32_t>(otherObject->getUserIndex()));
            bool was = std::binary_search(inside.begin(), inside.end(), key);
            // Entering takes a real overlap, leaving takes a 1 cm gap. At 0.004 m apart a body
            // that was inside stays in and one that was outside stays out; at 0.02 m both are out.
            if (nearest < (was ? kTriggerRelease : 0.0f)) scratchKeys.push_back(key);
        }
    }
    // The merge below and the binary search of the next step both need sorted keys.
    std::sort(scratchKeys.begin(), scratchKeys.end());

    auto emit = [&](EventKind kind, std::uint64_t key) {
        PhysicsEvent e;
        e.kind = kind;
        e.a = idOf(firstOf(key));
        e.b = idOf(secondOf(key));
        // The slots still hold the bodies of the pair, because `forget` drops a body's keys when
        // it leaves.
        e.tagA = bodies[e.a.index].tag;
        e.tagB = bodies[e.b.index].tag;
        out.push_back(e);
    };
    // Merges the two sorted lists. With {3, 7} before and {7, 9} now, 3 exits, 7 is in both and
    // passes silently, and 9 enters.
    std::size_t i = 0, j = 0;
    while (i < inside.size() || j < scratchKeys.size()) {
        if (j == scratchKeys.size() || (i < inside.size() && inside[i] < scratchKeys[j])) {
            emit(EventKind::TriggerExit, inside[i++]);
        } else if (i == inside.size() || scratchKeys[j] < inside[i]) {
            emit(EventKind::TriggerEnter, scratchKeys[j++]);
        } else {
            ++i;
            ++j;
        }
    }
    inside.swap(scratchKeys);
}

// Reduces the manifolds to one deepest sample per pair and reports the pairs that are not yet in
// `touching`. Separation raises no event: the pair just drops out of `touching` and can then be
// reported again.
void PhysicsWorld::Impl::collectCollisionEvents(std::vector<PhysicsEvent>& out) {
    samples.clear();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const BodyRecord* ra = recordOf(m->getBody0());
        const BodyRecord* rb = recordOf(m->getBody1());
        if (!ra || !rb || ra->isTrigger || rb->isTrigger) continue;
        int deepest = 0;
        for (int p = 1; p < m->getNumContacts(); ++p) {
            // Distance is negative where shapes sink into each other, so the smallest value is the
            // deepest point.
            if (m->getContactPoint(p).getDistance() < m->getContactPoint(deepest).getDistance()) deepest = p;
        }
        const btManifoldPoint& point = m->getContactPoint(deepest);
        auto ia = static_cast<std::uint32_t>(m->getBody0()->getUserIndex());
        auto ib = static_cast<std::uint32_t>(m->getBody1()->getUserIndex());
        ContactSample s{pairKey(ia, ib), point.getDistance(), toGame(point.getPositionWorldOnB()),
                        toGame(point.m_normalWorldOnB)};
        // Puts the lower slot first. Bullet's normal points from its second body to its first, so
        // swapping them reverses the normal and takes the point on the other surface. For slots 5
        // and 2 the key becomes (2, 5) and the point lies on 5.
        if (ia > ib) s = {pairKey(ib, ia), s.distance, toGame(point.getPositionWorldOnA()), -s.normal};
        samples.push_back(s);
    }
    // A pair can bring several manifolds. Sorting by distance within a key puts the deepest sample
    // first, and the loop below skips the rest.
    std::sort(samples.begin(), samples.end(), [](const ContactSample& x, const ContactSample& y) {
        return std::tie(x.key, x.distance) < std::tie(y.key, y.distance);
    });

    scratchKeys.clear();
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const ContactSample& s = samples[i];
        if (i > 0 && samples[i - 1].key == s.key) continue;
        // A pair that touched stays touching while Bullet keeps any contact point, so a resting contact whose
        // gap jitters around zero is one collision, not one per step.
        bool was = std::binary_search(touching.begin(), touching.end(), s.key);
        // A new pair 0.004 m apart is reported. One at 0.006 m is neither reported nor remembered,
        // so the next step judges it afresh.
        if (!was && s.distance >= kContactSlop) continue;
        // Samples come in key order, so this list is already sorted for the next step's binary
        // search.
        scratchKeys.push_back(s.key);
        if (was) continue;
        PhysicsEvent e;
        e.kind = EventKind::CollisionEnter;
        e.a = idOf(firstOf(s.key));
        e.b = idOf(secondOf(s.key));
        e.tagA = bodies[e.a.index].tag;
        e.tagB = bodies[e.b.index].tag;
        e.point = s.point;
        e.normal = s.normal;
        out.push_back(e);
    }
    touching.swap(scratchKeys);
}

// --- PhysicsWorld
// -------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

BodyId PhysicsWorld::createBody(const BodyDesc& desc) {
    // Comes first so that a rejected description throws before a slot is taken.
    validateBodyDesc(desc);
    Impl& w = *impl_;
    std::uint32_t index;
    // The slot freed last is reused first, so the same calls give the same slots. Its generation
    // was raised on removal and must not be reset here.
    if (!w.freeSlots.empty()) {
        index = w.freeSlots.back();
        w.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(w.bodies.size());
        w.bodies.emplace_back();
    }
    BodyRecord& r = w.bodies[index];
    r.alive = true;
    r.enabled = true;
    r.motion = desc.motion;
    r.isTrigger = desc.isTrigger;
    r.triggerSeesStatic = desc.triggerSeesStatic;
    r.layer = desc.layer;
    r.mask = desc.mask;
    r.tag = desc.tag;
    r.shape = makeShape(desc.shape, r.mesh);
    btTransform xf = toBullet(desc.position, normalizedRotation(desc.rotation));

    if (desc.isTrigger) {
        auto ghost = std::make_unique<btPairCachingGhostObject>();
        ghost->setCollisionShape(r.shape.get());
        ghost->setWorldTransform(xf);
        ghost->setCollisionFlags(ghost->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // An awake trigger keeps testing bodies that have fallen asleep inside it.
        ghost->setActivationState(DISABLE_DEACTIVATION);
        r.object = std::move(ghost);
    } else {
        // Bullet takes mass 0 as immovable, so `desc.mass` is ignored for static and kinematic
        // bodies.
        float mass = desc.motion == Motion::Dynamic ? desc.mass : 0;
        btVector3 inertia(0, 0, 0);
        if (mass > 0) r.shape->calculateLocalInertia(mass, inertia);
        // `setTransform` writes a kinematic body's target here. Other bodies pass null and are
        // placed by the start transform below.
        if (desc.motion == Motion::Kinematic) r.motionState = std::make_unique<btDefaultMotionState>(xf);
        btRigidBody::btRigidBodyConstructionInfo info(mass, r.motionState.get(), r.shape.get(), inertia);
        info.m_startWorldTransform = xf;
        info.m_friction = desc.friction;
        info.m_restitution = desc.restitution;
        auto body = std::make_unique<btRigidBody>(info);
        if (desc.motion == Motion::Kinematic) {
            // A massless body is flagged static; a kinematic one must not be, or Bullet never reads its
            // motion.
            body->setCollisionFlags((body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                    btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setActivationState(DISABLE_DEACTIVATION);
        }
        r.object = std::move(body);
    }
    // Must precede `addToWorld`, because the pair filter and the trigger list read the slot from
    // this index, and Bullet's default is -1.
    r.object->setUserIndex(static_cast<int>(index));
    w.addToWorld(r);
    return w.idOf(index);
}

// A stale or repeated id finds no record and returns, so a slot cannot be freed twice.
void PhysicsWorld::removeBody(BodyId id) {
    Impl& w = *impl_;
    BodyRecord* r = w.find(id);
    if (!r) return;
    if (r->enabled) w.removeFromWorld(*r);
    w.forget(id.index);
    // The Bullet object points to its motion state and shape, so it is destroyed before them.
    r->object.reset();
    r->motionState.reset();
    r->shape.reset();
    r->mesh.reset();
    r->alive = false;
    ++r->generation;
    w.freeSlots.push_back(id.index);
}

bool PhysicsWorld::contains(BodyId id) const {
    return impl_->find(id) != nullptr;
}

void PhysicsWorld::setEnabled(BodyId id, bool enabled) {
    Impl& w = *impl_;
    BodyRecord* r = w.find(id);
    if (!r || r->enabled == enabled) return;
    r->enabled = enabled;
    if (!enabled) {
        w.removeFromWorld(*r);
        w.forget(id.index);
        return;
    }
    if (btRigidBody* body = r->rigid()) {
        // Coming back is a fresh start: no velocity from where a kinematic body was before.
        body->setInterpolationWorldTransform(body->getWorldTransform());
        // A body that fell asleep before it was disabled would otherwise come back asleep and hang
        // where it is.
        if (r->motion == Motion::Dynamic) body->activate(true);
    }
    w.addToWorld(*r);
}

bool PhysicsWorld::enabled(BodyId id) const {
    const BodyRecord* r = impl_->find(id);
    return r && r->enabled;
}

// Reads the collision object, not the motion state, so a kinematic body shows its new place right
// after `setTransform`. An unknown id gives a default transform.
Transform PhysicsWorld::transform(BodyId id) const {
    const BodyRecord* r = impl_->find(id);
    if (!r) return {};
    const btTransform& xf = r->object->getWorldTransform();
    return {toGame(xf.getOrigin()), toGame(xf.getRotation())};
}

void PhysicsWorld::setTransform(BodyId id, Vec3 position, Quat rotation) {
    Impl& w = *impl_;
    BodyRecord* r = w.find(id);
    if (!r || !finite(position)) return;
    btTransform xf = toBullet(position, normalizedRotation(rotation));
    btRigidBody* body = r->rigid();
    r->object->setWorldTransform(xf);
    if (body && r->motion == Motion::Kinematic) {
        // Bullet reads the motion state at the next step and turns the move into velocity.
        r->motionState->setWorldTransform(xf);
        // Bullet measures kinematic velocity from this transform to the motion state's. A disabled
        // body is not stepped, so both move together and no false speed builds up.
        if (!r->enabled) body->setInterpolationWorldTransform(xf);
    } else if (body) {
        body->setInterpolationWorldTransform(xf);
        if (r->motion == Motion::Dynamic) body->activate(true);
    }
    // Bullet is set not to refresh the bounds of resting bodies, so a moved one would keep its old
    // box and be missed by rays and pairs. A disabled body has no bounds in the world to update.
    if (r->enabled) w.world.updateSingleAabb(r->object.get());
}

Vec3 PhysicsWorld::linearVelocity(BodyId id) const {
    btRigidBody* body = impl_->rigid(id);
    return body ? toGame(body->getLinearVelocity()) : Vec3{};
}

void PhysicsWorld::setLinearVelocity(BodyId id, Vec3 velocity) {
    btRigidBody* body = impl_->rigid(id);
    if (!body || !finite(velocity)) return;
    body->setLinearVelocity(toBullet(velocity));
    // A sleeping body is not moved by Bullet, so it has to wake for the new velocity to show.
    // Without the force flag this leaves static and kinematic bodies alone.
    body->activate(true);
}

Vec3 PhysicsWorld::angularVelocity(BodyId id) const {
    btRigidBody* body = impl_->rigid(id);
    // An angular velocity does not mirror like a position when handedness changes, hence the
    // separate axial conversion.
    return body ? axialToGame(body->getAngularVelocity()) : Vec3{};
}

void PhysicsWorld::setAngularVelocity(BodyId id, Vec3 velocity) {
    btRigidBody* body = impl_->rigid(id);
    if (!body || !finite(velocity)) return;
    body->setAngularVelocity(axialToBullet(velocity));
    body->activate(true);
}

std::uint64_t PhysicsWorld::tag(BodyId id) const {
    const BodyRecord* r = impl_->find(id);
    return r ? r->tag : 0;
}

void PhysicsWorld::setGravity(Vec3 gravity) {
    impl_->world.setGravity(toBullet(gravity));
}

void PhysicsWorld::step(float dt) {
    if (!std::isfinite(dt) || dt < 0) throw std::invalid_argument("physics step: dt must be finite and >= 0");
    if (dt == 0) return;
    Impl& w = *impl_;
    // Zero substeps makes Bullet advance once by exactly `dt`, with no time carried over to the
    // next call.
    w.world.stepSimulation(dt, 0);
    // Bullet refreshes bounds before it moves the bodies; ray casts until the next step want them where the
    // bodies ended up.
    w.world.updateAabbs();
    w.stepEvents.clear();
    w.collectTriggerEvents(w.stepEvents);
    w.collectCollisionEvents(w.stepEvents);
    // Sorting by kind relies on the order in which `EventKind` declares its values. Only this
    // step's events are sorted, so earlier steps stay ahead in the queue.
    std::sort(w.stepEvents.begin(), w.stepEvents.end(), [](const PhysicsEvent& x, const PhysicsEvent& y) {
        return std::tie(x.kind, x.a, x.b) < std::tie(y.kind, y.a, y.b);
    });
    w.queue.insert(w.queue.end(), w.stepEvents.begin(), w.stepEvents.end());
}

std::span<const PhysicsEvent> PhysicsWorld::drainEvents() {
    Impl& w = *impl_;
    w.delivered.clear();
    // Swapping avoids a copy and gives `step` and `forget` a different buffer to change while the
    // caller reads the span.
    w.delivered.swap(w.queue);
    return w.delivered;
}

std::optional<RayHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float length,
                                            std::uint32_t layerMask) const {
    float dirLength = tarmac::length(direction);
    if (!finite(origin) || !std::isfinite(dirLength) || dirLength == 0 || !std::isfinite(length) ||
        length <= 0)
        return std::nullopt;
    btVector3 from = toBullet(origin);
    // Dividing by the direction's length allows any non-zero direction: (0, 0, 2) with a length of
    // 10 is scaled by 5 and ends 10 m ahead.
    btVector3 to = toBullet(origin + direction * (length / dirLength));
    LayerRayCallback callback(from, to, *impl_, layerMask);
    impl_->world.rayTest(from, to, callback);
    if (!callback.hasHit()) return std::nullopt;
    const BodyRecord* r = impl_->recordOf(callback.m_collisionObject);
    if (!r) return std::nullopt;
    return RayHit{toGame(callback.m_hitPointWorld), toGame(callback.m_hitNormalWorld.normalized()), r->tag,
                  impl_->idOf(static_cast<std::uint32_t>(callback.m_collisionObject->getUserIndex()))};
}

}  // namespace tarmac::physics
