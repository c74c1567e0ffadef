// Overrides: patches to the objects of a template's copy, found by their relative paths.
#include <algorithm>

#include "engine/content/compiler/compiler.hpp"

namespace tarmac {

// Patches objects of a template's copy after it has been placed in out_.objects_. overrides()
// looks up each path with findBelow() and hands the object's index to overridePatch(), which
// reuses placement(), parts() and objects() from the ordinary object route. Behaviours differ:
// behaviourPatches() merges fields into a behaviour by class, or adds one. Patches apply in file
// order, so a later path can name an object that an earlier patch added.
void TemplateCompiler::Compiler::overrides(element e, std::int32_t root) {
    simdjson::dom::object o;
    if (e.get_object().get(o) != simdjson::SUCCESS) {
        error("expected an object of paths and patches, found " + std::string(typeName(e)));
        return;
    }
    for (auto [key, patch] : o) {
        auto at = ptr_.key(key);
        std::string path = text(key);
        std::int32_t target = findBelow(root, path);
        if (target < 0) {
            error("the override path " + quote(path) + " names no object under " +
                  quote(out_.objects_[root].name));
            continue;
        }
        overridePatch(patch, target);
    }
}

// Scans the array itself because the child lists that resolve() walks are not built until
// finish(). Children sit after their parent, so the scan starts at the next index: from root 10,
// "body/lamp" may find body at 11 and then look for lamp from 12. It runs to the end since added
// children are appended there. Of siblings with one name the first wins; a miss gives -1.
std::int32_t TemplateCompiler::Compiler::findBelow(std::int32_t root, std::string_view path) {
    std::int32_t at = root;
    forEachSegment(path, [&](std::string_view segment) {
        if (at < 0 || segment == ".") return;
        std::int32_t found = -1;
        for (std::size_t i = static_cast<std::size_t>(at) + 1; i < out_.objects_.size(); ++i) {
            if (out_.objects_[i].parent == at && out_.objects_[i].name == segment) {
                found = static_cast<std::int32_t>(i);
                break;
            }
        }
        at = found;
    });
    return at;
}

void TemplateCompiler::Compiler::overridePatch(element e, std::int32_t target) {
    simdjson::dom::object o;
    if (e.get_object().get(o) != simdjson::SUCCESS) {
        error("expected a patch object, found " + std::string(typeName(e)));
        return;
    }
    ObjectKeys keys;
    for (auto [key, value] : o) {
        auto at = ptr_.key(key);
        auto found = std::find_if(std::begin(kObjectKeys), std::end(kObjectKeys),
                                  [name = key](const auto& k) { return k.first == name; });
        // Keys such as name or template are known but not open to a patch, and get the same error
        // as unknown ones.
        constexpr unsigned allowed = kActive | kPosition | kRotation | kParts | kBehaviours | kChildren;
        if (found == std::end(kObjectKeys) || !(found->second & allowed)) {
            error("unknown key " + quote(key) +
                  " (an override takes active, position, rotation, parts, behaviours and children)");
            continue;
        }
        keys.seen |= found->second;
        keys.values[found - std::begin(kObjectKeys)] = value;
    }
    placement(keys, target);
    if (keys.has(kParts)) {
        auto at = ptr_.key("parts");
        parts(keys.get(kParts), target);
    }
    if (keys.has(kBehaviours)) {
        auto at = ptr_.key("behaviours");
        behaviourPatches(keys.get(kBehaviours), target);
    }
    if (keys.has(kChildren)) {
        auto at = ptr_.key("children");
        objects(keys.get(kChildren), target);
    }
}

void TemplateCompiler::Compiler::behaviourPatches(element e, std::int32_t target) {
    simdjson::dom::object o;
    if (e.get_object().get(o) != simdjson::SUCCESS) {
        error("expected an object of class names and fields, found " + std::string(typeName(e)));
        return;
    }
    for (auto [key, fieldsElem] : o) {
        auto at = ptr_.key(key);
        std::string buffer;
        std::string_view className = lookupKey(key, buffer);
        const ClassInfo* cls = registry_.find(className);
        if (!cls) {
            error("unknown class " + quote(className));
            continue;
        }
        auto& list = out_.objects_[target].behaviours;
        auto it =
            std::find_if(list.begin(), list.end(), [cls](const BehaviourDesc& b) { return b.cls == cls; });
        // Taken before push_back, which may invalidate the iterator. With two behaviours and no
        // match it is 2, the index the new entry gets. If several share the class, the first is
        // patched.
        auto ordinal = static_cast<std::int32_t>(it - list.begin());
        if (it == list.end()) list.push_back({cls, {}, origin()});
        fields(*cls, fieldsElem, target, ordinal);
    }
}

}  // namespace tarmac
