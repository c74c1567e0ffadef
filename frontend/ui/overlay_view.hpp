#pragma once
/// Draws the window's own screens with Dear ImGui: the dimmed game, the card, its title, texts and buttons,
/// the opener buttons over the game, the ad card with its countdown, and the message of the moment.
#include <imgui.h>

#include <span>

#include "frontend/ui/screens.hpp"

namespace tarmac::frontend {

/// Text centred in `r` (or from its left edge), with a soft shadow; `size` in window pixels. Text too long
/// for its rect is drawn smaller rather than past the rect's sides.
void drawText(ImDrawList* list, ImFont* font, const char* text, float size, const ScreenRect& r, ImU32 color,
              bool left = false);

/// A plate whose border an edge is stroked over (as `drawButton`'s is): the stroke already smooths the
/// border, so the plate goes without ImGui's anti-aliased fringe, thin triangles that a software
/// rasteriser would pay for under the stroke. `rounding` in window pixels.
void fillUnderEdge(ImDrawList* list, ImVec2 min, ImVec2 max, ImU32 color, float rounding);

/// How a button is painted: its plate, its edge and its caption.
struct ButtonLook {
    ImU32 fill, edge, ink;
    float edgeWidth = 2;

    /// A usable button (lit while a finger holds it or while it is the one chosen), or a greyed one.
    static ButtonLook of(bool enabled, bool lit);
    /// The button that stands out as the next thing to do.
    static ButtonLook highlighted();
};

/// One of the game's buttons: a rounded plate with its caption, and under it a smaller hint when there is
/// one.
void drawButton(ImDrawList* list, ImFont* font, const ScreenRect& r, const char* caption,
                const ButtonLook& look, float scale, const char* hint = "", ImU32 hintInk = IM_COL32_WHITE);

class OverlayView {
public:
    void setFont(ImFont* font) { font_ = font; }
    /// Everything the screens show this frame, over the scene and its interface.
    void draw(const Engine& engine, const Screens& screens, Vec2 screen, std::span<const Touch> touches);

private:
    void drawAdCard(const Engine& engine, const AdCard& card, Vec2 screen, ImDrawList* list);
    ImFont* font_ = nullptr;
};

}  // namespace tarmac::frontend
