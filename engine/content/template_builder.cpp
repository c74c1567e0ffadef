/*
 * Turns a compiled template into live but detached objects, tying them together by index. Objects,
 * parts and behaviours are all created first, so that references and button wires, which may point
 * at objects later in the file, find their targets already there. Ownership moves into the tree
 * only at the end, and the caller receives the roots. Refused values are gathered in the result
 * and do not stop the build, so a caller has to look at the errors before attaching anything;
 * discard takes the trees that are not wanted.
 */
#include "engine/content/template_builder.hpp"

#include "engine/core/world.hpp"

namespace tarmac {

namespace {

/// Runs a setter that may refuse its value; the refusal becomes an error at the value's origin.
template <class F>
void guardedSet(const Origin* origin, TemplateBuilder::Result& out, F&& set) {
    // A refusal has to arrive as a std::exception. It costs this one field, and the build goes on
    // so that later refusals are reported too.
    try {
        set();
    } catch (const std::exception& e) {
        out.errors.push_back({*origin->file, origin->pointer, e.what()});
    }
}

}  // namespace

TemplateBuilder::Result TemplateBuilder::build(const Template& source, World& world, bool findInWorld) {
    Result out;
    const auto& blueprints = source.objects();
    const std::size_t n = blueprints.size();
    std::vector<std::unique_ptr<SceneObject>> owned(n);
    // These plain pointers stay valid after the last step empties `owned`, because moving a
    // unique_ptr does not move the object it holds.
    std::vector<SceneObject*> objects(n);
    // Where each object's parts and behaviours start in the flat lists below.
    std::vector<std::uint32_t> partBase(n), behaviourBase(n);
    std::vector<Part*> parts;
    std::vector<Behaviour*> behaviours;

    // 1. Objects, parts and behaviours, with plain values.
    for (std::size_t i = 0; i < n; ++i) {
        const ObjectDesc& blueprint = blueprints[i];
        owned[i] = world.create(blueprint.name);
        SceneObject& object = *owned[i];
        objects[i] = &object;
        if (!blueprint.active) object.setActive(false);
        object.setLocalPosition(blueprint.position);
        object.setLocalEulerAngles(blueprint.rotation);
        // Taken before this object's parts are added: with 2, 0 and 3 parts the bases are 0, 2 and
        // 2, so part 1 of the third object is at 2 + 1 = 3.
        partBase[i] = static_cast<std::uint32_t>(parts.size());
        for (const PartDesc& p : blueprint.parts) {
            Part& part = p.kind->create(world, object);
            for (const PartAssignment& a : p.values)
                a.property->apply(part, a.value);
            parts.push_back(&part);
        }
        behaviourBase[i] = static_cast<std::uint32_t>(behaviours.size());
        for (const BehaviourDesc& b : blueprint.behaviours) {
            Behaviour& behaviour = world.addBehaviour(object, *b.cls);
            for (const FieldDesc& f : b.fields) {
                guardedSet(f.origin, out, [&] {
                    f.field->set(behaviour,
                                 std::span(f.numbers.data(), static_cast<std::size_t>(f.field->dims)),
                                 f.values);
                });
            }
            behaviours.push_back(&behaviour);
        }
    }
    out.hasBehaviours = !behaviours.empty();

    // Null means a scene path that was not found or, with findInWorld off, not looked up; the
    // field or button is then skipped without an error.
    auto targetOf = [&](const ReferenceTarget& t) -> SceneObject* {
        if (t.object >= 0) return objects[static_cast<std::size_t>(t.object)];
        return findInWorld ? world.find(t.scenePath) : nullptr;
    };

    // 2. References.
    std::vector<FieldValue> values;
    for (const ReferenceDesc& r : source.references()) {
        values.clear();
        bool complete = true;
        for (const ReferenceTarget& t : r.targets) {
            SceneObject* target = targetOf(t);
            // One unresolved target drops the whole list, so a setter never receives a list with a
            // gap or with fewer items than the file names.
            if (!target) {
                complete = false;
                break;
            }
            if (r.field->kind == ValueKind::Object) {
                values.emplace_back(target);
                continue;
            }
            Component* c = r.field->pick(*target);
            if (!c) {
                out.errors.push_back({*r.origin->file, r.origin->pointer,
                                      "a part of the wrong kind: " + fieldElementName(*r.field, r.numbers) +
                                          " needs a " + r.field->componentName + ", but '" + target->path() +
                                          "' has none"});
                complete = false;
                break;
            }
            values.emplace_back(c);
        }
        if (!complete) continue;
        Behaviour& owner = *behaviours[behaviourBase[static_cast<std::size_t>(r.owner)] +
                                       static_cast<std::size_t>(r.behaviour)];
        guardedSet(r.origin, out, [&] {
            r.field->set(owner, std::span(r.numbers.data(), static_cast<std::size_t>(r.field->dims)), values);
        });
    }

    // 3. Buttons and inputs: the first behaviour of the class on the target.
    for (const WireDesc& w : source.wires()) {
        SceneObject* target = targetOf(w.target);
        if (!target) continue;
        Behaviour* callee = nullptr;
        for (const auto& c : target->components()) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            // Compares the address of the class description, so a behaviour described by another
            // ClassInfo, even a derived one, does not match.
            if (b && &b->classInfo() == w.cls) {
                callee = b;
                break;
            }
        }
        if (!callee) continue;
        const auto owner = static_cast<std::size_t>(w.owner);
        const PartDesc& blueprint = blueprints[owner].parts[static_cast<std::size_t>(w.part)];
        blueprint.kind->wire(*parts[partBase[owner] + static_cast<std::size_t>(w.part)], callee, w.operation);
    }

    // The tree, still detached: children under their parents in file order, which keeps sibling order.
    for (std::size_t i = 0; i < n; ++i) {
        // A parent's index is lower than its child's, so the parent has already been placed when
        // the child is handed to it.
        std::int32_t parent = blueprints[i].parent;
        if (parent >= 0)
            world.attach(std::move(owned[i]), objects[static_cast<std::size_t>(parent)]);
        else
            out.roots.push_back(std::move(owned[i]));
    }
    return out;
}

void TemplateBuilder::discard(Result& built, World& world) {
    // Without behaviours the world keeps no list entry for these objects, so dropping the owning
    // pointers is enough.
    if (!built.hasBehaviours) {
        built.roots.clear();
        return;
    }
    // The world lists every behaviour it made; it lets go of them only through a destroy. An inactive holder
    // keeps them from ever waking.
    auto holder = world.create("discarded");
    // Has to come before the holder is attached below, or the behaviours under it could wake.
    holder->setActive(false);
    SceneObject* h = holder.get();
    for (auto& root : built.roots)
        world.attach(std::move(root), h);
    built.roots.clear();
    world.destroy(world.attach(std::move(holder), nullptr), 0);
}

}  // namespace tarmac
