#pragma once
/// What an object carries: parts (the engine's own pieces) and behaviours (the game's rules).
#include "host/handle.hpp"
#include "host/routine.hpp"
#include "host/scene_object.hpp"

namespace tarmac {

struct ClassInfo;

class Component : public Tracked {
public:
    SceneObject& object() const { return *object_; }
    Host& host() const { return object_->host(); }
    bool live() const { return object_->live(); }

private:
    friend class World;
    SceneObject* object_ = nullptr;
};

/// A piece that the engine provides: a label, a button, a sound, a light...
class Part : public Component {
public:
    /// The part's name in scene files ("label", "button", ...).
    virtual const char* kind() const = 0;
};

/// Base of every rule class. The engine calls the hooks below; `update()` and `fixedUpdate()` are not
/// virtual: a class that declares them is found by the registry and dispatched in a group of its own class.
class Behaviour : public Component {
public:
    /// Once, when the object is first live.
    virtual void awake() {}
    /// Once, before the first fixed step or Update of this behaviour.
    virtual void start() {}
    virtual void onTriggerEnter(SceneObject& /*other*/) {}
    virtual void onTriggerExit(SceneObject& /*other*/) {}
    virtual void onCollision(SceneObject& /*other*/) {}

    const ClassInfo& classInfo() const { return *class_; }
    /// Live, started and not destroyed: allowed to get Update and FixedUpdate.
    bool runnable() const { return runnable_; }

protected:
    /// Runs the routine at once up to its first wait; the engine steps it after that. It ends with this
    /// behaviour.
    void startRoutine(Routine routine);

private:
    friend class World;
    const ClassInfo* class_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
    bool runnable_ = false;
};

}  // namespace tarmac
