#include "frontend/ghost_car.hpp"

#include <algorithm>

namespace tarmac::frontend {
namespace {

/// How near the kept ghost's end an attempt must end to count as the same course run through.
constexpr float kSameEnd = 15;
/// A ghost is a glassy pale cyan with a glow of its own, a colour no car of the traffic wears, so that it
/// reads at dusk, at night and far ahead.
constexpr Color kGhostColor{0.6f, 0.9f, 1.0f, 0.5f};
constexpr float kGhostGlow = 0.6f;
/// Near the car the ghost fades out, from this far apart in metres and over this much more.
constexpr float kFadeFrom = 1.5f, kFadeOver = 3.0f;

Pose poseOf(const replay::TrackPose& p) {
    return {p.position, p.rotation};
}

}  // namespace

replay::GhostScore attemptScore(SceneSet set, std::span<const replay::TrackPose> poses) {
    using Order = replay::GhostScore::Order;
    if (set != SceneSet::Highway) return {Order::LessWins, static_cast<double>(poses.size())};
    float farthest = 0;
    for (const replay::TrackPose& p : poses)
        farthest = std::max(farthest, length(p.position - poses.front().position));
    return {Order::MoreWins, farthest};
}

bool attemptWins(SceneSet set, const replay::GhostTrack& attempt, const replay::GhostTrack* kept) {
    if (attempt.poses.empty()) return false;
    if (!kept || kept->poses.empty()) return true;
    if (set != SceneSet::Highway &&
        length(attempt.poses.back().position - kept->poses.back().position) > kSameEnd)
        return false;
    return attempt.score.beats(kept->score);
}

void GhostCar::endAttempt(std::string& problem) {
    if (!started_ || folder_.empty()) return;
    replay::GhostTrack attempt{
        scene_, attemptScore(set_, recorder_.poses()), {recorder_.poses().begin(), recorder_.poses().end()}};
    if (attemptWins(set_, attempt, ghost())) shelf_.offer(attempt, problem);
}

void GhostCar::fixedStep(SceneSet set, const std::string& scene, const SceneObject* car,
                         std::string& problem) {
    // A restart builds the scene anew, and with it the car: a car other than the one followed so far starts
    // a new attempt too.
    const bool otherCar = car && !recorder_.poses().empty() && car_.get() != car;
    if (!started_ || scene != scene_ || set != set_ || otherCar) {
        endAttempt(problem);
        started_ = true;
        set_ = set;
        scene_ = scene;
        recorder_.restart();
        ghost_.reset();
        if (!folder_.empty()) ghost_ = shelf_.load(scene, problem);
    }
    if (!car) return;
    car_ = car;
    recorder_.step({car->position(), car->rotation()});
}

void GhostCar::draw(FrameScene& scene, float fraction) const {
    if (!shown_ || !ghost_ || !scene.car) return;
    const std::size_t step = recorder_.poses().size();
    if (step == 0 || step > ghost_->poses.size()) return;
    // The car is drawn between this attempt's last two steps; the ghost between the same two of its run.
    const Pose to = poseOf(ghost_->poses[step - 1]);
    const Pose at = blend(step >= 2 ? poseOf(ghost_->poses[step - 2]) : to, to, fraction);
    // Over the car itself the ghost is kept but not drawn: the two would fight for the same pixels.
    const float fade =
        std::clamp((length(at.position - scene.carPose.position) - kFadeFrom) / kFadeOver, 0.0f, 1.0f);
    // The car's items, moved from where the car is drawn to where the ghost is.
    const Quat turn = at.rotation * scene.carPose.rotation.inverse();
    const std::size_t begin = scene.carItems.first, end = scene.carItems.second;
    for (std::size_t i = begin; i < end; ++i) {
        DrawItem item = scene.items[i];
        item.model = transform(at.position, turn) * transform(-scene.carPose.position, {}) * item.model;
        item.normal = normalTransform(turn, {1, 1, 1}) * item.normal;
        // One hue for the whole car, its parts told apart by their lightness alone.
        const float shade = 0.6f + 0.4f * (0.3f * item.color.r + 0.59f * item.color.g + 0.11f * item.color.b);
        item.color = {kGhostColor.r * shade, kGhostColor.g * shade, kGhostColor.b * shade,
                      kGhostColor.a * fade};
        item.finish = Finish::Matte;
        item.pattern = Pattern::None;
        item.emission = kGhostGlow;
        item.reflection = 0;
        item.ghost = true;
        scene.items.push_back(item);
    }
}

}  // namespace tarmac::frontend
