#pragma once
/// The poses of the bodies that the physics moves, at the last two fixed steps. The window draws frames
/// between steps (60 a second over 50 steps a second), so it shows each body where it was that far between
/// its two last steps, one step behind: motion that advances by even amounts instead of judder.
#include <optional>
#include <unordered_map>

#include "host/math.hpp"
#include "host/scene_object.hpp"

namespace tarmac::frontend {

struct Pose {
    Vec3 position;
    Quat rotation;
};

/// The pose `fraction` (0 to 1) of the way from `from` to `to`; rotations take the shorter way round.
Pose blend(const Pose& from, const Pose& to, float fraction);

class PoseHistory {
public:
    /// Follows an object from its next fixed step on; following it again changes nothing.
    void track(const SceneObject& object);
    /// After each fixed step: every followed object's world pose now. Destroyed objects are let go.
    void fixedStep();
    /// Where to draw a followed object, `fraction` of a step past its last step: between the last two steps'
    /// poses. Empty for an object not followed, not yet stepped twice, or moved since its last step (a rule
    /// that put it somewhere shows there at once, and blends again from there two steps later).
    std::optional<Pose> drawn(const SceneObject& object, float fraction);
    std::size_t followed() const { return entries_.size(); }

private:
    struct Entry {
        Handle<const SceneObject> object;
        Pose previous, last;
        int steps = 0;
    };
    std::unordered_map<const SceneObject*, Entry> entries_;
};

}  // namespace tarmac::frontend
