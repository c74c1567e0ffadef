/*
 * Collects pointer events between frames and turns them into one touch per pointer when nextFrame
 * runs. The event methods only change the Pointer records; nextFrame reads them, advances their
 * reported state and drops the finished ones, so it should run once per frame.
 */
#include "frontend/touch_tracker.hpp"

#include <algorithm>

namespace tarmac::frontend {

// Gives the smallest unused id: with 0 and 2 taken, it returns 1. Ended pointers hold their id
// until their end is reported.
int TouchTracker::freeId() const {
    for (int id = 0;; ++id)
        if (std::none_of(pointers_.begin(), pointers_.end(),
                         [id](const Pointer& p) { return p.fingerId == id; }))
            return id;
}

TouchTracker::Pointer* TouchTracker::find(std::int64_t source) {
    // Skipping ended pointers lets a source go down again while its previous touch still waits to
    // report its end.
    for (Pointer& p : pointers_)
        if (p.source == source && !p.ended) return &p;
    return nullptr;
}

void TouchTracker::down(std::int64_t source, Vec2 position) {
    // A second down from the same source without an up ends the first pointer.
    if (Pointer* old = find(source)) old->ended = true;
    pointers_.push_back({source, freeId(), position, position});
}

void TouchTracker::move(std::int64_t source, Vec2 position) {
    if (Pointer* p = find(source)) p->position = position;
}

void TouchTracker::up(std::int64_t source, Vec2 position) {
    if (Pointer* p = find(source)) {
        p->position = position;
        p->ended = true;
    }
}

void TouchTracker::cancelAll() {
    // A pointer already lifted keeps its normal end and is not turned into a canceled one.
    for (Pointer& p : pointers_)
        if (!p.ended) p.ended = p.canceled = true;
}

const std::vector<Touch>& TouchTracker::nextFrame() {
    frame_.clear();
    for (Pointer& p : pointers_) {
        Touch t;
        t.fingerId = p.fingerId;
        t.position = p.position;
        t.deltaPosition = {p.position.x - p.reported.x, p.position.y - p.reported.y};
        if (!p.reportedBegin) {
            // A tap shorter than a frame still begins before it ends: its end comes next frame.
            t.phase = TouchPhase::Began;
            t.deltaPosition = {};
            p.reportedBegin = true;
        } else if (p.ended) {
            t.phase = p.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            p.gone = true;
        } else {
            bool moved = t.deltaPosition.x != 0 || t.deltaPosition.y != 0;
            t.phase = moved ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        p.reported = p.position;
        frame_.push_back(t);
    }
    // Removed after the loop, because erasing inside it would invalidate the iteration.
    std::erase_if(pointers_, [](const Pointer& p) { return p.gone; });
    return frame_;
}

}  // namespace tarmac::frontend
