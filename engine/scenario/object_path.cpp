/*
 * Finds scene objects by the paths that scenario lines use, and counts live objects by name. A
 * path without a bracket goes to the world's own lookup whole. Otherwise findObject walks it
 * segment by segment, each looked up below the object found before it, and the first at the top of
 * the scene.
 */
#include "engine/scenario/object_path.hpp"

#include <charconv>
#include <memory>
#include <optional>
#include <vector>

namespace tarmac {
namespace {

using Objects = std::vector<std::unique_ptr<SceneObject>>;

/// "Name[n]" split into its name and n; nothing for a plain name or a malformed index.
std::optional<std::pair<std::string_view, std::size_t>> indexed(std::string_view segment) {
    // `Tile[2]` gives `Tile` and 2. `Tile[]`, `Tile[2x]` and `Tile[-1]` give nothing, and
    // findObject then looks them up as plain names.
    const auto open = segment.find('[');
    if (open == std::string_view::npos || !segment.ends_with(']')) return std::nullopt;
    std::size_t n = 0;
    const char* first = segment.data() + open + 1;
    const char* last = segment.data() + segment.size() - 1;
    auto [end, ec] = std::from_chars(first, last, n);
    if (ec != std::errc{} || end != last || first == last) return std::nullopt;
    return std::pair{segment.substr(0, open), n};
}

SceneObject* nthLive(const Objects& siblings, std::string_view name, std::size_t n) {
    // `n` goes down only when the name matches and the object is live, since `&&` stops earlier
    // otherwise; other siblings use up no index.
    for (const auto& o : siblings)
        if (o->name() == name && o->live() && n-- == 0) return o.get();
    return nullptr;
}

std::size_t countIn(const Objects& objects, std::string_view name) {
    std::size_t count = 0;
    for (const auto& o : objects)
        count += (o->live() && o->name() == name ? 1 : 0) + countIn(o->children(), name);
    return count;
}

}  // namespace

SceneObject* findObject(const World& world, std::string_view path) {
    if (path.find('[') == std::string_view::npos) return world.find(path);
    SceneObject* at = nullptr;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (auto pick = indexed(segment)) {
            at = nthLive(at ? at->children() : world.roots(), pick->first, pick->second);
        } else {
            at = at ? at->find(segment) : world.find(segment);
        }
        if (!at) return nullptr;
    }
    return at;
}

std::size_t countLiveNamed(const World& world, std::string_view name) {
    return countIn(world.roots(), name);
}

}  // namespace tarmac
