#pragma once
/// A node of the loaded scene: a name, an active flag, a placement, children and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/handle.hpp"
#include "host/math.hpp"

namespace tarmac {

class Component;
class Host;
class World;

class SceneObject final : public Tracked {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    /// The object's own flag; it is live only when it and every ancestor are active.
    bool activeSelf() const { return active_; }
    bool live() const { return live_; }
    /// Making an object live runs Awake of its behaviours that have not woken yet, inside this call.
    void setActive(bool active);

    SceneObject* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    /// The n-th child, from 0; out of range is faulty scene data.
    SceneObject& child(std::size_t n) const;
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    /// A descendant by a slash-separated path of names, or nullptr.
    SceneObject* find(std::string_view path) const;
    /// Slash-separated names from the scene root, for messages.
    std::string path() const;

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    /// Local rotation as Euler angles in degrees.
    Vec3 localEulerAngles() const { return localEuler_; }
    void setLocalEulerAngles(Vec3 degrees) { localEuler_ = degrees; }
    Quat localRotation() const { return Quat::euler(localEuler_); }

    /// World placement, through every ancestor.
    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return rotation().toEuler(); }
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// The first component of type T, or nullptr.
    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }

    Host& host() const;
    World& world() const { return world_; }

private:
    friend class World;

    World& world_;
    std::string name_;
    bool active_ = true;
    bool live_ = false;
    bool destroyed_ = false;
    bool inScene_ = false;  // under a root of the world, not only under a detached parent
    Vec3 localPosition_;
    Vec3 localEuler_;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace tarmac
