/*
 * Keeps a scene's object tree and takes its behaviours through Awake, Start, Update, routines and
 * destruction. Attaching an object or changing its active flag leads to `refreshLive`, which wakes
 * behaviours and queues their Starts; `runStartPass` empties that queue and makes them runnable.
 * Destruction has two steps: marking takes objects out of play at once, and a later sweep frees
 * them, so pointers held during a callback survive a destroy made there. `beginFrame` has to come
 * before the other steps of a frame, since waits and delays are measured from its frame number and
 * time.
 */
#include "engine/core/world.hpp"

#include <algorithm>

namespace tarmac {

namespace {
/// Delays arrive as float seconds and clocks add up doubles: a wait is over once the clock is this close.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

World::World(Host& host, FaultReporter onFault) : host_(host), onFault_(std::move(onFault)) {}

// Clears through the usual path, so routines are dropped while the objects they may refer to still
// exist.
World::~World() {
    clear();
}

// The object needs a mutable world to report its changes to, hence the cast. It is neither counted
// nor live until `attach`.
std::unique_ptr<SceneObject> World::create(std::string name) const {
    return std::make_unique<SceneObject>(const_cast<World&>(*this), std::move(name));
}

void World::adopt(SceneObject& object, std::unique_ptr<Component> component) {
    component->object_ = &object;
    object.components_.push_back(std::move(component));
}

// The class, owner and group are all set before Awake runs, because Awake may use any of them. On
// an object that is not live, `refreshLive` does the waking later.
Behaviour& World::addBehaviour(SceneObject& object, const ClassInfo& cls) {
    auto created = cls.create();
    Behaviour& b = *created;
    b.class_ = &cls;
    adopt(object, std::move(created));
    group(cls).items.push_back(&b);
    // A behaviour added to an object that is already live wakes at once, as on instantiate.
    if (object.live_) {
        b.awoken_ = true;
        guarded(b, "awake", [&b] { b.awake(); });
        pendingStarts_.push_back(&b);
    }
    return b;
}

// `cls.order` is the index into `groups_`, so each class needs its own. Orders not used yet leave
// empty groups with a null `cls`, which the rebuild skips. A class enters the dispatch lists when
// its first behaviour is added.
World::ClassGroup& World::group(const ClassInfo& cls) {
    auto order = static_cast<std::size_t>(cls.order);
    if (groups_.size() <= order) {
        groups_.resize(order + 1);
        // Growing the vector moves the groups: rebuild the dispatch lists.
        updateGroups_.clear();
        fixedGroups_.clear();
        for (auto& g : groups_) {
            if (!g.cls) continue;
            if (g.cls->update) updateGroups_.push_back(&g);
            if (g.cls->fixedUpdate) fixedGroups_.push_back(&g);
        }
    }
    ClassGroup& g = groups_[order];
    // First use of this class. `upper_bound` keeps the list in class order whatever the order of
    // creation: adding class 2 to a list of 1 and 5 gives 1, 2, 5.
    if (!g.cls) {
        g.cls = &cls;
        auto insertSorted = [&g](std::vector<ClassGroup*>& list) {
            list.insert(
                std::upper_bound(list.begin(), list.end(), &g,
                                 [](ClassGroup* a, ClassGroup* b) { return a->cls->order < b->cls->order; }),
                &g);
        };
        if (cls.update) insertSorted(updateGroups_);
        if (cls.fixedUpdate) insertSorted(fixedGroups_);
    }
    return g;
}

SceneObject& World::attach(std::unique_ptr<SceneObject> object, SceneObject* parent) {
    SceneObject& ref = *object;
    ref.parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(std::move(object));
    // A subtree built under a detached parent joins the scene, and the count, only with that parent.
    if (parent && !parent->inScene_) return ref;
    // The whole subtree is marked before `refreshLive` wakes any of it. Otherwise an Awake that
    // switched a child on or off would be ignored by `activeChanged`, which skips objects outside
    // the scene.
    auto enter = [this](auto& self, SceneObject& o) -> void {
        o.inScene_ = true;
        ++objectCount_;
        for (auto& c : o.children_)
            self(self, *c);
    };
    enter(enter, ref);
    refreshLive(ref, parent ? parent->live_ : true);
    return ref;
}

// On a detached object the flag is only stored, and counts once it is attached. The observer hears
// of the change before any Awake it causes, and also when an inactive parent means that liveness
// stays the same.
void World::activeChanged(SceneObject& object) {
    if (object.destroyed_ || !object.inScene_) return;
    if (activeObserver_) activeObserver_(object);
    refreshLive(object, object.parent_ ? object.parent_->live_ : true);
}

// An object is live when it is active, not destroyed and has a live parent. If that result is
// unchanged, the subtree is already right and the walk stops.
void World::refreshLive(SceneObject& object, bool parentLive) {
    bool live = parentLive && object.active_ && !object.destroyed_;
    bool changed = live != object.live_;
    object.live_ = live;
    if (!changed) return;
    // Index loops: an Awake may add components or children.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(object.components_[i].get());
        if (!b) continue;
        if (live && !b->awoken_) {
            // Set before the call, so an Awake that switches the object off and on again is not
            // run twice, nor is one that throws.
            b->awoken_ = true;
            guarded(*b, "awake", [b] { b->awake(); });
            // Awake may have switched the object off again; that call has refreshed the subtree.
            if (!object.live_) return;
        }
        // May queue a behaviour twice, for instance after switching off and on before its Start;
        // `runStartPass` skips the second entry through `started_`.
        if (live && !b->started_) pendingStarts_.push_back(b);
        updateRunnable(*b);
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i)
        refreshLive(*object.children_[i], object.live_);
}

// Caches the test for per-frame callbacks. It must be refreshed whenever one of its inputs
// changes: here after a Start or a change of liveness, while `markDestroyed` clears the flag
// directly.
void World::updateRunnable(Behaviour& b) {
    b.runnable_ = b.started_ && b.object_->live_ && b.alive();
}

void World::runStartPass() {
    // Starts of objects made live during this pass run in the same pass: the queue is read by index.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        Behaviour* b = pendingStarts_[i].get();
        // A behaviour switched off before its Start is dropped from the queue here; `refreshLive`
        // queues it again when it is next live.
        if (!b || b->started_ || !b->live()) continue;
        b->started_ = true;
        updateRunnable(*b);
        guarded(*b, "start", [b] { b->start(); });
    }
    pendingStarts_.clear();
}

namespace {
// Carried through the dispatch functions as a plain pointer, so that `groupFault` can add the
// callback name to a fault. It lives on the caller's stack for the length of one pass.
struct FaultContext {
    World* world;
    const FaultReporter* report;
    const char* callback;
};
void groupFault(Behaviour& b, const char* what, void* ctx) {
    auto* c = static_cast<FaultContext*>(ctx);
    (*c->report)(b, c->callback, what);
}
}  // namespace

void World::runFixedUpdate() {
    FaultContext ctx{this, &onFault_, "fixedUpdate"};
    for (ClassGroup* g : fixedGroups_) {
        // Only the behaviours that existed when the step began; later ones have not started anyway.
        g->cls->fixedUpdate(std::span(g->items.data(), g->items.size()), &groupFault, &ctx);
    }
}

void World::runUpdate() {
    FaultContext ctx{this, &onFault_, "update"};
    for (ClassGroup* g : updateGroups_) {
        // A copy of the size: behaviours created during Update start next frame, so they would be skipped
        // anyway, and a reallocation of `items` must not invalidate the span being walked.
        std::size_t n = g->items.size();
        // Goes through the group in copied blocks, so that new entries in `items` cannot move the
        // pointers being walked. With 600 behaviours the blocks are 256, 256 and 88.
        for (std::size_t done = 0; done < n;) {
            std::size_t chunk = std::min<std::size_t>(n - done, 256);
            Behaviour* local[256];
            std::copy_n(g->items.begin() + static_cast<std::ptrdiff_t>(done), chunk, local);
            g->cls->update(std::span<Behaviour* const>(local, chunk), &groupFault, &ctx);
            done += chunk;
        }
    }
}

// A new routine is treated as if it had just been resumed, so one that has already ended or failed
// is never queued. During `stepRoutines` it goes to a separate list, because growing `routines_`
// would break the loop over it.
void World::startRoutine(Behaviour& owner, Routine routine) {
    RoutineEntry entry{&owner, std::move(routine), frame_, 0};
    if (afterResume(entry)) (steppingRoutines_ ? newRoutines_ : routines_).push_back(std::move(entry));
}

// Returns whether the routine has more to do. An error ends it, and is reported only if the owner
// still exists.
bool World::afterResume(RoutineEntry& entry) {
    auto& promise = entry.routine.promise();
    if (promise.error) {
        std::exception_ptr error = std::exchange(promise.error, nullptr);
        if (Behaviour* b = entry.owner.get()) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                onFault_(*b, "routine", e.what());
            } catch (...) {
                onFault_(*b, "routine", "unknown error");
            }
        }
        return false;
    }
    if (entry.routine.done()) return false;
    entry.suspendedFrame = frame_;
    // At time 10, a wait of 0.5 seconds is due at 10.5. Other waits are due at once, and the frame
    // check in `stepRoutines` holds them until the next frame.
    entry.resumeAt = promise.wait == Routine::Wait::Seconds ? time_ + promise.seconds : time_;
    return true;
}

void World::stepRoutines() {
    steppingRoutines_ = true;
    for (auto& entry : routines_) {
        Behaviour* owner = entry.owner.get();
        // A routine whose owner is switched off stays queued. Its wait keeps running meanwhile, so
        // it may resume as soon as the owner is live again.
        if (!owner || entry.routine.done()) continue;
        // A routine never resumes in the frame it waited in.
        if (!owner->live() || entry.suspendedFrame >= frame_ || time_ + kTimeTolerance < entry.resumeAt)
            continue;
        entry.routine.resume();
        // Emptying the owner marks the entry for removal after the loop, as erasing it here would
        // upset the iteration.
        if (!afterResume(entry)) entry.owner = {};
    }
    steppingRoutines_ = false;
    std::erase_if(routines_, [](const RoutineEntry& e) { return !e.owner || e.routine.done(); });
    for (auto& e : newRoutines_)
        routines_.push_back(std::move(e));
    newRoutines_.clear();
}

// A zero or negative delay destroys at once. An object may have several delays pending; the
// earliest wins, and later entries are discarded when their handle is found empty.
void World::destroy(SceneObject& object, double delaySeconds) {
    if (object.destroyed_) return;
    if (delaySeconds > 0) {
        pendingDestroys_.push_back({&object, time_ + delaySeconds});
        return;
    }
    markDestroyed(object);
}

// Runs no behaviour code and frees nothing, so it can be called while lists are being walked. The
// whole subtree is marked, and `needsSweep_` asks `runDestroys` to free it.
void World::markDestroyed(SceneObject& object) {
    object.destroyed_ = true;
    object.live_ = false;
    object.markDestroyed();
    for (auto& c : object.components_) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->runnable_ = false;
        c->markDestroyed();
    }
    for (auto& child : object.children_)
        markDestroyed(*child);
    needsSweep_ = true;
}

void World::runDestroys() {
    const double time = time_;
    if (!pendingDestroys_.empty()) {
        // A destroy that comes due can schedule no new delayed destroy, so one pass is enough.
        for (auto& p : pendingDestroys_) {
            if (p.due <= time + kTimeTolerance)
                if (SceneObject* o = p.object.get()) markDestroyed(*o);
        }
        std::erase_if(pendingDestroys_, [time](const PendingDestroy& p) {
            return !p.object || p.due <= time + kTimeTolerance;
        });
    }
    if (needsSweep_) sweep();
}

// The groups hold raw pointers, so they have to be purged before `sweepChildren` frees the
// behaviours that `alive` is asked about.
void World::sweep() {
    needsSweep_ = false;
    for (auto& g : groups_)
        std::erase_if(g.items, [](Behaviour* b) { return !b->alive(); });
    std::erase_if(routines_, [](const RoutineEntry& e) { return !e.owner; });
    std::erase_if(pendingStarts_, [](const Handle<Behaviour>& h) { return !h; });
    sweepChildren(roots_);
}

void World::sweepChildren(std::vector<std::unique_ptr<SceneObject>>& list) {
    for (auto& o : list) {
        if (o->destroyed_) {
            // Freeing an object frees everything below it, so its whole subtree leaves the count
            // here: an object with two childless children takes off 3.
            std::size_t count = 0;
            auto countAll = [&count](auto& self, const SceneObject& s) -> void {
                ++count;
                for (auto& c : s.children_)
                    self(self, *c);
            };
            countAll(countAll, *o);
            objectCount_ -= count;
        } else {
            sweepChildren(o->children_);
        }
    }
    std::erase_if(list, [](const std::unique_ptr<SceneObject>& o) { return o->destroyed_; });
}

void World::clear() {
    for (auto& r : roots_)
        markDestroyed(*r);
    pendingDestroys_.clear();
    routines_.clear();
    newRoutines_.clear();
    sweep();
}

// `a` is told first. If its handlers destroy `b`, the handle goes empty and `b` is not told; if
// `a` is merely not live, `b` still is.
void World::deliver(Contact kind, SceneObject& a, SceneObject& b) {
    auto send = [kind, this](SceneObject& self, SceneObject& other) {
        if (!self.live_) return;
        // Index loop and liveness re-check: a handler may destroy or switch off the object.
        for (std::size_t i = 0; i < self.components_.size() && self.live_; ++i) {
            auto* beh = dynamic_cast<Behaviour*>(self.components_[i].get());
            if (!beh || !beh->alive()) continue;
            switch (kind) {
                case Contact::TriggerEnter:
                    guarded(*beh, "onTriggerEnter", [&] { beh->onTriggerEnter(other); });
                    break;
                case Contact::TriggerExit:
                    guarded(*beh, "onTriggerExit", [&] { beh->onTriggerExit(other); });
                    break;
                case Contact::Collision:
                    guarded(*beh, "onCollision", [&] { beh->onCollision(other); });
                    break;
            }
        }
    };
    Handle<SceneObject> otherHandle(&b);
    send(a, b);
    if (otherHandle) send(b, a);
}

// Asks only that the target has not been destroyed, so an operation also reaches a behaviour that
// is switched off.
void World::call(Behaviour& target, const OperationInfo& op) {
    if (!target.alive()) return;
    guarded(target, op.name, [&] { op.call(target); });
}

// Reports a standard exception and then returns normally, so the calling loop carries on with its
// next behaviour.
void World::guarded(Behaviour& b, std::string_view callback, const std::function<void()>& body) {
    try {
        body();
    } catch (const std::exception& e) {
        onFault_(b, callback, e.what());
    }
}

// Accepts one leading slash. Unlike `SceneObject::find`, it tries the next root of the same name
// when the rest of the path is missing under the first.
SceneObject* World::find(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->destroyed_ || r->name_ != head) continue;
        if (slash == std::string_view::npos) return r.get();
        if (SceneObject* found = r->find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// Creation order holds because `addBehaviour` appends and the sweep keeps the order of what
// remains. A class with no behaviours yet may lie beyond the end of `groups_`, hence the range
// check.
Behaviour* World::findLive(const ClassInfo& cls) const {
    auto order = static_cast<std::size_t>(cls.order);
    if (order >= groups_.size()) return nullptr;
    for (Behaviour* b : groups_[order].items)
        if (b->alive() && b->live()) return b;
    return nullptr;
}

std::size_t World::countLive(const ClassInfo& cls) const {
    auto order = static_cast<std::size_t>(cls.order);
    if (order >= groups_.size()) return 0;
    return static_cast<std::size_t>(std::count_if(groups_[order].items.begin(), groups_[order].items.end(),
                                                  [](Behaviour* b) { return b->alive() && b->live(); }));
}

}  // namespace tarmac
