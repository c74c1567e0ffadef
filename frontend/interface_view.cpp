#include "frontend/interface_view.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/services/local_ad_kit.hpp"
#include "frontend/driving_controls.hpp"
#include "frontend/ui/label_text.hpp"
#include "host/reflect.hpp"
#include "host/render.hpp"

namespace tarmac::frontend {

namespace {

ImVec2 min(const ScreenRect& r) {
    return {r.x, r.y};
}
ImVec2 max(const ScreenRect& r) {
    return {r.x + r.w, r.y + r.h};
}

bool ended(const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool containsNoCase(std::string_view text, std::string_view word) {
    for (std::size_t i = 0; i + word.size() <= text.size(); ++i)
        if (equalsNoCase(text.substr(i, word.size()), word)) return true;
    return false;
}

/// The topmost live button under a point (later in the tree draws on top).
MenuButton* buttonAt(const FrameScene& scene, const InterfacePlacement& placement, Vec2 p, Vec2 screen) {
    for (auto i = scene.interface.rbegin(); i != scene.interface.rend(); ++i)
        if (auto* b = dynamic_cast<MenuButton*>(*i); b && hitTarget(placement.rectOf(*b), screen).contains(p))
            return b;
    return nullptr;
}

/// The banner, centred in the strip kept for it.
ScreenRect bannerRect(Vec2 screen) {
    float s = uiScale(screen);
    ScreenRect strip = bannerStrip(screen);
    return {(strip.w - 320 * s) / 2, strip.y + (strip.h - 50 * s) / 2, 320 * s, 50 * s};
}

}  // namespace

ScreenRect InterfaceView::adCloseRect(Vec2 screen) {
    return place({{0.5f, 0.5f}, {0, -200}, {220, 64}}, screen);
}

MenuButton* InterfaceView::findButton(const FrameScene& scene, std::span<const char* const> names) {
    for (const char* name : names)
        for (Part* p : scene.interface)
            if (auto* b = dynamic_cast<MenuButton*>(p); b && b->interactable()) {
                bool byOperation = b->operation && containsNoCase(b->operation->name, name);
                if (byOperation || equalsNoCase(b->caption, name)) return b;
            }
    return nullptr;
}

void InterfaceView::handleTouches(Engine& engine, const FrameScene& scene, std::span<const Touch> touches,
                                  Vec2 screen, bool mouseBlocked) {
    LocalAdKit& ads = engine.localAds();
    placement_.update(scene.interface, screen);
    for (const Touch& t : touches) {
        Vec2 p = flipY(t.position, screen);
        if (t.phase == TouchPhase::Began && !mouseBlocked) {
            // While the ad card shows, it takes every finger.
            if (ads.interstitialShowing())
                grabs_.push_back({t.fingerId, {}, adCloseRect(screen).contains(p)});
            else if (MenuButton* b = buttonAt(scene, placement_, p, screen))
                grabs_.push_back({t.fingerId, b, false});
        }
        if (!ended(t)) continue;
        auto g = std::find_if(grabs_.begin(), grabs_.end(),
                              [&](const Grab& x) { return x.fingerId == t.fingerId; });
        if (g == grabs_.end()) continue;
        if (g->adClose && adCloseRect(screen).contains(p) && t.phase == TouchPhase::Ended)
            ads.closeInterstitial();
        MenuButton* b = g->button.get();
        bool inside = b && b->live() && hitTarget(placement_.rectOf(*b), screen).contains(p);
        if (inside && t.phase == TouchPhase::Ended && b->interactable() && !ads.interstitialShowing())
            engine.press(*b);
        grabs_.erase(g);
    }
}

void InterfaceView::text(ImDrawList* list, const char* s, float size, const ScreenRect& r, ImU32 color) {
    ImFont* font = font_ ? font_ : ImGui::GetFont();
    ImVec2 extent = font->CalcTextSizeA(size, 10000, 0, s);
    // Text too long for its rect is drawn smaller rather than past the rect's sides.
    float room = r.w * 0.94f;
    if (r.w > 0 && extent.x > room) {
        size *= room / extent.x;
        extent = font->CalcTextSizeA(size, 10000, 0, s);
    }
    ImVec2 at{r.x + (r.w - extent.x) / 2, r.y + (r.h - extent.y) / 2};
    float shadow = std::max(1.0f, size / 16);
    list->AddText(font, size, {at.x + shadow, at.y + shadow}, IM_COL32(0, 0, 0, 160), s);
    list->AddText(font, size, at, color, s);
}

void InterfaceView::drawLabel(ImDrawList* list, const TextLabel& label, const ScreenRect& r, float s) {
    std::string shown = shownText(label);
    // A caption names a value: with no value yet there is nothing to name.
    if (shown.empty()) return;
    if (label.caption.empty()) {
        text(list, shown.c_str(), label.fontSize * s, r, IM_COL32_WHITE);
        return;
    }
    // The caption takes the top third in small letters, the value the rest.
    float top = r.h * 0.34f;
    text(list, label.caption.c_str(), std::max(12 * s, top * 0.8f), {r.x, r.y, r.w, top},
         IM_COL32(200, 215, 240, 230));
    text(list, shown.c_str(), std::min(label.fontSize * s, (r.h - top) * 0.9f),
         {r.x, r.y + top, r.w, r.h - top}, IM_COL32_WHITE);
}

void InterfaceView::drawInput(Engine& engine, TextInput& input, Vec2 screen) {
    ScreenRect r = hitTarget(placement_.rectOf(input), screen);
    auto& buffer = edits_[&input];
    ImGui::SetNextWindowPos(min(r));
    ImGui::SetNextWindowSize({r.w, r.h});
    std::string id = "##input" + std::to_string(reinterpret_cast<std::uintptr_t>(&input));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
    ImGui::Begin(id.c_str(), nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing);
    float size = std::clamp(r.h * 0.5f, 14.0f, 40.0f);
    ImGui::PushFont(font_);
    ImGui::SetWindowFontScale(font_ ? size / font_->FontSize : 1.0f);
    ImGui::SetNextItemWidth(r.w);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, {8, std::max(0.0f, (r.h - size) / 2)});
    auto maxLength = static_cast<std::size_t>(input.maxLength() > 0 ? std::min(input.maxLength(), 255) : 255);
    bool confirmed = ImGui::InputTextWithHint("##text", input.placeholder.c_str(), buffer.data(),
                                              maxLength + 1, ImGuiInputTextFlags_EnterReturnsTrue);
    // While not being edited, the field shows the game's text.
    if (!ImGui::IsItemActive() && !confirmed) {
        std::string t = input.text().substr(0, maxLength);
        std::memcpy(buffer.data(), t.c_str(), t.size() + 1);
    }
    if (confirmed) engine.submit(input, buffer.data());
    ImGui::PopStyleVar();
    ImGui::PopFont();
    ImGui::End();
    ImGui::PopStyleVar();
}

void InterfaceView::draw(Engine& engine, const FrameScene& scene, const ViewSetup& view, Vec2 screen,
                         std::span<const Touch> touches) {
    float s = uiScale(screen);
    placement_.update(scene.interface, screen);
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    Mat4 viewProjection = view.projection * view.view;

    // Scene texts sit on their objects, scaled by distance.
    for (const TextItem& t : scene.texts) {
        float w = 0;
        Vec3 ndc = viewProjection.project(t.position, &w);
        if (w < 0.1f || std::fabs(ndc.x) > 1.2f || std::fabs(ndc.y) > 1.2f) continue;
        // A text `size` metres tall, `w` metres ahead, covers size * focal / w of the half-height.
        float px = std::min(t.text->size * view.projection.at(1, 1) / w * screen.y / 2, 160.0f);
        if (px < 4) continue;
        ScreenRect at{(ndc.x + 1) / 2 * screen.x, (1 - ndc.y) / 2 * screen.y, 0, 0};
        Color c = t.text->color;
        text(list, t.text->text().c_str(), px, at, ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, c.a}));
    }

    // Which button a finger is on now, to draw it pressed.
    auto held = [&](const MenuButton* b) {
        for (const Grab& g : grabs_)
            if (g.button.get() == b)
                for (const Touch& t : touches)
                    if (t.fingerId == g.fingerId && !ended(t) &&
                        hitTarget(placement_.rectOf(*b), screen).contains(flipY(t.position, screen)))
                        return true;
        return false;
    };

    std::erase_if(edits_, [&](const auto& e) {
        return std::find(scene.interface.begin(), scene.interface.end(), e.first) == scene.interface.end();
    });
    for (Part* p : scene.interface) {
        if (auto* label = dynamic_cast<TextLabel*>(p)) {
            drawLabel(list, *label, placement_.rectOf(*label), s);
        } else if (auto* b = dynamic_cast<MenuButton*>(p)) {
            ScreenRect r = placement_.rectOf(*b);
            ImU32 fill = !b->interactable() ? IM_COL32(70, 70, 78, 150)
                         : held(b)          ? IM_COL32(70, 130, 210, 240)
                         : b->highlight     ? IM_COL32(200, 130, 20, 235)
                                            : IM_COL32(28, 58, 110, 225);
            ImU32 ink = b->interactable() ? IM_COL32_WHITE : IM_COL32(150, 150, 150, 200);
            if (b->swatch) {
                // A colour button is filled with its colour, its number in black or white, whichever reads.
                Color c = b->swatch->color();
                fill = ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, 1});
                bool light = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b > 0.55f;
                ink = light ? IM_COL32(20, 20, 24, 255) : IM_COL32_WHITE;
            }
            list->AddRectFilled(min(r), max(r), fill, 8 * s);
            ImU32 edge = b->highlight        ? IM_COL32(255, 220, 120, 255)
                         : b->interactable() ? IM_COL32(150, 190, 255, 200)
                                             : IM_COL32(110, 110, 110, 120);
            list->AddRect(min(r), max(r), edge, 8 * s, 0, (b->highlight ? 3 : 2) * s);
            const std::string& hint = b->interactable() ? b->hint : b->lockedHint;
            if (hint.empty()) {
                text(list, b->caption.c_str(), std::clamp(r.h * 0.45f, 12 * s, 30 * s), r, ink);
            } else {
                // Two lines: the caption over a smaller hint.
                float split = r.h * 0.56f;
                text(list, b->caption.c_str(), std::clamp(split * 0.55f, 12 * s, 26 * s),
                     {r.x, r.y + r.h * 0.04f, r.w, split}, ink);
                text(list, hint.c_str(), std::clamp((r.h - split) * 0.62f, 11 * s, 18 * s),
                     {r.x, r.y + split - r.h * 0.04f, r.w, r.h - split},
                     b->interactable() ? IM_COL32(200, 220, 255, 230) : IM_COL32(255, 210, 120, 235));
            }
        } else if (auto* input = dynamic_cast<TextInput*>(p)) {
            drawInput(engine, *input, screen);
        }
    }

    // The driving buttons, while the driven car takes the player's input.
    if (scene.car && scene.car->canBeControlled) {
        std::array<bool, 4> down = heldDriveButtons(touches, screen);
        for (DriveButton b : kDriveButtons) {
            ScreenRect r = place(driveButtonRect(b), screen);
            // A dark backing and a light outline keep the see-through buttons readable over a bright day
            // road and a night one alike.
            ImU32 fill = down[static_cast<int>(b)] ? IM_COL32(255, 255, 255, 140) : IM_COL32(20, 24, 32, 110);
            list->AddRectFilled(min(r), max(r), fill, 16 * s);
            list->AddRect(min(r), max(r), IM_COL32(255, 255, 255, 170), 16 * s, 0, 2.5f * s);
            text(list, driveButtonCaption(b), 30 * s, r, IM_COL32_WHITE);
        }
    }

    LocalAdKit& ads = engine.localAds();
    ImDrawList* top = ImGui::GetForegroundDrawList();
    if (ads.bannerShowing()) {
        ScreenRect r = bannerRect(screen);
        top->AddRectFilled(min(r), max(r), IM_COL32(250, 200, 40, 235));
        text(top, ("Ad  " + ads.bannerPlacement()).c_str(), 20 * s, r, IM_COL32(40, 30, 0, 255));
    }
    if (ads.interstitialShowing()) {
        top->AddRectFilled({0, 0}, {screen.x, screen.y}, IM_COL32(0, 0, 0, 190));
        ScreenRect card = place({{0.5f, 0.5f}, {0, 0}, {760, 520}}, screen);
        top->AddRectFilled(min(card), max(card), IM_COL32(245, 245, 250, 255), 18 * s);
        text(top, "Advertisement", 44 * s, {card.x, card.y + 40 * s, card.w, 60 * s},
             IM_COL32(30, 30, 40, 255));
        text(top, ads.interstitialPlacement().c_str(), 26 * s, {card.x, card.y + 120 * s, card.w, 40 * s},
             IM_COL32(90, 90, 110, 255));
        ScreenRect close = adCloseRect(screen);
        top->AddRectFilled(min(close), max(close), IM_COL32(28, 58, 110, 255), 10 * s);
        text(top, "Close", 28 * s, close, IM_COL32_WHITE);
    }
}

}  // namespace tarmac::frontend
