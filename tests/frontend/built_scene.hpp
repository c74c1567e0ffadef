#pragma once
// Scenes put together in code for the frontend's tests: an engine over an empty scene, and helpers that add
// objects carrying shapes, lights, cameras and interface parts.
#include <memory>
#include <string>

#include "host/render.hpp"
#include "host/scene_parts.hpp"
#include "host/ui.hpp"
#include "host/vehicle.hpp"
#include "tests/support/dispatch_scene.hpp"

namespace tarmac::test {

class BuiltScene {
public:
    Engine& engine() { return base_.engine(); }
    World& world() { return engine().world(); }

    SceneObject& add(const std::string& name, Vec3 position = {}, Vec3 euler = {},
                     SceneObject* parent = nullptr, bool active = true) {
        auto object = world().create(name);
        SceneObject& ref = *object;
        ref.setActive(active);
        world().attach(std::move(object), parent);
        // Placed relative to its parent, as scene files place children.
        ref.setLocalPosition(position);
        ref.setLocalEulerAngles(euler);
        return ref;
    }

    Renderer& shape(SceneObject& o, MeshShape shape, Vec3 size, Color color) {
        Renderer& r = world().addPart<Renderer>(o);
        r.shape = shape;
        r.size = size;
        r.setSharedMaterial(std::make_shared<Material>(o.name(), color));
        return r;
    }

    template <class P>
    P& part(SceneObject& o) {
        return world().addPart<P>(o);
    }

private:
    testkit::DispatchScene base_{0};
};

}  // namespace tarmac::test
