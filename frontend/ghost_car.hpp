#pragma once
/// The ghost of a scene's best attempt: sampled from the driven car at each fixed step of this attempt, kept
/// on the shelf when the scene ends if it did better, and drawn translucent from its pose track in the next
/// attempt. It lives in the frontend only: no scene object, no collider, nothing a rule can meet.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/world.hpp"
#include "engine/replay/ghost_shelf.hpp"
#include "frontend/scene_view.hpp"
#include "host/host.hpp"

namespace tarmac::frontend {

/// How an attempt scores: on the highway, the farthest it got from the start (more wins); elsewhere the
/// steps it took (fewer win), counted only when it ended where the kept ghost ended, so an attempt cut short
/// never replaces a whole race.
replay::GhostScore attemptScore(SceneSet set, std::span<const replay::TrackPose> poses);
/// Whether `attempt` should replace `kept` on the shelf.
bool attemptWins(SceneSet set, const replay::GhostTrack& attempt, const replay::GhostTrack* kept);

class GhostCar {
public:
    /// Ghosts live in `folder`; an empty one keeps none.
    explicit GhostCar(std::filesystem::path folder) : folder_(folder), shelf_(std::move(folder)) {}

    /// After each fixed step: a new scene ends the last attempt (kept when it won) and loads its ghost; then
    /// the driven car's pose, if any, joins this attempt's track. Bad ghost files give one line in `problem`.
    void fixedStep(SceneSet set, const std::string& scene, const SceneObject* car, std::string& problem);
    /// Adds the ghost's items to `scene`: copies of the driven car's, moved to the ghost's pose `fraction` of
    /// the way between the same two steps of its run as the car is drawn between, in one see-through hue and
    /// faded out within a few metres of the car; nothing without a ghost, a car, or once the ghost's run has
    /// ended.
    void draw(FrameScene& scene, float fraction) const;
    /// The ghost being shown, if any.
    const replay::GhostTrack* ghost() const { return ghost_ ? &*ghost_ : nullptr; }
    std::size_t step() const { return recorder_.poses().size(); }

    void setShown(bool shown) { shown_ = shown; }
    /// Ends the attempt under way (the window closes), keeping it when it won.
    void finish(std::string& problem) {
        endAttempt(problem);
        started_ = false;
    }

private:
    void endAttempt(std::string& problem);

    std::filesystem::path folder_;
    replay::GhostShelf shelf_;
    replay::GhostRecorder recorder_;
    std::optional<replay::GhostTrack> ghost_;
    Handle<const SceneObject> car_;
    SceneSet set_ = SceneSet::OpenWorld;
    std::string scene_;
    bool started_ = false;
    bool shown_ = true;
};

}  // namespace tarmac::frontend
