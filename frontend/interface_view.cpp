#include "frontend/interface_view.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/services/local_ad_kit.hpp"
#include "frontend/driving_controls.hpp"
#include "frontend/text_occlusion.hpp"
#include "frontend/ui/ad_card.hpp"
#include "frontend/ui/label_text.hpp"
#include "frontend/ui/overlay_view.hpp"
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

/// The bytes the on-screen field holds: the input's length, at most what its buffer takes.
std::size_t fieldBytes(const TextInput& input) {
    return static_cast<std::size_t>(input.maxLength() > 0 ? std::min(input.maxLength(), 255) : 255);
}

/// The part of the game's text that the field shows.
std::string shownText(const TextInput& input) {
    return input.text().substr(0, fieldBytes(input));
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
MenuButton* buttonAt(const FrameScene& scene, const InterfacePlacement& placement, Vec2 p, Vec2 screen,
                     float timeScale) {
    for (auto i = scene.interface.rbegin(); i != scene.interface.rend(); ++i)
        if (auto* b = dynamic_cast<MenuButton*>(*i); b && !InterfaceView::toggledAway(*b, timeScale) &&
                                                     hitTarget(placement.rectOf(*b), screen).contains(p))
            return b;
    return nullptr;
}

}  // namespace

bool InterfaceView::toggledAway(const MenuButton& button, float timeScale) {
    if (!button.operation) return false;
    const std::string& op = button.operation->name;
    return (op == "PauseTime" && timeScale == 0) || (op == "UnPauseTime" && timeScale != 0);
}

MenuButton* InterfaceView::findButton(const FrameScene& scene, std::span<const char* const> names,
                                      float timeScale) {
    for (const char* name : names)
        for (Part* p : scene.interface)
            if (auto* b = dynamic_cast<MenuButton*>(p);
                b && b->interactable() && !toggledAway(*b, timeScale)) {
                bool byOperation = b->operation && containsNoCase(b->operation->name, name);
                if (byOperation || equalsNoCase(b->caption, name)) return b;
            }
    return nullptr;
}

void InterfaceView::handleTouches(Engine& engine, const FrameScene& scene, std::span<const Touch> touches,
                                  Vec2 screen, bool mouseBlocked) {
    LocalAdKit& ads = engine.localAds();
    placement_.update(scene.interface, screen);
    presses_.clear();
    for (const Touch& t : touches) {
        Vec2 p = flipY(t.position, screen);
        if (t.phase == TouchPhase::Began && !mouseBlocked) {
            // While the ad card shows, it takes every finger.
            if (ads.interstitialShowing())
                grabs_.push_back({t.fingerId, {}, AdCard::closeRect(screen).contains(p)});
            else if (MenuButton* b = buttonAt(scene, placement_, p, screen, engine.timeScale()))
                grabs_.push_back({t.fingerId, b, false});
        }
        if (!ended(t)) continue;
        auto g = std::find_if(grabs_.begin(), grabs_.end(),
                              [&](const Grab& x) { return x.fingerId == t.fingerId; });
        if (g == grabs_.end()) continue;
        if (g->adClose && AdCard::closeRect(screen).contains(p) && t.phase == TouchPhase::Ended)
            ads.closeInterstitial();
        MenuButton* b = g->button.get();
        bool inside = b && b->live() && hitTarget(placement_.rectOf(*b), screen).contains(p);
        if (inside && t.phase == TouchPhase::Ended && b->interactable() && !ads.interstitialShowing()) {
            // A button beside a field (its OK) reads the field: what was typed lands first.
            for (auto& [field, typed] : edits_)
                if (shownText(*field) != typed.data()) engine.type(*field, typed.data());
            engine.press(*b);
            presses_.push_back(b);
        }
        grabs_.erase(g);
    }
}

void InterfaceView::drawLabel(ImDrawList* list, const TextLabel& label, const ScreenRect& r, float s) {
    std::string shown = shownText(label);
    // A caption names a value: with no value yet there is nothing to name.
    if (shown.empty()) return;
    if (label.caption.empty()) {
        drawText(list, font_, shown.c_str(), label.fontSize * s, r, IM_COL32_WHITE);
        return;
    }
    // The caption takes the top third in small letters, the value the rest.
    float top = r.h * 0.34f;
    drawText(list, font_, label.caption.c_str(), std::max(12 * s, top * 0.8f), {r.x, r.y, r.w, top},
             IM_COL32(200, 215, 240, 230));
    drawText(list, font_, shown.c_str(), std::min(label.fontSize * s, (r.h - top) * 0.9f),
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
    std::size_t maxLength = fieldBytes(input);
    bool confirmed = ImGui::InputTextWithHint("##text", input.placeholder.c_str(), buffer.data(),
                                              maxLength + 1, ImGuiInputTextFlags_EnterReturnsTrue);
    // Leaving the field keeps what was typed, as a phone's keyboard does; only Enter confirms it.
    bool left = ImGui::IsItemDeactivatedAfterEdit();
    if (left && !confirmed) engine.type(input, buffer.data());
    // While not being edited, the field shows the game's text (which has what was typed from the next frame).
    if (!ImGui::IsItemActive() && !confirmed && !left) {
        std::string t = shownText(input);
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
    Vec3 eye = eyeOf(view.view);

    // Scene texts sit on their objects, scaled by distance.
    for (const TextItem& t : scene.texts) {
        float w = 0;
        Vec3 ndc = viewProjection.project(t.position, &w);
        if (w < 0.1f || std::fabs(ndc.x) > 1.2f || std::fabs(ndc.y) > 1.2f) continue;
        // A text `size` metres tall, `w` metres ahead, covers size * focal / w of the half-height.
        float px = std::min(t.text->size * view.projection.at(1, 1) / w * screen.y / 2, 160.0f);
        if (px < 4) continue;
        // Behind the car's body or a wall, the text is hidden, as the shapes' depth would hide it.
        if (hiddenBehindShapes(scene, eye, t.position)) continue;
        // A text that would be wider than its plate is drawn smaller.
        float wide =
            t.text->maxWidth > 0 ? t.text->maxWidth * view.projection.at(0, 0) / w * screen.x / 2 : 0;
        ScreenRect at{(ndc.x + 1) / 2 * screen.x - wide / 2, (1 - ndc.y) / 2 * screen.y, wide, 0};
        Color c = t.text->color;
        drawText(list, font_, t.text->text().c_str(), px, at,
                 ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, c.a}));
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
            if (toggledAway(*b, engine.timeScale())) continue;
            ButtonLook look = ButtonLook::of(b->interactable(), held(b));
            if (b->highlight && b->interactable() && !held(b)) look = ButtonLook::highlighted();
            if (b->swatch) {
                // A colour button is filled with its colour, its number in black or white, whichever reads.
                Color c = b->swatch->color();
                look.fill = ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, 1});
                bool light = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b > 0.55f;
                look.ink = light ? IM_COL32(20, 20, 24, 255) : IM_COL32_WHITE;
            }
            const std::string& hint = b->interactable() ? b->hint : b->lockedHint;
            drawButton(list, font_, placement_.rectOf(*b), b->caption.c_str(), look, s, hint.c_str(),
                       b->interactable() ? IM_COL32(200, 220, 255, 230) : IM_COL32(255, 210, 120, 235));
        } else if (auto* input = dynamic_cast<TextInput*>(p)) {
            drawInput(engine, *input, screen);
        }
    }

    // The driving buttons, while the driven car takes the player's input.
    if (driveButtons_ && scene.car && scene.car->canBeControlled) {
        std::array<bool, 4> down = heldDriveButtons(touches, screen, driveLayout_);
        if (sliderSteer(touches, screen, driveLayout_) != 0) down[static_cast<int>(DriveButton::Left)] = true;
        for (DriveButton b : kDriveButtons) {
            ScreenRect r = place(driveButtonRect(b, driveLayout_), screen);
            if (r.w <= 0) continue;
            // A dark backing and a light outline keep the see-through buttons readable over a bright day
            // road and a night one alike.
            ImU32 fill = down[static_cast<int>(b)] ? IM_COL32(255, 255, 255, 140) : IM_COL32(20, 24, 32, 110);
            fillUnderEdge(list, min(r), max(r), fill, 16 * s);
            list->AddRect(min(r), max(r), IM_COL32(255, 255, 255, 170), 16 * s, 0, 2.5f * s);
            drawText(list, font_, driveButtonCaption(b, driveLayout_), 30 * s, r, IM_COL32_WHITE);
        }
    }
}

}  // namespace tarmac::frontend
