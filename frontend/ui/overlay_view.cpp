/*
 * Paints the window's screens into ImGui's foreground list, where later calls cover earlier ones,
 * so the order of drawing is the order of the layers. `draw` shows either the open overlay or the
 * opener buttons, then the current message, then the ads on top. What to show and where comes from
 * `Screens` and the engine each frame; the view itself keeps only a font. It must run inside an
 * ImGui frame.
 */
#include "frontend/ui/overlay_view.hpp"

#include <algorithm>
#include <string>

#include "engine/services/local_ad_kit.hpp"
#include "frontend/ui/layout.hpp"

namespace tarmac::frontend {

namespace {
ImVec2 topLeft(const ScreenRect& r) {
    return {r.x, r.y};
}
ImVec2 bottomRight(const ScreenRect& r) {
    return {r.x + r.w, r.y + r.h};
}
// Looks at where a finger is now, not where it went down: sliding onto a button lights it,
// although `TapTracker` reports a tap only for the button the finger started on.
bool heldOver(const ScreenRect& r, std::span<const Touch> touches, Vec2 screen) {
    for (const Touch& t : touches)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled &&
            hitTarget(r, screen).contains(flipY(t.position, screen)))
            return true;
    return false;
}
}  // namespace

void drawText(ImDrawList* list, ImFont* font, const char* text, float size, const ScreenRect& r, ImU32 color,
              bool left) {
    font = font ? font : ImGui::GetFont();
    // A wrap width of 0 turns wrapping off, so the measured width is that of the unwrapped text.
    ImVec2 extent = font->CalcTextSizeA(size, 10000, 0, text);
    float room = r.w * 0.94f;
    // Text may fill 94% of the rect: in a rect 200 wide the room is 188, so text measuring 376 at
    // size 40 is drawn at size 20. Only the width is limited, and a rect without width skips the
    // shrinking.
    if (r.w > 0 && extent.x > room) {
        size *= room / extent.x;
        extent = font->CalcTextSizeA(size, 10000, 0, text);
    }
    ImVec2 at{left ? r.x : r.x + (r.w - extent.x) / 2, r.y + (r.h - extent.y) / 2};
    // The shadow's offset follows the final size, 2.5 pixels at size 40, and never drops below one
    // pixel, so small text keeps its shadow.
    float shadow = std::max(1.0f, size / 16);
    list->AddText(font, size, {at.x + shadow, at.y + shadow}, IM_COL32(0, 0, 0, 160), text);
    list->AddText(font, size, at, color, text);
}

ButtonLook ButtonLook::of(bool enabled, bool lit) {
    // Being disabled takes precedence: a greyed button looks the same whether `lit` is set or not.
    if (!enabled)
        return {IM_COL32(70, 70, 78, 150), IM_COL32(110, 110, 110, 120), IM_COL32(150, 150, 150, 200)};
    return {lit ? IM_COL32(70, 130, 210, 240) : IM_COL32(28, 58, 110, 225), IM_COL32(150, 190, 255, 200),
            IM_COL32_WHITE};
}

ButtonLook ButtonLook::highlighted() {
    return {IM_COL32(200, 130, 20, 235), IM_COL32(255, 220, 120, 255), IM_COL32_WHITE, 3};
}

void fillUnderEdge(ImDrawList* list, ImVec2 min, ImVec2 max, ImU32 color, float rounding) {
    // The list is shared with everything else drawn this frame, so its flags are put back
    // afterwards. Only the fill flag is cleared; smoothing of lines, which the edge stroke relies
    // on, is a separate flag.
    const ImDrawListFlags flags = list->Flags;
    list->Flags &= ~ImDrawListFlags_AntiAliasedFill;
    list->AddRectFilled(min, max, color, rounding);
    list->Flags = flags;
}

void drawButton(ImDrawList* list, ImFont* font, const ScreenRect& r, const char* caption,
                const ButtonLook& look, float scale, const char* hint, ImU32 hintInk) {
    // The plate goes first, so that the stroke covers its unsmoothed border; both use the same
    // rounding, or the corners would show.
    fillUnderEdge(list, topLeft(r), bottomRight(r), look.fill, 8 * scale);
    list->AddRect(topLeft(r), bottomRight(r), look.edge, 8 * scale, 0, look.edgeWidth * scale);
    if (!hint || !*hint) {
        // The caption grows with the button within limits: at scale 1 a height of 64 gives size
        // 28.8, while a height of 100 would give 45 and is held at 30.
        drawText(list, font, caption, std::clamp(r.h * 0.45f, 12 * scale, 30 * scale), r, look.ink);
        return;
    }
    // Two lines: the caption over a smaller hint.
    float split = r.h * 0.56f;
    // The two text rects overlap on purpose to pull the lines together: in a button 100 high the
    // caption is centred between 4 and 60 and the hint between 52 and 96. At scale 1 their sizes
    // are then held at 26 and 18.
    drawText(list, font, caption, std::clamp(split * 0.55f, 12 * scale, 26 * scale),
             {r.x, r.y + r.h * 0.04f, r.w, split}, look.ink);
    drawText(list, font, hint, std::clamp((r.h - split) * 0.62f, 11 * scale, 18 * scale),
             {r.x, r.y + split - r.h * 0.04f, r.w, r.h - split}, hintInk);
}

// The banner and the full-screen ad are checked separately, so both can show at once; the banner
// is drawn first and ends up under the dimming.
void OverlayView::drawAdCard(const Engine& engine, const AdCard& card, Vec2 screen, ImDrawList* list) {
    const LocalAdKit& ads = engine.localAds();
    float s = uiScale(screen);
    if (ads.bannerShowing()) {
        // Centred in the strip that no layout uses.
        ScreenRect strip = bannerStrip(screen);
        // At scale 1 the 50 pixel banner leaves 3 pixels free above and below in the 56 pixel
        // strip.
        ScreenRect r{(strip.w - 320 * s) / 2, strip.y + (strip.h - 50 * s) / 2, 320 * s, 50 * s};
        list->AddRectFilled(topLeft(r), bottomRight(r), IM_COL32(250, 200, 40, 235));
        // The joined string is a temporary that lives until the call returns, so its `c_str()`
        // must not be kept for later.
        drawText(list, font_, ("Ad  " + ads.bannerPlacement()).c_str(), 20 * s, r, IM_COL32(40, 30, 0, 255));
    }
    if (!ads.interstitialShowing()) return;
    list->AddRectFilled({0, 0}, {screen.x, screen.y}, IM_COL32(0, 0, 0, 190));
    OverlayScreen shown = AdCard::screen(screen, ads.interstitialPlacement(), card.secondsLeft());
    const ScreenRect& r = shown.panel;
    list->AddRectFilled(topLeft(r), bottomRight(r), IM_COL32(245, 245, 250, 255), 18 * s);
    // The heading dark, what follows it softer.
    for (std::size_t i = 0; i < shown.texts.size(); ++i) {
        const OverlayText& t = shown.texts[i];
        drawText(list, font_, t.text.c_str(), t.size * s, t.rect,
                 i == 0 ? IM_COL32(30, 30, 40, 255) : IM_COL32(75, 75, 95, 255));
    }
    for (const OverlayButton& b : shown.buttons) {
        list->AddRectFilled(topLeft(b.rect), bottomRight(b.rect), IM_COL32(28, 58, 110, 255), 10 * s);
        drawText(list, font_, b.caption.c_str(), 28 * s, b.rect, IM_COL32_WHITE);
    }
}

void OverlayView::draw(const Engine& engine, const Screens& screens, Vec2 screen,
                       std::span<const Touch> touches) {
    float s = uiScale(screen);
    ImDrawList* list = ImGui::GetForegroundDrawList();
    if (std::optional<OverlayScreen> shown = screens.overlay(engine, screen)) {
        list->AddRectFilled({0, 0}, {screen.x, screen.y}, IM_COL32(0, 0, 0, 150));
        const ScreenRect& p = shown->panel;
        fillUnderEdge(list, topLeft(p), bottomRight(p), IM_COL32(18, 26, 44, 255), 16 * s);
        list->AddRect(topLeft(p), bottomRight(p), IM_COL32(150, 190, 255, 160), 16 * s, 0, 2 * s);
        drawText(list, font_, shown->title.c_str(), 40 * s, titleRect(*shown, screen), IM_COL32_WHITE);
        for (const OverlayText& t : shown->texts)
            drawText(list, font_, t.text.c_str(), t.size * s, t.rect, IM_COL32(225, 232, 245, 255), t.left);
        // A button is lit either by its own state or by a finger over it; the two look alike.
        for (const OverlayButton& b : shown->buttons)
            drawButton(list, font_, b.rect, b.caption.c_str(),
                       ButtonLook::of(true, b.lit || heldOver(b.rect, touches, screen)), s);
    } else {
        for (const OverlayButton& b : screens.openers(engine, screen))
            drawButton(list, font_, b.rect, b.caption.c_str(),
                       ButtonLook::of(true, heldOver(b.rect, touches, screen)), s);
    }
    // Outside the branch above, so a message appears over an open screen as well as over the game.
    if (const std::string* message = screens.toasts().current()) {
        ImVec2 extent = (font_ ? font_ : ImGui::GetFont())->CalcTextSizeA(28 * s, 10000, 0, message->c_str());
        // The box is built around the measured text with 28 pixels (at 720p) on either side, and
        // its rounding is half its height, which gives round ends. The same font and size must be
        // used for measuring and drawing, or the text would not fit the box.
        ScreenRect r{(screen.x - extent.x) / 2 - 28 * s, screen.y * 0.62f, extent.x + 56 * s, 64 * s};
        list->AddRectFilled(topLeft(r), bottomRight(r), IM_COL32(20, 20, 24, 225), 32 * s);
        drawText(list, font_, message->c_str(), 28 * s, r, IM_COL32(255, 236, 170, 255));
    }
    // Comes last so that a full-screen ad covers the overlay, the openers and the message.
    drawAdCard(engine, screens.adCard(), screen, list);
}

}  // namespace tarmac::frontend
