// The engine's side of the host's object and part types.
#include "host/scene_object.hpp"

#include "engine/core/world.hpp"
#include "host/component.hpp"
#include "host/host.hpp"
#include "host/scene_parts.hpp"

namespace tarmac {

SceneObject::SceneObject(World& world, std::string name) : world_(world), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

// Setting the same value again does nothing. A real change goes straight to the world, so an Awake
// it causes has run before this returns.
void SceneObject::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    world_.activeChanged(*this);
}

// The index also counts destroyed children until the next sweep, whereas `find` passes over them.
SceneObject& SceneObject::child(std::size_t n) const {
    if (n >= children_.size())
        throw FaultyBinding("child " + std::to_string(n) + " of '" + path() + "' does not exist");
    return *children_[n];
}

// Takes one name per step: "Panel/Text" finds the child Panel, then Text below it. Only the first
// child with a matching name is followed, with no return to a later namesake. An empty path gives
// the object itself, and inactive objects are found too.
SceneObject* SceneObject::find(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty() && at) {
        auto slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (auto& c : at->children_) {
            if (!c->destroyed_ && c->name_ == head) {
                next = c.get();
                break;
            }
        }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at);
}

std::string SceneObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

Vec3 SceneObject::position() const {
    return parent_ ? parent_->position() + parent_->rotation().rotate(localPosition_) : localPosition_;
}

// Undoes `position`: the parent's offset is taken off first, then its rotation. With an unrotated
// parent at x = 10, a world x of 12 is stored as 2.
void SceneObject::setPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->rotation().inverse().rotate(world - parent_->position()) : world;
}

Quat SceneObject::rotation() const {
    return parent_ ? parent_->rotation() * localRotation() : localRotation();
}

// The parent's inverse goes on the left because `rotation` puts the parent's rotation on the left.
// The result is stored as Euler angles.
void SceneObject::setRotation(Quat world) {
    localEuler_ = (parent_ ? parent_->rotation().inverse() * world : world).toEuler();
}

Host& SceneObject::host() const {
    return world_.host();
}

void Behaviour::startRoutine(Routine routine) {
    object().world().startRoutine(*this, std::move(routine));
}

// The flag is set before the host is told, so the host already sees the sound as playing.
void SoundSource::play() {
    playing_ = true;
    host().soundPlayed(*this);
}

void SoundSource::stop() {
    playing_ = false;
    host().soundStopped(*this);
}

}  // namespace tarmac
