#pragma once
/// The live object tree of one scene and the lifecycle bookkeeping that the frame loop drives.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/component.hpp"
#include "host/reflect.hpp"
#include "host/scene_object.hpp"

namespace tarmac {

/// Where a fault met at a callback boundary is reported: scene, object path, class and callback name.
using FaultReporter = std::function<void(const Behaviour&, std::string_view callback, std::string_view what)>;

class World {
public:
    World(Host& host, FaultReporter onFault);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Host& host() const { return host_; }

    // --- Building
    // ---------------------------------------------------------------------------------------------
    /// A new object that is not yet in the scene: it is not live and runs nothing until `attach`.
    std::unique_ptr<SceneObject> create(std::string name) const;
    /// Adds a part of type P to an object.
    template <class P>
    P& addPart(SceneObject& object) {
        auto part = std::make_unique<P>();
        P& ref = *part;
        adopt(object, std::move(part));
        return ref;
    }
    /// Adds a behaviour of a registered class. Its Awake waits until the object is live.
    Behaviour& addBehaviour(SceneObject& object, const ClassInfo& cls);
    /// Puts a detached object under a parent (or at top level), keeping its world placement if asked. Objects
    /// that become live run their Awake now.
    SceneObject& attach(std::unique_ptr<SceneObject> object, SceneObject* parent);

    // --- Lifecycle (driven by the frame loop)
    // -----------------------------------------------------------------
    /// Sets the frame number and game time that routine waits and destroy delays count from.
    void beginFrame(std::uint64_t frame, double time) {
        frame_ = frame;
        time_ = time;
    }
    /// Runs pending Starts, including those of objects made live during the pass.
    void runStartPass();
    void runFixedUpdate();
    void runUpdate();
    /// Resumes routines whose wait is over.
    void stepRoutines();
    void startRoutine(Behaviour& owner, Routine routine);
    /// Marks an object destroyed after `delaySeconds` of game time (0: at once; it is freed at the next
    /// sweep).
    void destroy(SceneObject& object, double delaySeconds);
    /// Destroys objects whose delay is due, then frees everything destroyed.
    void runDestroys();
    /// Destroys every object, as a scene load does.
    void clear();

    // --- Events
    // ----------------------------------------------------------------------------------------------
    enum class Contact { TriggerEnter, TriggerExit, Collision };
    /// Delivers a trigger or contact event to the behaviours of both objects, where each is live.
    void deliver(Contact kind, SceneObject& a, SceneObject& b);
    /// Calls an operation on a behaviour, with fault containment.
    void call(Behaviour& target, const OperationInfo& op);

    // --- Queries
    // ---------------------------------------------------------------------------------------------
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
    /// An object by slash-separated path from the top level, or nullptr.
    SceneObject* find(std::string_view path) const;
    /// The first live behaviour of a class, in creation order.
    Behaviour* findLive(const ClassInfo& cls) const;
    /// Live behaviours of a class.
    std::size_t countLive(const ClassInfo& cls) const;
    /// Every object, destroyed ones excluded.
    std::size_t objectCount() const { return objectCount_; }
    std::size_t routineCount() const { return routines_.size(); }

    /// Told of every change of an active flag of an object in the scene.
    void setActiveObserver(std::function<void(const SceneObject&)> observer) {
        activeObserver_ = std::move(observer);
    }

    // --- Called by SceneObject
    // ---------------------------------------------------------------------------------
    void activeChanged(SceneObject& object);

private:
    struct ClassGroup {
        const ClassInfo* cls = nullptr;
        std::vector<Behaviour*> items;
    };
    struct RoutineEntry {
        Handle<Behaviour> owner;
        Routine routine;
        std::uint64_t suspendedFrame = 0;
        double resumeAt = 0;
    };
    struct PendingDestroy {
        Handle<SceneObject> object;
        double due = 0;
    };

    void adopt(SceneObject& object, std::unique_ptr<Component> component);
    void refreshLive(SceneObject& object, bool parentLive);
    void updateRunnable(Behaviour& b);
    void markDestroyed(SceneObject& object);
    void sweep();
    void sweepChildren(std::vector<std::unique_ptr<SceneObject>>& list);
    ClassGroup& group(const ClassInfo& cls);
    bool afterResume(RoutineEntry& entry);
    void guarded(Behaviour& b, std::string_view callback, const std::function<void()>& body);

    Host& host_;
    std::function<void(const SceneObject&)> activeObserver_;
    FaultReporter onFault_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    /// One group per class, in class order; Update and FixedUpdate walk the groups of classes that define
    /// them.
    std::vector<ClassGroup> groups_;
    std::vector<ClassGroup*> updateGroups_;
    std::vector<ClassGroup*> fixedGroups_;
    std::vector<Handle<Behaviour>> pendingStarts_;
    std::vector<RoutineEntry> routines_;
    std::vector<RoutineEntry> newRoutines_;
    std::vector<PendingDestroy> pendingDestroys_;
    std::uint64_t frame_ = 0;
    double time_ = 0;
    std::size_t objectCount_ = 0;
    bool needsSweep_ = false;
    bool steppingRoutines_ = false;
};

}  // namespace tarmac
