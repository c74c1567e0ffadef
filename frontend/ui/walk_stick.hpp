#pragma once
/// What a touch screen shows while walking: a floating stick where the left thumb landed, its knob under the
/// thumb as it drags, and on the right half a hint that dragging there looks around. It only draws; the
/// walking rules read the touches themselves.
#include <imgui.h>

#include <span>

#include "host/host.hpp"

namespace tarmac::frontend {

class WalkStick {
public:
    /// Follows this frame's touches (y up, as the rules read them); fingers the window makes up for keys
    /// and pads are left out.
    void follow(std::span<const Touch> touches, Vec2 screen);
    void draw(ImDrawList* list, ImFont* font, Vec2 screen) const;
    void reset() { finger_ = -1; }
    bool showing() const { return finger_ != -1; }
    /// Where the stick stands and where its knob is, in touch pixels (y up).
    Vec2 base() const { return base_; }
    Vec2 knob() const { return knob_; }

private:
    int finger_ = -1;
    Vec2 base_, knob_;
};

}  // namespace tarmac::frontend
