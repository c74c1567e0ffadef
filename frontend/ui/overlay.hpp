#pragma once
/// The window's own screens drawn over the game (the pause menu, the settings, messages): plain rectangles
/// and words that the view draws and fingers tap, laid out in pure code so tests read them headless.
#include <span>
#include <string>
#include <vector>

#include "frontend/ui_layout.hpp"
#include "host/host.hpp"

namespace tarmac::frontend {

struct OverlayButton {
    /// What the screen that laid it out answers to a tap.
    int id;
    ScreenRect rect;
    std::string caption;
    /// Drawn lit: the page shown, the value waiting for a key.
    bool lit = false;
};

struct OverlayText {
    ScreenRect rect;
    std::string text;
    /// Pixels at 720p.
    float size = 26;
    /// Left-aligned, else centred.
    bool left = false;
};

struct OverlayScreen {
    /// The card behind the parts; the whole window is dimmed around it.
    ScreenRect panel;
    std::string title;
    std::vector<OverlayButton> buttons;
    std::vector<OverlayText> texts;
};

/// A panel of `size` (pixels at 720p) in the middle of the safe area, never wider or taller than it: clear
/// of the banner strip, which may show above a paused drive.
ScreenRect centredPanel(Vec2 size, Vec2 screen);
/// Where a screen's title is drawn, across the top of its panel.
ScreenRect titleRect(const OverlayScreen& shown, Vec2 screen);

/// Turns fingers into taps: a tap is a finger lifted over the button it went down on.
class TapTracker {
public:
    /// The ids tapped by the touches of this frame (touches y up, in window pixels).
    std::vector<int> feed(std::span<const Touch> touches, std::span<const OverlayButton> buttons,
                          Vec2 screen);
    /// Forgets fingers down, when the screen they went down on closes.
    void clear() { downs_.clear(); }

private:
    struct Down {
        int finger;
        int id;
    };
    std::vector<Down> downs_;
};

}  // namespace tarmac::frontend
