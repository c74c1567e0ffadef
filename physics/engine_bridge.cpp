/*
 * Keeps the objects of a scene and the bodies of a physics world in agreement. Loading a scene or
 * instantiating an object walks its tree and turns colliders, car rigs and character movers into
 * entries, whose numeric tag leads back from an event or a ray hit to the object. A step drops
 * dead entries, copies poses and inputs in, simulates, copies poses out, puts lost cars back and
 * only then reports contacts. The pose stored in an entry ties this together: code here that
 * writes an object's pose stores it there too, or the next step would take the write for a
 * teleport by the rules.
 */
#include "physics/engine_bridge.hpp"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "host/portable_math.hpp"
#include "host/render.hpp"
#include "physics/waypoint_driver.hpp"

namespace tarmac::physics {

namespace {

using HostMover = ::tarmac::CharacterMover;

/// Metres over its safe place that a car put back by the safety net starts.
constexpr float kPutBackLift = 0.1f;
/// A car counts as upright while its up axis is at least this close to the world's (cosine of the tilt).
constexpr float kUprightShare = 0.9f;
/// A car on its side or roof (its up axis this far from the world's, or more) that has all but stopped, for
/// this long, cannot right itself: it is put back as if it had left the map.
constexpr float kOnItsSideShare = 0.5f;
// Metres per second, compared with the linear velocity alone, so a car spinning on its roof
// without travelling still counts as stopped.
constexpr float kStuckSpeed = 1.0f;
// The time must be unbroken: one step above the speed or less tilted sets the count back to zero.
// With steps of 1/60 s it takes about 120 in a row.
constexpr float kStuckSeconds = 2.0f;

// One NaN or infinite component is enough to fail. Used for velocities as well as positions.
bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool finite(Quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

/// Triangles of a renderer primitive of the given whole size, centred on the origin.
Mesh primitiveMesh(MeshShape shape, Vec3 size) {
    Mesh m;
    Vec3 h = size * 0.5f;
    // Splits a four-cornered face into the triangles a-b-c and a-c-d. The corners must run round
    // the edge of the face; in a crossed order the two triangles would overlap and leave a gap.
    auto quad = [&m](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
    };
    switch (shape) {
        case MeshShape::Box:
            // The bits of the index choose the signs: bit 0 for x, bit 1 for y, bit 2 for z.
            // Corner 5 (binary 101) is therefore (+x, -y, +z).
            for (int i = 0; i < 8; ++i)
                m.vertices.push_back({i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
            // The faces in order: -z, +z, -y, +y, -x, +x. The indices depend on the corner
            // numbering of the loop above.
            quad(0, 1, 3, 2), quad(4, 6, 7, 5), quad(0, 4, 5, 1), quad(2, 3, 7, 6), quad(0, 2, 6, 4),
                quad(1, 5, 7, 3);
            break;
        case MeshShape::Plane:
            // Flat at y = 0, so the y of the size has no effect.
            m.vertices = {{-h.x, 0, -h.z}, {h.x, 0, -h.z}, {h.x, 0, h.z}, {-h.x, 0, h.z}};
            quad(0, 1, 2, 3);
            break;
        case MeshShape::Cylinder:
        case MeshShape::Sphere: {
            // Rings from bottom to top; a cylinder has two, a sphere a few more.
            const int sides = 12;
            // A sphere's rings are spaced evenly by angle from pole to pole, 30 degrees apart.
            // Ring 1 has t = 1/6, which gives y = -0.87 × the half height and half the full
            // radius; the first and last rings shrink to the poles.
            const int rings = shape == MeshShape::Cylinder ? 2 : 7;
            for (int r = 0; r < rings; ++r) {
                float t = float(r) / float(rings - 1);
                float y = shape == MeshShape::Cylinder ? -h.y + 2 * h.y * t
                                                       : -h.y * portableCos(t * std::numbers::pi_v<float>);
                float scale = shape == MeshShape::Cylinder ? 1 : portableSin(t * std::numbers::pi_v<float>);
                for (int s = 0; s < sides; ++s) {
                    float a = 2 * std::numbers::pi_v<float> * float(s) / float(sides);
                    m.vertices.push_back({h.x * scale * portableCos(a), y, h.z * scale * portableSin(a)});
                }
            }
            for (int r = 0; r + 1 < rings; ++r)
                for (int s = 0; s < sides; ++s) {
                    // The side wraps round, so side 12 is side 0 again and the last column of
                    // faces joins the first without a second row of vertices at the seam.
                    auto at = [&](int ring, int side) {
                        return std::uint32_t(ring * sides + (side % sides));
                    };
                    quad(at(r, s), at(r + 1, s), at(r + 1, s + 1), at(r, s + 1));
                }
            break;
        }
    }
    return m;
}

Motion motionOf(ColliderMotion m) {
    switch (m) {
        case ColliderMotion::Static:
            return Motion::Static;
        case ColliderMotion::Kinematic:
            return Motion::Kinematic;
        case ColliderMotion::Dynamic:
            return Motion::Dynamic;
    }
    // Reached only by a value outside the enumeration; such a collider stays put.
    return Motion::Static;
}

// Collider sizes are whole sizes, while boxes and spheres here take halves. A sphere reads only x,
// as its diameter; a capsule reads x as its diameter and y as its whole height. Throws
// std::invalid_argument where no shape can be made, which `add` turns into a host error.
Shape shapeOf(const Collider& c, const SceneObject& object) {
    switch (c.shape) {
        case ColliderShape::Box:
            return Box{c.size * 0.5f};
        case ColliderShape::Sphere:
            return Sphere{c.size.x * 0.5f};
        case ColliderShape::Capsule:
            return Capsule{c.size.x * 0.5f, c.size.y};
        case ColliderShape::Plane: {
            // The plane faces along the object's own up axis, and its offset is the distance from
            // the origin along that normal. An unrotated object at height 2 gives the normal (0,
            // 1, 0) and the offset 2.
            Vec3 normal = object.rotation().rotate({0, 1, 0});
            return Plane{normal, dot(normal, object.position())};
        }
        case ColliderShape::Mesh: {
            // The renderer supplies only the kind of primitive; the size is the collider's own, so
            // the solid mesh may differ in size from the drawn one.
            auto* renderer = object.get<Renderer>();
            if (!renderer) throw std::invalid_argument("a mesh collider needs a renderer on its object");
            return primitiveMesh(renderer->shape, c.size);
        }
    }
    return Box{};
}

World::Contact contactOf(EventKind kind) {
    switch (kind) {
        case EventKind::TriggerEnter:
            return World::Contact::TriggerEnter;
        case EventKind::TriggerExit:
            return World::Contact::TriggerExit;
        case EventKind::CollisionEnter:
            return World::Contact::Collision;
    }
    return World::Contact::Collision;
}

VehicleDesc vehicleDesc(const CarRig& rig, const SceneObject& object, HandlingPreset preset,
                        std::uint64_t tag) {
    VehicleDesc d;
    Vec3 h = rig.size * 0.5f;
    d.chassisHalfExtents = h;
    d.mass = rig.mass;
    // Wheels just inside the body's corners, as on the stock 1.8 × 0.9 × 4.2 m car.
    float x = h.x - 0.1f, y = 0.2f - h.y, z = h.z - 0.8f;
    // The +z pair comes first, then the -z pair. For the stock car the half size is (0.9, 0.45,
    // 2.1), so the mounts lie at x = ±0.8, y = -0.25 and z = ±1.3. The height is counted from the
    // underside of the body, so a taller body keeps its wheels 0.2 m above its floor.
    d.wheelMounts = {{{-x, y, z}, {x, y, z}, {-x, y, -z}, {x, y, -z}}};
    d.position = object.position();
    d.rotation = object.rotation();
    d.layer = rig.layer;
    d.mask = rig.mask;
    d.tag = tag;
    d.preset = preset;
    return d;
}

/// The waypoints of a route object, its children's positions in order.
WaypointRoute routeOf(const CarRig& rig, const World& world) {
    // A missing or empty route throws, and `add` reports it and builds no car. The waypoints are
    // read once, when the rig is added: moving a waypoint object later does not change the route.
    const SceneObject* route = world.find(rig.route);
    if (!route) throw std::invalid_argument("no route object '" + rig.route + "' in the scene");
    if (route->childCount() == 0)
        throw std::invalid_argument("the route '" + rig.route + "' has no waypoints");
    WaypointRoute out;
    for (const auto& point : route->children())
        out.waypoints.push_back(point->position());
    out.cruiseKmh = rig.cruiseKmh;
    out.loop = rig.loop;
    return out;
}

}  // namespace

// One simulated part of an object. The handles turn empty when the object or part is destroyed,
// which is how `removeDead` finds entries to drop. At most one of `rig` and `mover` is set, and
// that one owns the body; with neither, the bridge must remove the body itself.
struct EngineBridge::Entry {
    enum class Kind { Collider, Rig, Mover };
    Kind kind = Kind::Collider;
    Handle<SceneObject> object;
    Handle<Part> part;
    Motion motion = Motion::Static;
    std::uint64_t tag = 0;
    BodyId body;
    std::unique_ptr<VehicleRig> rig;
    /// An opponent's, from its route.
    std::optional<WaypointDriver> driver;
    std::unique_ptr<physics::CharacterMover> mover;
    bool enabled = true;
    /// The object's pose as the bridge last left it; a different one means the rules moved it.
    Vec3 position;
    Quat rotation;
    /// Rigs: the preset applied, or a tuning operation's row that overrides the global preset.
    HandlingPreset preset = HandlingPreset::Simulator;
    // While set, changes of the global preset pass this rig by; `resetTuning` clears it.
    bool tuned = false;
    /// Rigs: where the safety net puts the car back, and how long the car has lain still off its wheels.
    Vec3 safePosition;
    Quat safeRotation;
    float stuckSeconds = 0;
};

EngineBridge::EngineBridge(Engine& engine) : engine_(engine), world_(std::make_unique<PhysicsWorld>()) {}

// The mover parts belong to the scene and may outlive the bridge, so their pointer back to it is
// cleared. A part already destroyed gives a null pointer, which the cast passes through as null.
EngineBridge::~EngineBridge() {
    for (auto& e : entries_)
        if (auto* mover = dynamic_cast<HostMover*>(e->part.get())) mover->motor = nullptr;
}

void EngineBridge::sceneLoaded(World& world) {
    // A fresh world per scene, so a scene plays the same whatever ran before it.
    for (auto& e : entries_)
        if (auto* mover = dynamic_cast<HostMover*>(e->part.get())) mover->motor = nullptr;
    // Must come before the world is replaced: rigs and movers take their bodies out of the old
    // world as they are destroyed. The tag map goes with them, since it holds plain pointers to
    // the entries.
    entries_.clear();
    byTag_.clear();
    net_.clear();
    world_ = std::make_unique<PhysicsWorld>();
    for (const auto& root : world.roots())
        build(*root);
}

void EngineBridge::objectInstantiated(SceneObject& object) {
    build(object);
}

// Depth first, an object's own parts before its children's. This fixes the order of `entries_`,
// and with it the order in which each step handles them.
void EngineBridge::build(SceneObject& object) {
    for (const auto& c : object.components())
        if (auto* part = dynamic_cast<Part*>(c.get())) add(object, *part);
    for (const auto& child : object.children())
        build(*child);
}

// Builds the body of one part and stores its entry; parts of other kinds are passed over. Map
// bounds get no entry: their box is taken at the object's present pose and is not updated when the
// object moves, only dropped at the next scene load.
void EngineBridge::add(SceneObject& object, Part& part) {
    if (auto* bounds = dynamic_cast<MapBounds*>(&part)) {
        net_.addBox(object.position(), object.rotation(), bounds->size);
        return;
    }
    auto e = std::make_unique<Entry>();
    e->tag = nextTag_;
    e->object = &object;
    e->part = &part;
    e->position = e->safePosition = object.position();
    e->rotation = e->safeRotation = object.rotation();
    // Bad scene data arrives as std::invalid_argument from the shape, the route or the body
    // itself. The entry is still local at this point, so a failure drops it and leaves nothing in
    // the lists.
    try {
        if (auto* c = dynamic_cast<Collider*>(&part)) {
            BodyDesc d;
            d.shape = shapeOf(*c, object);
            d.motion = motionOf(c->motion);
            d.mass = c->mass;
            // A plane carries its placement in its own numbers.
            if (c->shape != ColliderShape::Plane) {
                d.position = e->position;
                d.rotation = e->rotation;
            }
            d.layer = c->layer;
            d.mask = c->mask;
            d.isTrigger = c->trigger;
            d.tag = e->tag;
            e->motion = d.motion;
            e->body = world_->createBody(d);
        } else if (auto* r = dynamic_cast<CarRig*>(&part)) {
            e->kind = Entry::Kind::Rig;
            e->motion = Motion::Dynamic;
            // The cast relies on the host's and the physics' preset enumerations having the same
            // numeric values, here and in the tuning operations.
            e->preset = static_cast<HandlingPreset>(engine_.handlingPreset());
            // The route is read before the car is built, so a bad one throws before a body has
            // entered the world.
            if (!r->route.empty()) e->driver.emplace(routeOf(*r, object.world()));
            e->rig = std::make_unique<VehicleRig>(*world_, vehicleDesc(*r, object, e->preset, e->tag));
            e->body = e->rig->body();
        } else if (auto* m = dynamic_cast<HostMover*>(&part)) {
            CharacterDesc d;
            d.radius = m->radius;
            d.height = m->height;
            d.stepHeight = m->stepHeight;
            d.maxSlopeDegrees = m->maxSlopeDegrees;
            d.position = e->position;
            d.layer = m->layer;
            d.mask = m->mask;
            d.tag = e->tag;
            e->kind = Entry::Kind::Mover;
            e->motion = Motion::Kinematic;
            e->mover = std::make_unique<physics::CharacterMover>(*world_, d);
            e->body = e->mover->body();
            // Routes the part's `move` and `grounded` calls to this bridge. Set only once the
            // mover exists, so a part whose description was refused is not connected.
            m->motor = this;
        } else {
            return;
        }
    } catch (const std::invalid_argument& error) {
        engine_.hostError("scene '" + engine_.scene().name + "', object '" + object.path() + "', " +
                          part.kind() + ": " + error.what());
        return;
    }
    // A tag is used up only by a stored entry and is never given out again, not even after a scene
    // load. An event that still carries an old tag therefore finds no entry, rather than some
    // newer object.
    ++nextTag_;
    e->enabled = object.live();
    // The body of an object that is not live is created all the same, but disabled; `syncToBodies`
    // enables it once the object goes live.
    if (!e->enabled) world_->setEnabled(e->body, false);
    // The plain pointer stays good when `entries_` grows, because the vector moves the owning
    // pointers and not the entries.
    byTag_[e->tag] = e.get();
    entries_.push_back(std::move(e));
}

// Must run before code that follows an entry's handles without testing them, as both sync passes
// do. The tag is erased while the entry still exists, and a rig or mover is destroyed along with
// its entry.
void EngineBridge::removeDead() {
    std::erase_if(entries_, [this](const std::unique_ptr<Entry>& e) {
        if (e->object && e->part) return false;
        byTag_.erase(e->tag);
        // Movers and rigs remove their own bodies.
        if (!e->rig && !e->mover) world_->removeBody(e->body);
        return true;
    });
}

// For rig entries only, as the cast is unchecked. Several cars can be driven at once: those
// flagged in the scene and the selected one.
bool EngineBridge::driven(const Entry& e) const {
    auto* rig = static_cast<const CarRig*>(e.part.get());
    return rig && (rig->driven || (selected_ && selected_() == rig));
}

// Compares the global preset with the one last applied, so the rig is retuned on the step after a
// change and not on each step.
void EngineBridge::applyTuning(Entry& e) {
    if (e.tuned) return;
    auto global = static_cast<HandlingPreset>(engine_.handlingPreset());
    if (global == e.preset) return;
    e.preset = global;
    e.rig->applyPreset(global);
}

// Carries the rules' changes into the simulation: liveness, poses, then the tuning and input of
// cars. The order matters for poses, since the finite check has to come before the new pose is
// stored or passed on.
void EngineBridge::syncToBodies() {
    const DrivingInput& in = engine_.drivingInput();
    for (auto& ep : entries_) {
        Entry& e = *ep;
        SceneObject& object = *e.object;
        bool live = object.live();
        if (live != e.enabled) {
            world_->setEnabled(e.body, live);
            e.enabled = live;
        }
        Vec3 p = object.position();
        Quat q = object.rotation();
        if (!finite(p) || !finite(q)) {
            // Never handed to the simulation: the object goes back to where its body is.
            reportNonFinite(e, "was placed at a non-finite pose");
            object.setPosition(e.position);
            object.setRotation(e.rotation);
            p = e.position;
            q = e.rotation;
        }
        // An exact comparison is enough, because the stored pose was read back from the object
        // itself. After a non-finite pose the stored one is used, so this is false and the body
        // keeps its place and speed.
        bool moved = !(p == e.position) || q.x != e.rotation.x || q.y != e.rotation.y ||
                     q.z != e.rotation.z || q.w != e.rotation.w;
        e.position = p;
        e.rotation = q;
        if (e.kind == Entry::Kind::Mover) {
            if (moved) e.mover->setPosition(p);
        } else if (e.motion == Motion::Kinematic || moved) {
            // Planes carry their placement in their shape, and stay where they were built.
            auto* c = dynamic_cast<Collider*>(e.part.get());
            if (!c || c->shape != ColliderShape::Plane) world_->setTransform(e.body, p, q);
            if (moved && e.motion == Motion::Dynamic) {
                // A dynamic body that was teleported starts from rest; without this it would carry
                // its old speed to the new place.
                world_->setLinearVelocity(e.body, {});
                world_->setAngularVelocity(e.body, {});
            }
            // Where the rules place a car is safe until it finds a road.
            if (moved && e.rig) {
                e.safePosition = p;
                e.safeRotation = q;
            }
        }
        if (e.kind == Entry::Kind::Rig) {
            auto& part = static_cast<CarRig&>(*e.part);
            applyTuning(e);
            e.rig->setCanBeControlled(part.canBeControlled);
            // The driving input wins over a route, so selecting an opponent takes it over from its
            // driver. The remaining cases set an empty input, so that nothing carries over from
            // when the car was driven.
            if (driven(e))
                e.rig->setInput(live ? VehicleInput{in.throttle, in.brake, in.steer, in.handbrake}
                                     : VehicleInput{});
            else if (e.driver && live)
                e.driver->drive(*e.rig);
            else
                e.rig->setInput({});
        }
    }
}

// Static bodies, kinematic colliders and disabled bodies are skipped: their objects lead and the
// bodies follow.
void EngineBridge::syncFromBodies() {
    for (auto& ep : entries_) {
        Entry& e = *ep;
        if (!e.enabled || e.motion == Motion::Static) continue;
        SceneObject& object = *e.object;
        if (e.kind == Entry::Kind::Mover) {
            Vec3 p = e.mover->position();
            if (!finite(p)) {
                reportNonFinite(e, "reached a non-finite position");
                // The object still has its last finite pose, since nothing has been written to it
                // yet, so only the mover goes back.
                e.mover->setPosition(e.position);
                continue;
            }
            object.setPosition(p);
        } else if (e.motion == Motion::Dynamic) {
            Transform t = world_->transform(e.body);
            // The velocities are checked as well: a non-finite one would spoil the pose in a later
            // step even while the pose itself is still finite.
            if (!finite(t.position) || !finite(t.rotation) || !finite(world_->linearVelocity(e.body)) ||
                !finite(world_->angularVelocity(e.body))) {
                reportNonFinite(e, "reached a non-finite state");
                restore(e);
                continue;
            }
            object.setPosition(t.position);
            object.setRotation(t.rotation);
        } else {
            continue;
        }
        // Read back from the object rather than copied from the body, so that any rounding in the
        // object's own transform is included. Otherwise the exact comparison in `syncToBodies`
        // could see a move that nobody made.
        e.position = object.position();
        e.rotation = object.rotation();
        if (e.kind == Entry::Kind::Rig) {
            auto& part = static_cast<CarRig&>(*e.part);
            part.publish(e.rig->speedKmh(), e.rig->drifting());
            // Called on each step for each driven car, not only when the flag changes. It reads
            // the part after `publish`, so the value is this step's.
            if (driftSink_ && driven(e)) driftSink_(part.drifting());
        }
    }
}

// Follows both handles without a test, so the entry's object and part must still exist.
void EngineBridge::reportNonFinite(const Entry& e, const char* what) {
    engine_.hostError("scene '" + engine_.scene().name + "', object '" + e.object->path() + "', " +
                      e.part->kind() + ": the body " + what + "; put back at its last finite pose");
}

void EngineBridge::restore(Entry& e) {
    if (e.rig) {
        e.rig->placeAtRest(e.position, e.rotation);
    } else {
        world_->setTransform(e.body, e.position, e.rotation);
        world_->setLinearVelocity(e.body, {});
        world_->setAngularVelocity(e.body, {});
    }
}

// Null for a tag without an entry. Tags start at 1, so 0 never matches one.
EngineBridge::Entry* EngineBridge::entryOf(std::uint64_t tag) const {
    auto it = byTag_.find(tag);
    return it == byTag_.end() ? nullptr : it->second;
}

void EngineBridge::deliverEvents(World& world) {
    // Copied out, kept for the next step: a callback may instantiate objects, which adds bodies.
    std::span<const PhysicsEvent> events = world_->drainEvents();
    pending_.assign(events.begin(), events.end());
    for (const PhysicsEvent& ev : pending_) {
        // Looked up afresh for each event, because a callback may cast a ray, which runs
        // `removeDead` and frees entries. Pointers kept from an earlier event could dangle.
        Entry* a = entryOf(ev.tagA);
        Entry* b = entryOf(ev.tagB);
        if (!a || !b) continue;
        // An earlier callback may have destroyed either object.
        SceneObject* first = a->object.get();
        SceneObject* second = b->object.get();
        if (first && second) world.deliver(contactOf(ev.kind), *first, *second);
    }
}

// The order is fixed by what each pass needs. Dead entries go first because the sync passes follow
// the handles; the safety net runs after the poses are written back because it overrides them;
// events come last, so callbacks see the final poses of the step.
void EngineBridge::step(World& world, float dt) {
    removeDead();
    syncToBodies();
    world_->step(dt);
    syncFromBodies();
    keepInBounds(dt);
    deliverEvents(world);
}

// Null as soon as one wheel stands on something else. When the wheels rest on different road
// pieces, the one under the rear right wheel, checked last, is returned.
const EngineBridge::Entry* EngineBridge::roadUnder(const VehicleRig& car) const {
    const Entry* road = nullptr;
    for (Wheel w : {FrontLeft, FrontRight, RearLeft, RearRight}) {
        const Entry* ground = entryOf(car.groundTag(w));
        auto* collider = ground ? dynamic_cast<const Collider*>(ground->part.get()) : nullptr;
        if (!collider || !collider->road) return nullptr;
        road = ground;
    }
    return road;
}

void EngineBridge::keepInBounds(float dt) {
    // Without map bounds the whole pass is skipped, the rescue of overturned cars included.
    if (net_.empty()) return;
    for (auto& ep : entries_) {
        Entry& e = *ep;
        if (!e.rig || !e.enabled) continue;
        Transform t = e.rig->transform();
        // The height of the car's up axis: 1 upright, 0 on its side, -1 on its roof. The limit 0.5
        // is a tilt of 60 degrees and 0.9 one of about 26; between the two, a car is neither stuck
        // nor able to record a safe place.
        float upness = t.rotation.rotate({0, 1, 0}).y;
        bool still = length(world_->linearVelocity(e.body)) < kStuckSpeed;
        e.stuckSeconds = upness < kOnItsSideShare && still ? e.stuckSeconds + dt : 0;
        if (!net_.inside(t.position) || e.stuckSeconds >= kStuckSeconds) {
            e.stuckSeconds = 0;
            // Dropped a little over the road, so it settles on its springs and stands still within a second.
            Vec3 at = e.safePosition + Vec3{0, kPutBackLift, 0};
            e.rig->placeAtRest(at, e.safeRotation);
            // The object and the entry are updated together with the car. If they were not, the
            // next step would see a teleport and store the lifted spot as the safe place, 0.1 m
            // higher at each rescue.
            e.object->setPosition(at);
            e.object->setRotation(e.safeRotation);
            e.position = e.object->position();
            e.rotation = e.object->rotation();
            continue;
        }
        const Entry* road = upness > kUprightShare ? roadUnder(*e.rig) : nullptr;
        if (!road) continue;
        e.safePosition = t.position;
        // The cast holds because `roadUnder` returns only entries whose part is a collider. The
        // heading is worked out from the road's rotation and the car's forward axis, not copied
        // from the car.
        e.safeRotation = SafetyNet::alongRoad(static_cast<const Collider&>(*road->part),
                                              road->object->rotation(), t.rotation.rotate({0, 0, 1}));
    }
}

std::optional<::tarmac::RayHit> EngineBridge::raycast(Vec3 origin, Vec3 direction, float length,
                                                      std::uint32_t mask) {
    // Rays can be cast between steps, when objects may have been destroyed since the last
    // clean-up; their bodies must not be hit. Poses are not synced here, so an object moved by the
    // rules is still hit at its body's old place until the next step.
    removeDead();
    auto hit = world_->raycast(origin, direction, length, mask);
    if (!hit) return std::nullopt;
    Entry* e = entryOf(hit->tag);
    return ::tarmac::RayHit{hit->point, hit->normal, e ? e->object.get() : nullptr};
}

// Null when nothing is selected or the selected rig has no entry, for example because its scene
// data was refused.
EngineBridge::Entry* EngineBridge::selectedEntry() const {
    const CarRig* rig = selected_ ? selected_() : nullptr;
    if (!rig) return nullptr;
    for (const auto& e : entries_)
        if (e->rig && e->part.get() == rig) return e.get();
    return nullptr;
}

bool EngineBridge::tunePreset(::tarmac::HandlingPreset preset) {
    Entry* e = selectedEntry();
    if (!e) return false;
    // Keeps `applyTuning` from putting the global preset back on the next step.
    e->tuned = true;
    e->preset = static_cast<HandlingPreset>(preset);
    e->rig->applyPreset(e->preset);
    return true;
}

bool EngineBridge::tuneCustom(const HandlingTuning& tuning) {
    Entry* e = selectedEntry();
    if (!e) return false;
    e->tuned = true;
    e->preset = HandlingPreset::Custom;
    e->rig->applyTuning(tuning);
    return true;
}

bool EngineBridge::resetTuning() {
    Entry* e = selectedEntry();
    if (!e) return false;
    e->tuned = false;
    // Applied at once, and stored as the preset in use, so the next `applyTuning` finds nothing to
    // change.
    e->preset = static_cast<HandlingPreset>(engine_.handlingPreset());
    e->rig->applyPreset(e->preset);
    return true;
}

// Matches the part by address. The result belongs to the entry and dies with it, when the object
// is removed or another scene loads, so it should not be kept across steps.
const VehicleRig* EngineBridge::vehicleOf(const CarRig& rig) const {
    for (const auto& e : entries_)
        if (e->rig && e->part.get() == &rig) return e->rig.get();
    return nullptr;
}

const VehicleTelemetry* EngineBridge::telemetry(const CarRig& rig) const {
    const VehicleRig* car = vehicleOf(rig);
    return car ? &car->telemetry() : nullptr;
}

// Acts at once, between steps, and writes the result to both the object and the entry. Without the
// stored position the next `syncToBodies` would take the walk for a teleport and restart the fall
// from rest. A mover without an entry does not move.
void EngineBridge::move(HostMover& mover, Vec3 displacement) {
    for (auto& e : entries_) {
        if (e->part.get() != &mover || !e->object) continue;
        SceneObject& object = *e->object;
        // A teleport by the rules since the last step comes first.
        if (!(object.position() == e->position)) e->mover->setPosition(object.position());
        e->mover->move(displacement);
        object.setPosition(e->mover->position());
        e->position = object.position();
        return;
    }
}

// The answer dates from the last world step, so a `move` since then does not change it. A mover
// without an entry is never grounded.
bool EngineBridge::grounded(const HostMover& mover) const {
    for (const auto& e : entries_)
        if (e->part.get() == &mover) return e->mover->grounded();
    return false;
}

}  // namespace tarmac::physics
