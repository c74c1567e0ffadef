#include "frontend/ui/showroom_frame.hpp"

#include <algorithm>

#include "frontend/ui/layout.hpp"

namespace tarmac::frontend {

ScreenRect showroomCarRect(Vec2 screen) {
    float s = uiScale(screen);
    ScreenRect safe = safeArea(screen);
    float between = safe.w - 2 * (kShowroomColumn + kShowroomGap) * s;
    float w = std::clamp(between, 0.0f, kShowroomCarSize.x * s), h = kShowroomCarSize.y * s;
    return {(screen.x - w) / 2, (screen.y - h) / 2, w, h};
}

}  // namespace tarmac::frontend
