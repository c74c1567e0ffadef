#include "frontend/input/walking_thumbs.hpp"

#include <cmath>

namespace tarmac::frontend {

namespace {
Touch touch(int id, TouchPhase phase, Vec2 position, Vec2 delta = {}) {
    Touch t;
    t.fingerId = id;
    t.phase = phase;
    t.position = position;
    t.deltaPosition = delta;
    return t;
}
bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
}  // namespace

void WalkingThumbs::frame(const WalkSources& sources, Vec2 screen, std::vector<Touch>& out) {
    Vec2 move = finite(sources.move) ? sources.move : Vec2{};
    Vec2 look = finite(sources.look) ? sources.look : Vec2{};
    // The movement finger lands low on the left half and is dragged a quarter of the window's height, far
    // past any dead zone: walking speed does not depend on the drag's length, only its direction.
    Vec2 home{screen.x * 0.25f, screen.y * 0.3f};
    float amount = std::hypot(move.x, move.y);
    if (amount > 0.2f) {
        float reach = screen.y * 0.25f / amount;
        Vec2 wanted{home.x + move.x * reach, home.y + move.y * reach};
        if (!moveDown_) {
            moveDown_ = true;
            movePosition_ = home;
            out.push_back(touch(kMoveFinger, TouchPhase::Began, home));
        } else {
            Vec2 delta{wanted.x - movePosition_.x, wanted.y - movePosition_.y};
            bool moved = delta.x != 0 || delta.y != 0;
            movePosition_ = wanted;
            out.push_back(
                touch(kMoveFinger, moved ? TouchPhase::Moved : TouchPhase::Stationary, wanted, delta));
        }
    } else if (moveDown_) {
        moveDown_ = false;
        out.push_back(touch(kMoveFinger, TouchPhase::Ended, movePosition_));
    }

    Vec2 lookHome{screen.x * 0.75f, screen.y * 0.5f};
    bool looking = look.x != 0 || look.y != 0;
    if (looking && !lookDown_) {
        lookDown_ = true;
        lookPosition_ = lookHome;
        stillFrames_ = 0;
        out.push_back(touch(kLookFinger, TouchPhase::Began, lookHome));
    } else if (looking) {
        stillFrames_ = 0;
        // Kept near where it landed, so it never leaves the window however far the view turns.
        lookPosition_ = {lookHome.x + look.x, lookHome.y + look.y};
        out.push_back(touch(kLookFinger, TouchPhase::Moved, lookPosition_, look));
    } else if (lookDown_ && ++stillFrames_ < kLookHold) {
        // Held still, the view stops turning; lifted, it would keep its last turn for the next finger.
        out.push_back(touch(kLookFinger, TouchPhase::Stationary, lookPosition_));
    } else if (lookDown_) {
        lookDown_ = false;
        out.push_back(touch(kLookFinger, TouchPhase::Ended, lookPosition_));
    }
}

void WalkingThumbs::release(std::vector<Touch>& out) {
    if (moveDown_) out.push_back(touch(kMoveFinger, TouchPhase::Ended, movePosition_));
    if (lookDown_) out.push_back(touch(kLookFinger, TouchPhase::Ended, lookPosition_));
    moveDown_ = lookDown_ = false;
}

}  // namespace tarmac::frontend
