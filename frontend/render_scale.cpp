/*
 * Reads the scale setting, and picks a scale from the median time of each full window of frames,
 * holding it steady in between.
 */
#include "frontend/render_scale.hpp"

#include <algorithm>
#include <charconv>

#include "host/float_chars.hpp"

namespace tarmac::frontend {

bool parseRenderScale(std::string_view text, RenderScaleChoice& out, std::string& error) {
    if (text.empty() || text == "auto") {
        out = {};
        return true;
    }
    float v = 0;
    auto [end, ec] = floatFromChars(text.data(), text.data() + text.size(), v);
    // Trailing characters are refused, as in "0.5x"; the negated range test also turns away NaN,
    // which fails both comparisons.
    if (ec != std::errc{} || end != text.data() + text.size() || !(v >= kMinRenderScale && v <= 1.0f)) {
        error = "render.scale is '" + std::string(text) + "': give \"auto\" or a number from 0.25 to 1";
        return false;
    }
    out = {false, v};
    return true;
}

float AutoRenderScale::frame(double seconds) {
    times_[count_++] = seconds;
    if (count_ < kWindow) return scale();
    count_ = 0;
    auto middle = times_.begin() + kWindow / 2;
    // This reorders the times, which is harmless as the next window overwrites them all.
    std::nth_element(times_.begin(), middle, times_.end());
    double median = *middle / kBudget;
    // A 20 ms median is 1.2 budgets, so the scale drops a step.
    if (median > kOver) {
        roomyWindows_ = 0;
        if (step_ + 1 < kSteps.size()) ++step_;
    } else if (median < kRoom && step_ > 0) {
        if (++roomyWindows_ >= kRoomyWindowsToStepUp) {
            roomyWindows_ = 0;
            --step_;
        }
    } else {
        roomyWindows_ = 0;
    }
    return scale();
}

}  // namespace tarmac::frontend
