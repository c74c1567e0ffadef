#pragma once
/// Turns pointer events (SDL fingers and the mouse) into the touches a frame reports: small finger ids, one
/// phase per frame, positions and movement in pixels from the bottom left.
#include <cstdint>
#include <vector>

#include "host/host.hpp"

namespace tarmac::frontend {

class TouchTracker {
public:
    /// `source` tells pointers apart: an SDL finger id, or a reserved value for the mouse.
    void down(std::int64_t source, Vec2 position);
    void move(std::int64_t source, Vec2 position);
    void up(std::int64_t source, Vec2 position);
    /// Every pointer ends, as when the window loses focus.
    void cancelAll();

    /// The touches of the frame about to run. A pointer that went down reports Began once, then Moved or
    /// Stationary; one that went up reports Ended (or Canceled) once and its id is free again after.
    const std::vector<Touch>& nextFrame();

    /// The touches last reported.
    const std::vector<Touch>& current() const { return frame_; }

private:
    struct Pointer {
        std::int64_t source;
        int fingerId;
        Vec2 position;
        Vec2 reported;
        bool reportedBegin = false;
        bool ended = false;
        bool canceled = false;
        /// Its end has been reported; it leaves at the end of this frame's report.
        bool gone = false;
    };
    int freeId() const;
    Pointer* find(std::int64_t source);

    std::vector<Pointer> pointers_;
    std::vector<Touch> frame_;
};

}  // namespace tarmac::frontend
