#pragma once
/// Walking from the keyboard, the mouse and a pad, as the two thumbs the walking rules already read: a
/// movement finger that lands on the left half of the window and is dragged the way the keys or the stick
/// point, and a look finger on the right half that moves as the mouse, the arrow keys or the right stick
/// turn the view. The rules see touches and nothing else, so there is one walker, whatever drives it.
#include <vector>

#include "host/host.hpp"

namespace tarmac::frontend {

struct WalkSources {
    /// -1 to 1: x to the right, y forwards.
    Vec2 move;
    /// Pixels of look this frame, y up: the mouse's movement, or keys and stick at a steady rate.
    Vec2 look;
};

class WalkingThumbs {
public:
    /// Finger ids of their own, far above any a screen hands out.
    static constexpr int kMoveFinger = 1000, kLookFinger = 1001;
    /// Pixels a frame that look keys and a full stick turn the view by.
    static constexpr float kLookRate = 15;
    /// Frames a look finger stays down, still, after the last look, before it lifts.
    static constexpr int kLookHold = 20;

    static bool owns(int fingerId) { return fingerId == kMoveFinger || fingerId == kLookFinger; }

    /// Appends this frame's touches for `sources` to `out`, in a window of `screen` pixels (y up).
    void frame(const WalkSources& sources, Vec2 screen, std::vector<Touch>& out);
    /// Lifts every finger still down (walking is over).
    void release(std::vector<Touch>& out);

private:
    bool moveDown_ = false, lookDown_ = false;
    Vec2 movePosition_, lookPosition_;
    int stillFrames_ = 0;
};

}  // namespace tarmac::frontend
