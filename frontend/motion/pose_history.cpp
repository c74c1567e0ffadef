#include "frontend/motion/pose_history.hpp"

#include <algorithm>
#include <cmath>

namespace tarmac::frontend {

Pose blend(const Pose& from, const Pose& to, float fraction) {
    float t = std::clamp(fraction, 0.0f, 1.0f);
    Quat a = from.rotation, b = to.rotation;
    // q and -q are the same turn; blending towards the nearer one keeps the short way round.
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (d < 0) b = {-b.x, -b.y, -b.z, -b.w};
    // Steps are a fiftieth of a second apart, so the turn between them is small and a normalised straight
    // blend stays within a hair of the true arc.
    Quat q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (!(n > 1e-6f) || !std::isfinite(n))
        q = to.rotation;
    else
        q = {q.x / n, q.y / n, q.z / n, q.w / n};
    return {from.position + (to.position - from.position) * t, q};
}

void PoseHistory::track(const SceneObject& object) {
    auto [at, added] = entries_.try_emplace(&object);
    // An entry left by a destroyed object at the same address starts afresh.
    if (added || !at->second.object) at->second = {&object, {}, {}, 0};
}

void PoseHistory::fixedStep() {
    std::erase_if(entries_, [](const auto& e) { return !e.second.object; });
    for (auto& [object, e] : entries_) {
        e.previous = e.last;
        e.last = {object->position(), object->rotation()};
        ++e.steps;
    }
}

std::optional<Pose> PoseHistory::drawn(const SceneObject& object, float fraction) {
    auto found = entries_.find(&object);
    if (found == entries_.end() || !found->second.object) return std::nullopt;
    Entry& e = found->second;
    if (e.steps < 2) return std::nullopt;
    Vec3 p = object.position();
    Quat q = object.rotation();
    bool moved = p != e.last.position || q.x != e.last.rotation.x || q.y != e.last.rotation.y ||
                 q.z != e.last.rotation.z || q.w != e.last.rotation.w;
    if (moved) {
        e.steps = 0;
        return std::nullopt;
    }
    return blend(e.previous, e.last, fraction);
}

}  // namespace tarmac::frontend
