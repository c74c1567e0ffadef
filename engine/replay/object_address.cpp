/*
 * Writes an object's path from its root down and follows such a path back, one sibling list at a
 * time.
 */
#include "engine/replay/object_address.hpp"

#include <charconv>
#include <memory>
#include <vector>

#include "engine/core/world.hpp"
#include "host/scene_object.hpp"

namespace tarmac {
namespace {

using Siblings = std::vector<std::unique_ptr<SceneObject>>;

std::size_t placeAmong(const Siblings& siblings, const SceneObject& object) {
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == &object) return i;
    // One past the last place, which `objectAt` refuses for that same list.
    return siblings.size();
}

}  // namespace

std::string addressOf(const SceneObject& object) {
    const SceneObject* parent = object.parent();
    const Siblings& siblings = parent ? parent->children() : object.world().roots();
    std::string step = object.name() + "@" + std::to_string(placeAmong(siblings, object));
    // The recursion puts ancestors first, so the root's step leads the address.
    return parent ? addressOf(*parent) + "/" + step : step;
}

SceneObject* objectAt(const World& world, std::string_view address) {
    const Siblings* siblings = &world.roots();
    SceneObject* at = nullptr;
    while (!address.empty()) {
        const auto slash = address.find('/');
        const std::string_view step = address.substr(0, slash);
        address = slash == std::string_view::npos ? std::string_view{} : address.substr(slash + 1);
        // The last '@' splits the step, so a name may hold one itself: "a@b@3" is "a@b" at place
        // 3.
        const auto mark = step.rfind('@');
        if (mark == std::string_view::npos) return nullptr;
        std::size_t place = 0;
        const std::string_view digits = step.substr(mark + 1);
        // The number must reach the end of the step: "5x" stops at the x and is refused.
        if (std::from_chars(digits.data(), digits.data() + digits.size(), place).ptr !=
            digits.data() + digits.size())
            return nullptr;
        if (place >= siblings->size() || (*siblings)[place]->name() != step.substr(0, mark)) return nullptr;
        at = (*siblings)[place].get();
        siblings = &at->children();
    }
    // Still null for an empty address, which has no step to follow.
    return at;
}

}  // namespace tarmac
