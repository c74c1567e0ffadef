#include "frontend/ui/walk_stick.hpp"

#include <cmath>

#include "frontend/input/walking_thumbs.hpp"
#include "frontend/ui_layout.hpp"

namespace tarmac::frontend {

namespace {
/// The stick's ring, in pixels at 720p.
constexpr float kRing = 70;
}  // namespace

void WalkStick::follow(std::span<const Touch> touches, Vec2 screen) {
    for (const Touch& t : touches) {
        if (WalkingThumbs::owns(t.fingerId)) continue;
        bool ends = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        if (t.fingerId == finger_) {
            if (ends)
                finger_ = -1;
            else
                knob_ = t.position;
        } else if (finger_ == -1 && t.phase == TouchPhase::Began && t.position.x < screen.x / 2) {
            // The same half the walking rules take a movement finger from.
            finger_ = t.fingerId;
            base_ = knob_ = t.position;
        }
    }
}

void WalkStick::draw(ImDrawList* list, ImFont* font, Vec2 screen) const {
    float s = uiScale(screen);
    ImFont* f = font ? font : ImGui::GetFont();
    if (finger_ != -1) {
        ImVec2 c{base_.x, screen.y - base_.y};
        float ring = kRing * s;
        float dx = knob_.x - base_.x, dy = base_.y - knob_.y;
        float reach = std::hypot(dx, dy);
        // The knob stays on the ring however far the thumb goes.
        if (reach > ring) dx *= ring / reach, dy *= ring / reach;
        list->AddCircleFilled(c, ring, IM_COL32(20, 24, 32, 90), 40);
        list->AddCircle(c, ring, IM_COL32(255, 255, 255, 150), 40, 3 * s);
        list->AddCircleFilled({c.x + dx, c.y + dy}, ring * 0.42f, IM_COL32(255, 255, 255, 170), 32);
    }
    // The look hint: two curved arrows round a caption, low on the right half.
    ImVec2 h{screen.x * 0.75f, screen.y - 200 * s};
    float r = 34 * s;
    ImU32 faint = IM_COL32(255, 255, 255, 110);
    list->PathArcTo(h, r, 3.5f, 5.9f, 20);
    list->PathStroke(faint, false, 3 * s);
    list->PathArcTo(h, r, 0.35f, 2.8f, 20);
    list->PathStroke(faint, false, 3 * s);
    const char* caption = "Drag here to look";
    float size = 20 * s;
    ImVec2 ts = f->CalcTextSizeA(size, 1e6f, 0, caption);
    list->AddText(f, size, {h.x - ts.x / 2, h.y + r + 8 * s}, faint, caption);
}

}  // namespace tarmac::frontend
