/*
 * Flattens the live object tree into the lists one frame is drawn from. gatherScene clears the
 * FrameScene, walks the roots depth first through Walk::object, then settles the graphics level
 * and the leading camera from what the walk collected. A Shift passed down the recursion moves
 * everything under a physics body from its simulated pose to its drawn one. The result holds plain
 * pointers into the components, so it must not outlive them.
 */
#include "frontend/scene_view.hpp"

#include <optional>

#include "host/physics_parts.hpp"

namespace tarmac::frontend {

// The vectors keep their capacity, so refilling them each frame rarely allocates. cameraPose and
// carPose are left as they were and mean something only while camera or car is set.
void FrameScene::clear() {
    items.clear();
    lights.clear();
    texts.clear();
    interface.clear();
    camera = nullptr;
    cameraLeads = false;
    look = nullptr;
    lookSunDirection = {0, -1, 0};
    cameras.clear();
    cameraPoses.clear();
    car = nullptr;
    carItems = {0, 0};
    walker = false;
    mediumGraphics = true;
    shadows = true;
}

namespace {

/// Moves what a followed body carries from where the body is to where it is drawn.
struct Shift {
    Vec3 from, to;
    Quat turn;
    bool on = false;

    // With no turn, from (10, 0, 0) and to (10.5, 0, 0), a wheel at (11, 0, 1) is drawn at (11.5,
    // 0, 1).
    Vec3 point(Vec3 p) const { return on ? to + turn.rotate(p - from) : p; }
    Quat rotation(Quat q) const { return on ? turn * q : q; }
};

// A car rig counts even without a collider of its own. Triggers and static colliders do not, so
// objects with nothing else keep the shift of whatever carries them.
bool movedByPhysics(const SceneObject& o) {
    for (const auto& c : o.components()) {
        if (dynamic_cast<const CarRig*>(c.get())) return true;
        if (auto* body = dynamic_cast<const Collider*>(c.get());
            body && !body->trigger && body->motion != ColliderMotion::Static)
            return true;
    }
    return false;
}

struct Walk {
    FrameScene& out;
    PoseHistory* poses;
    float fraction;
    bool mediumLive = false;
    bool lowLive = false;

    // The shift comes by value, so a body's change reaches its own subtree but not its siblings.
    // An object that is not live ends the walk here for its children too.
    void object(const SceneObject& o, Shift shift) {
        if (!o.live()) return;
        if (o.name() == "MediumGraphic") mediumLive = true;
        if (o.name() == "LowGraphic") lowLive = true;
        // The body's own shift replaces the inherited one instead of adding to it, since it
        // already leads from this body's current pose to its full drawn pose. The turn is chosen
        // so that turn * o.rotation() gives the drawn rotation. When no drawn pose comes back, the
        // inherited shift stays.
        if (poses && movedByPhysics(o)) {
            poses->track(o);
            if (std::optional<Pose> drawn = poses->drawn(o, fraction))
                shift = {o.position(), drawn->position, drawn->rotation * o.rotation().inverse(), true};
        }
        const std::size_t firstItem = out.items.size();
        const CarRig* carBefore = out.car;
        Vec3 position = shift.point(o.position());
        Quat rotation = shift.rotation(o.rotation());
        for (const auto& c : o.components()) {
            if (auto* r = dynamic_cast<const Renderer*>(c.get())) {
                if (!r->enabled()) continue;
                const auto& m = r->sharedMaterial();
                // Without a material the item stays white with the default finish and pattern.
                DrawItem item{r->shape, transform(position, rotation, r->size),
                              normalTransform(rotation, r->size), Color{1, 1, 1, 1}};
                if (m) {
                    item.color = m->color();
                    item.finish = m->finish;
                    item.pattern = m->pattern;
                    item.emission = m->emission;
                    item.reflection = m->reflection;
                }
                // Points at the renderer's own string, not at a copy.
                item.mesh = r->mesh.empty() ? nullptr : &r->mesh;
                out.items.push_back(item);
            } else if (auto* l = dynamic_cast<const Light*>(c.get())) {
                Vec3 radiance{l->color.r * l->intensity, l->color.g * l->intensity,
                              l->color.b * l->intensity};
                out.lights.push_back({l->type, position, rotation.rotate({0, 0, 1}), radiance, l->range});
            } else if (auto* t = dynamic_cast<const SceneText*>(c.get())) {
                if (!t->text().empty()) out.texts.push_back({position, t});
            } else if (auto* look = dynamic_cast<const Look*>(c.get())) {
                if (!out.look) {
                    out.look = look;
                    out.lookSunDirection = rotation.rotate({0, 0, 1});
                }
            } else if (auto* cam = dynamic_cast<const Camera*>(c.get())) {
                // Pushed together with its pose, so that one index serves both lists when the
                // camera is chosen.
                out.cameras.push_back(cam);
                out.cameraPoses.push_back({position, rotation});
            } else if (dynamic_cast<const CharacterMover*>(c.get())) {
                out.walker = true;
            } else if (auto* rig = dynamic_cast<CarRig*>(c.get())) {
                // A rig marked driven wins over opponents and traffic met before it.
                if (!out.car || (rig->driven && !out.car->driven)) {
                    out.car = rig;
                    out.carPose = {position, rotation};
                }
            } else if (auto* p = dynamic_cast<Part*>(c.get());
                       p && (dynamic_cast<TextLabel*>(p) || dynamic_cast<MenuButton*>(p) ||
                             dynamic_cast<TextInput*>(p))) {
                out.interface.push_back(p);
            }
        }
        for (const auto& child : o.children())
            object(*child, shift);
        // Checked after the children, so the range takes in what they drew. With 12 items before
        // the car and 9 from it and its children, carItems is {12, 21}, the end not included.
        // Comparing the object keeps a parent from claiming the range of a rig found below it.
        if (out.car != carBefore && out.car && &out.car->object() == &o)
            out.carItems = {firstItem, out.items.size()};
    }
};

// Starts with the object itself, so a camera sitting directly on the tested object counts as under
// it.
bool under(const SceneObject* o, auto&& test) {
    for (; o; o = o->parent())
        if (test(*o)) return true;
    return false;
}

}  // namespace

void gatherScene(const World& world, FrameScene& out, PoseHistory* poses, float fraction) {
    // The walk keeps the first look and prefers the car it already has, so leftovers from the last
    // frame would win over this frame's objects.
    out.clear();
    Walk walk{out, poses, fraction};
    for (const auto& root : world.roots())
        walk.object(*root, {});
    out.mediumGraphics = out.shadows = walk.mediumLive || !walk.lowLive;
    const SceneObject* car = out.car ? &out.car->object() : nullptr;
    auto freeCam = [](const SceneObject& o) { return o.name() == "FreeCam"; };
    // With no car this compares against null and matches nothing, so the second rule finds no
    // camera.
    auto inCar = [car](const SceneObject& o) { return &o == car; };
    // The free camera rig first, then a camera riding in the car.
    for (int rule = 0; rule < 2 && !out.camera; ++rule)
        for (std::size_t i = 0; i < out.cameras.size() && !out.camera; ++i)
            if (rule == 0 ? under(&out.cameras[i]->object(), freeCam)
                          : under(&out.cameras[i]->object(), inCar)) {
                out.camera = out.cameras[i];
                out.cameraPose = out.cameraPoses[i];
                out.cameraLeads = true;
            }
    // cameraLeads stays false for this fallback, which leaves a chase view free to take over.
    if (!out.camera && !out.cameras.empty()) {
        out.camera = out.cameras.front();
        out.cameraPose = out.cameraPoses.front();
    }
}

}  // namespace tarmac::frontend
