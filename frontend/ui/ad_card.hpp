#pragma once
/// The full-screen advertisement as the window shows it: a card with a close button and a countdown, after
/// which it closes by itself. While it shows, the window keeps the game suspended behind it.
#include "engine/services/local_ad_kit.hpp"
#include "frontend/ui/overlay.hpp"

namespace tarmac::frontend {

class AdCard {
public:
    /// Real seconds a card stays up unless closed first.
    static constexpr double kSeconds = 5;

    /// Follows the kit's card over one frame of `realSeconds`: a new card starts its count, and a card whose
    /// count has run out is closed.
    void frame(LocalAdKit& ads, double realSeconds);
    /// The whole seconds still to count, as the card shows them.
    int secondsLeft() const;

    static ScreenRect cardRect(Vec2 screen) { return place({{0.5f, 0.5f}, {0, 0}, {760, 520}}, screen); }
    static ScreenRect closeRect(Vec2 screen) { return place({{0.5f, 0.5f}, {0, -200}, {220, 64}}, screen); }
    /// The card as drawn: its heading, the placement shown, the countdown while one runs (`secondsLeft` above
    /// 0), and the close button (id 1).
    static OverlayScreen screen(Vec2 size, const std::string& placement, int secondsLeft);

private:
    bool showing_ = false;
    double left_ = 0;
};

}  // namespace tarmac::frontend
