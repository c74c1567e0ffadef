#include "frontend/scene_view.hpp"

namespace tarmac::frontend {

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
    car = nullptr;
    shadows = true;
}

namespace {

struct Walk {
    FrameScene& out;
    bool mediumLive = false;
    bool lowLive = false;

    void object(const SceneObject& o) {
        if (!o.live()) return;
        if (o.name() == "MediumGraphic") mediumLive = true;
        if (o.name() == "LowGraphic") lowLive = true;
        Vec3 position = o.position();
        Quat rotation = o.rotation();
        for (const auto& c : o.components()) {
            if (auto* r = dynamic_cast<const Renderer*>(c.get())) {
                if (!r->enabled()) continue;
                const auto& m = r->sharedMaterial();
                DrawItem item{r->shape, transform(position, rotation, r->size),
                              normalTransform(rotation, r->size), Color{1, 1, 1, 1}};
                if (m) {
                    item.color = m->color();
                    item.finish = m->finish;
                    item.pattern = m->pattern;
                    item.emission = m->emission;
                    item.reflection = m->reflection;
                }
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
                out.cameras.push_back(cam);
            } else if (auto* rig = dynamic_cast<CarRig*>(c.get())) {
                if (!out.car) out.car = rig;
            } else if (auto* p = dynamic_cast<Part*>(c.get());
                       p && (dynamic_cast<TextLabel*>(p) || dynamic_cast<MenuButton*>(p) ||
                             dynamic_cast<TextInput*>(p))) {
                out.interface.push_back(p);
            }
        }
        for (const auto& child : o.children())
            object(*child);
    }
};

bool under(const SceneObject* o, auto&& test) {
    for (; o; o = o->parent())
        if (test(*o)) return true;
    return false;
}

}  // namespace

void gatherScene(const World& world, FrameScene& out) {
    out.clear();
    Walk walk{out};
    for (const auto& root : world.roots())
        walk.object(*root);
    out.shadows = walk.mediumLive || !walk.lowLive;
    const SceneObject* car = out.car ? &out.car->object() : nullptr;
    auto freeCam = [](const SceneObject& o) { return o.name() == "FreeCam"; };
    auto inCar = [car](const SceneObject& o) { return &o == car; };
    // The free camera rig first, then a camera riding in the car.
    for (int rule = 0; rule < 2 && !out.camera; ++rule)
        for (const Camera* c : out.cameras)
            if (!out.camera && (rule == 0 ? under(&c->object(), freeCam) : under(&c->object(), inCar))) {
                out.camera = c;
                out.cameraLeads = true;
            }
    if (!out.camera && !out.cameras.empty()) out.camera = out.cameras.front();
}

}  // namespace tarmac::frontend
