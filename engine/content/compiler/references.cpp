// References and wires, resolved to objects once the whole file is known, and checked for the kind
// of what they point at.
#include <set>
#include <tuple>
#include <typeinfo>

#include "engine/content/compiler/compiler.hpp"

namespace tarmac {

// Turns the paths of references and wires into object indexes and checks that the objects carry
// what is asked for. finish() drives it: it links children into lists, resolves the file's own
// references, lets them replace those copied from templates, then handles wires and lastly the
// scene paths that templates left open. The order matters, since dropSuperseded() renumbers
// references that lateTargets_ points to. classify() and satisfies() decide whether a target fits,
// and carried() words the error when it does not.
TemplateCompiler::Compiler::Want TemplateCompiler::Compiler::classify(const FieldInfo& f,
                                                                      const ClassRegistry& registry) {
    Want w;
    const std::string& n = f.componentName;
    if (n == typeid(Part).name()) return {Want::AnyPart, nullptr, nullptr, "a part"};
    if (n == typeid(Behaviour).name()) return {Want::AnyBehaviour, nullptr, nullptr, "a behaviour"};
    if (n == typeid(Component).name()) return {Want::AnyComponent, nullptr, nullptr, "a part or a behaviour"};
    if (const PartKind* k = findPartKind(n)) return {Want::PartOfKind, k, nullptr, "a " + k->name};
    for (const auto& c : registry.classes())
        if (n == c->type.name()) return {Want::BehaviourOfClass, nullptr, c.get(), "a " + c->name};
    // A type this table does not know (a part that has no scene-file row yet): the builder checks it.
    w.name = "a " + n;
    return w;
}

bool TemplateCompiler::Compiler::satisfies(const ObjectDesc& o, const Want& w) {
    switch (w.what) {
        case Want::PartOfKind:
            for (const PartDesc& p : o.parts)
                if (p.kind == w.part) return true;
            return false;
        case Want::BehaviourOfClass:
            // Compares the class entry itself, so a behaviour of a derived class does not count as
            // its base.
            for (const BehaviourDesc& b : o.behaviours)
                if (b.cls == w.cls) return true;
            return false;
        case Want::AnyPart:
            return !o.parts.empty();
        case Want::AnyBehaviour:
            return !o.behaviours.empty();
        case Want::AnyComponent:
            return !o.parts.empty() || !o.behaviours.empty();
        case Want::Unknown:
            return true;
    }
    return false;
}

std::string TemplateCompiler::Compiler::carried(const ObjectDesc& o) {
    std::string out;
    for (const PartDesc& p : o.parts)
        out += (out.empty() ? "" : ", ") + p.kind->name;
    for (const BehaviourDesc& b : o.behaviours)
        out += (out.empty() ? "" : ", ") + b.cls->name;
    return out.empty() ? "it has no parts or behaviours" : "it has " + out;
}

// Removes references copied from templates when this file binds the same slot: same owner,
// behaviour, field and numbers. Entries below copied came from instances, the rest from the file
// itself.
void TemplateCompiler::Compiler::dropSuperseded(std::size_t copied) {
    using Key = std::tuple<std::int32_t, std::int32_t, const FieldInfo*, std::array<int, 2>>;
    auto key = [](const ReferenceDesc& r) { return Key{r.owner, r.behaviour, r.field, r.numbers}; };
    std::set<Key> bound;
    for (std::size_t i = copied; i < out_.references_.size(); ++i)
        bound.insert(key(out_.references_[i]));
    // Maps old positions to new ones, -1 for dropped. With copied = 3 and entry 1 superseded it
    // ends as 0, -1, 1.
    std::vector<std::int64_t> moved(copied, -1);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < out_.references_.size(); ++i) {
        if (i < copied && bound.count(key(out_.references_[i]))) continue;
        if (i < copied) moved[i] = static_cast<std::int64_t>(kept);
        // Entries slide down in place and keep their order; the test avoids moving an element onto
        // itself.
        if (kept != i) out_.references_[kept] = std::move(out_.references_[i]);
        ++kept;
    }
    if (kept == out_.references_.size()) return;
    out_.references_.resize(kept);
    // Late targets hold positions in references_, so they must follow the move. Those of a dropped
    // reference go too, or its scene path would still be looked up. Wires were not renumbered.
    std::erase_if(lateTargets_, [&](LateTarget& late) {
        if (late.wire) return false;
        if (moved[late.blueprint] < 0) return true;
        late.blueprint = static_cast<std::size_t>(moved[late.blueprint]);
        return false;
    });
}

// Returns an object index or a code: -1 for nothing found, -2 when the path breaks off at a failed
// instance, -3 for an absolute path in a template, which must wait for a scene. Scene paths start
// among the top objects, template paths below the template's root, object 0.
std::int32_t TemplateCompiler::Compiler::resolve(std::string_view path) {
    bool absolute = !path.empty() && path.front() == '/';
    if (absolute) {
        if (isTemplate_) return -3;
        path.remove_prefix(1);
    }
    bool fromTop = absolute || !isTemplate_;
    if (!fromTop && (path.empty() || path == ".")) return 0;
    std::int32_t at = -1;
    bool first = true, failed = false;
    forEachSegment(path, [&](std::string_view segment) {
        if (failed || segment == ".") return;
        // The first segment is sought among the roots (-1) in a scene or the children of object 0
        // in a template, later ones below the last match. In a template, "body/lamp" looks for
        // body under 0, then lamp under body.
        std::int32_t from = first && fromTop ? -1 : (first ? 0 : at);
        first = false;
        std::int32_t next = -1;
        for (std::int32_t c = from < 0 ? firstRoot_ : firstChild_[from]; c >= 0; c = nextSibling_[c]) {
            if (out_.objects_[c].name == segment) {
                next = c;
                break;
            }
        }
        if (next < 0) {
            failed = true;
            if (at >= 0 && failedInstances_.contains(at)) at = -2;
            return;
        }
        at = next;
    });
    if (failed) return at == -2 ? -2 : -1;
    // first is still true if the path had nothing but "." segments: that means the root in a
    // template, but no object in a scene.
    return first ? (fromTop ? -1 : 0) : at;
}

bool TemplateCompiler::Compiler::checkKind(const FieldInfo& f, const std::string& fieldName,
                                           std::int32_t target, const std::string& path,
                                           const std::function<void(std::string)>& report) {
    if (f.kind != ValueKind::Component) return true;
    // Cached by the field's address, so classify() searches the registry once per field however
    // many references use it.
    auto [it, added] = wants_.try_emplace(&f);
    if (added) it->second = classify(f, registry_);
    const ObjectDesc& o = out_.objects_[target];
    if (satisfies(o, it->second)) return true;
    report("a part of the wrong kind: " + fieldName + " needs " + it->second.name + ", but " + quote(path) +
           " has none (" + carried(o) + ")");
    return false;
}

bool TemplateCompiler::Compiler::checkWire(const ClassInfo& cls, std::int32_t target, const std::string& path,
                                           const std::function<void(std::string)>& report) {
    const ObjectDesc& o = out_.objects_[target];
    for (const BehaviourDesc& b : o.behaviours)
        if (b.cls == &cls) return true;
    report("the target " + quote(path) + " has no behaviour " + cls.name + " (" + carried(o) + ")");
    return false;
}

void TemplateCompiler::Compiler::finish() {
    // A stopped compile leaves the object list incomplete, and paths into it would raise
    // misleading errors.
    if (stopped_) return;
    // Children lists, in file order, for walking paths.
    const auto n = out_.objects_.size();
    firstChild_.assign(n, -1);
    nextSibling_.assign(n, -1);
    std::vector<std::int32_t> lastChild(n, -1);
    std::int32_t lastRoot = -1;
    // Links siblings through the last one seen. Parents -1, 0, 0, -1 give first root 0 with next
    // sibling 3, and first child 1 of object 0 with next sibling 2.
    for (std::size_t i = 0; i < n; ++i) {
        auto self = static_cast<std::int32_t>(i);
        std::int32_t p = out_.objects_[i].parent;
        std::int32_t& last = p < 0 ? lastRoot : lastChild[p];
        if (last < 0)
            (p < 0 ? firstRoot_ : firstChild_[p]) = self;
        else
            nextSibling_[last] = self;
        last = self;
    }

    // Up to here references_ holds just what instance() copied; this count is the border
    // dropSuperseded() relies on.
    const std::size_t copied = out_.references_.size();
    for (PendingRef& r : pendingRefs_) {
        auto report = [&](std::string message) {
            addError({*r.origin->file, r.origin->pointer, std::move(message)});
        };
        ReferenceDesc blueprint{r.owner, r.behaviour, r.field, r.numbers, {}, r.origin};
        bool ok = true;
        for (const std::string& path : r.paths) {
            std::int32_t target = resolve(path);
            if (target == -3) {
                // Kept without its leading slash, "/gate/door" as "gate/door"; the late pass puts
                // the slash back.
                blueprint.targets.push_back({-1, path.substr(1)});
                continue;
            }
            // The failed template has been reported already, so the reference is dropped without
            // another message.
            if (target == -2) {
                ok = false;
                continue;
            }
            if (target < 0) {
                report(describePath(path) + " of " + r.fieldName + " resolves to nothing");
                ok = false;
                continue;
            }
            if (!checkKind(*r.field, r.fieldName, target, path, report)) ok = false;
            blueprint.targets.push_back({target, {}});
        }
        // A reference with any bad path is left out whole, and then does not displace the one a
        // template supplied.
        if (ok) out_.references_.push_back(std::move(blueprint));
    }
    dropSuperseded(copied);
    for (PendingWire& w : pendingWires_) {
        auto report = [&](std::string message) {
            addError({*w.origin->file, w.origin->pointer, std::move(message)});
        };
        std::int32_t target = resolve(w.path);
        if (target == -3) {
            out_.wires_.push_back({w.owner, w.part, {-1, w.path.substr(1)}, w.cls, w.operation, w.origin});
        } else if (target == -1) {
            report(describePath(w.path) + " of the target resolves to nothing");
        } else if (target >= 0 && checkWire(*w.cls, target, w.path, report)) {
            out_.wires_.push_back({w.owner, w.part, {target, {}}, w.cls, w.operation, w.origin});
        }
    }
    // Filled in scenes alone, so resolve() cannot answer -3 here. Nothing in this loop adds
    // references or wires, which keeps target valid throughout.
    for (const LateTarget& late : lateTargets_) {
        ReferenceTarget& target = late.wire ? out_.wires_[late.blueprint].target
                                            : out_.references_[late.blueprint].targets[late.target];
        const Origin* where =
            late.wire ? out_.wires_[late.blueprint].origin : out_.references_[late.blueprint].origin;
        auto report = [&](std::string message) {
            // The position is where the template wrote the path; the added site tells which
            // instance in the scene brought it in.
            addError({*where->file, where->pointer, message + "; in the instance at " + late.site});
        };
        std::string path = "/" + target.scenePath;
        std::int32_t found = resolve(path);
        if (found == -2) continue;
        if (found < 0) {
            report(describePath(path) + " resolves to nothing in this scene");
            continue;
        }
        if (late.wire) {
            checkWire(*out_.wires_[late.blueprint].cls, found, path, report);
        } else {
            const ReferenceDesc& r = out_.references_[late.blueprint];
            checkKind(*r.field, fieldElementName(*r.field, r.numbers), found, path, report);
        }
        // Replaces the scene path with the index found, also after a kind error, which has been
        // reported by then.
        target = {found, {}};
    }
}

}  // namespace tarmac
