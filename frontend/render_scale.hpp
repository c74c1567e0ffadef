#pragma once
/// The share of the window's pixels the 3D scene is drawn at, read from the `render.scale` setting, and the
/// automatic choice of it from how long recent frames took. Software OpenGL pays for every pixel it fills,
/// so a slow machine draws the scene smaller and has it stretched to the window.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tarmac::frontend {

/// "auto" (or unset) lets the window choose; a number in [kMinRenderScale, 1] fixes the scale.
struct RenderScaleChoice {
    bool automatic = true;
    float fixed = 1;
};
constexpr float kMinRenderScale = 0.25f;

/// Reads the setting's text; false with a message when it is neither "auto" nor a number in range.
bool parseRenderScale(std::string_view text, RenderScaleChoice& out, std::string& error);

/// Steps the scale down while frames run over the 60 Hz budget and back up while they leave ample room. It
/// judges half a second of frames at a time by their median, so one stall (a scene loading) moves nothing,
/// and a step up needs a second in a row with room to spare, more than the step down needs, so the scale
/// settles instead of swinging.
class AutoRenderScale {
public:
    static constexpr std::array<float, 5> kSteps{1.0f, 0.85f, 0.7f, 0.55f, 0.5f};
    static constexpr double kBudget = 1.0 / 60;
    /// Median frame time, as a share of the budget, above which the scale steps down...
    static constexpr double kOver = 1.05;
    /// ...and below which it steps up. Going up a step costs at most (0.7 / 0.55)^2 = 1.62 times the pixels,
    /// so a frame with this much room still fits after it.
    static constexpr double kRoom = 0.6;
    static constexpr std::size_t kWindow = 30;
    static constexpr int kRoomyWindowsToStepUp = 2;

    /// Takes one frame's busy time in seconds; gives the scale to draw the next frame at.
    float frame(double seconds);
    float scale() const { return kSteps[step_]; }

private:
    std::size_t step_ = 0;
    std::array<double, kWindow> times_{};
    std::size_t count_ = 0;
    int roomyWindows_ = 0;
};

}  // namespace tarmac::frontend
