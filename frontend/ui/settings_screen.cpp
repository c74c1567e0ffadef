/*
 * Lays out the settings pages and carries out taps and key presses on them. `screen` builds each
 * button's id from a base number plus an index into a table, and `tap` reverses that with the same
 * bases and tables, so the two must change together. Rebinding takes two steps: a tap stores the
 * row in `waitingKey_`, and the next key goes to `keyPressed`. Both input methods return true to
 * say that settings were written, which leaves applying them to the caller.
 */
#include "frontend/ui/settings_screen.hpp"

#include <SDL_keyboard.h>

#include "engine/services/settings/setting_list.hpp"
#include "frontend/input/key_bindings.hpp"

namespace tarmac::frontend {

namespace {

// Button ids: a tab, the Back button, a row's step back or on, a key binding.
constexpr int kBack = 1;
// Bases lie 100 apart, so a group may hold at most 100 entries before its ids run into the next.
// Row 2 of a page has 202 for its step back and 302 for its step on.
constexpr int kTab = 100;
constexpr int kStepBack = 200;
constexpr int kStepOn = 300;
constexpr int kKey = 400;

// The Keys page gives an empty span because its rows come from `kKeyBindings`; `tap` then finds no
// step buttons on it.
std::span<const SettingDesc* const> rowsOf(SettingsScreen::Page page) {
    switch (page) {
        case SettingsScreen::Page::Volume:
            return settings::kVolumePage;
        case SettingsScreen::Page::Graphics:
            return settings::kGraphicsPage;
        case SettingsScreen::Page::Controls:
            return settings::kControlsPage;
        case SettingsScreen::Page::Keys:
            break;
    }
    return {};
}

std::string keyName(int scancode) {
    // SDL gives an empty string for a scancode without a name, which would leave the button blank.
    const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
    return name && *name ? name : "None";
}

}  // namespace

OverlayScreen SettingsScreen::screen(Vec2 size, const PlayerSettings& settings) const {
    OverlayScreen out;
    float s = uiScale(size);
    out.panel = centredPanel({1040, 640}, size);
    out.title = "Settings";
    const ScreenRect& p = out.panel;
    // Four tabs share the width left by 40 at each side and three gaps of 12: a panel 1040 wide at
    // scale 1 gives (1040 - 80 - 36) / 4 = 231 each. The 4 and 3 are written out, so a change to
    // `kPages` must change them too.
    float tabW = (p.w - 80 * s - 3 * 12 * s) / 4;
    for (std::size_t i = 0; i < kPages.size(); ++i) {
        auto [page, caption] = kPages[i];
        ScreenRect r{p.x + 40 * s + static_cast<float>(i) * (tabW + 12 * s), p.y + 76 * s, tabW, 56 * s};
        out.buttons.push_back({kTab + static_cast<int>(i), r, std::string(caption), page == page_});
    }
    float top = p.y + 140 * s, row = 52 * s, gap = 8 * s;
    if (page_ == Page::Keys) {
        // Three columns of bindings.
        constexpr std::size_t kColumns = 3;
        // Rounds up so that every binding gets a place, filling each column from the top before
        // the next. With 22 bindings, (22 + 2) / 3 gives 8 rows, and index 9 lands in the second
        // column, second row.
        std::size_t perColumn = (kKeyBindings.size() + kColumns - 1) / kColumns;
        float gapX = 20 * s, columnW = (p.w - 80 * s - gapX * (kColumns - 1)) / kColumns;
        // A finger's height each, so that eight rows fit above Back.
        float h = kFingerSize * s, labelW = columnW * 0.52f;
        for (std::size_t i = 0; i < kKeyBindings.size(); ++i) {
            const SettingDesc& desc = kKeyBindings[i].setting;
            float x = p.x + 40 * s + static_cast<float>(i / perColumn) * (columnW + gapX);
            float y = top + static_cast<float>(i % perColumn) * (h + gap / 2);
            out.texts.push_back({{x, y, labelW, h}, std::string(desc.label), 20, true});
            // An empty optional equals no index, so no row is marked unless one is waiting.
            bool waiting = waitingKey_ == i;
            out.buttons.push_back({kKey + static_cast<int>(i),
                                   {x + labelW, y, columnW - labelW, h},
                                   waiting ? "Press a key" : keyName(settings.get(desc)),
                                   waiting});
        }
    } else {
        std::span<const SettingDesc* const> rows = rowsOf(page_);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const SettingDesc& desc = *rows[i];
            float y = top + static_cast<float>(i) * (row + gap);
            float x = p.x + 60 * s, right = p.x + p.w - 60 * s;
            out.texts.push_back({{x, y, 400 * s, row}, std::string(desc.label), 26, true});
            float arrow = 64 * s, value = 260 * s;
            // Placed from the right edge inwards: step on, value, step back. At scale 1 the "<"
            // starts 2 * 64 + 260 = 388 left of `right`, so the controls line up whatever the
            // label's length.
            out.buttons.push_back(
                {kStepBack + static_cast<int>(i), {right - 2 * arrow - value, y, arrow, row}, "<"});
            out.texts.push_back(
                {{right - arrow - value, y, value, row}, settingText(desc, settings.get(desc)), 26});
            out.buttons.push_back({kStepOn + static_cast<int>(i), {right - arrow, y, arrow, row}, ">"});
        }
        if (page_ == Page::Graphics)
            out.texts.push_back(
                {{p.x + 60 * s, p.y + p.h - 150 * s, p.w - 120 * s, 36 * s},
                 "Quality applies from the next drive. Auto anti-aliasing smooths edges on a graphics card.",
                 20,
                 true});
    }
    out.buttons.push_back({kBack, {p.x + p.w / 2 - 120 * s, p.y + p.h - 76 * s, 240 * s, 60 * s}, "Back"});
    return out;
}

bool SettingsScreen::tap(int id, PlayerSettings& settings) {
    // Steps and bindings are written as they are made, so Back has nothing to store and reports no
    // change.
    if (id == kBack) {
        close();
        return false;
    }
    // Any other tap gives up a waiting binding, so changing tabs cannot leave one listening
    // unseen. Tapping a binding sets the wait again below.
    waitingKey_.reset();
    if (id >= kTab && id < kTab + static_cast<int>(kPages.size())) {
        page_ = kPages[static_cast<std::size_t>(id - kTab)].first;
        return false;
    }
    if (id >= kKey && id < kKey + static_cast<int>(kKeyBindings.size())) {
        waitingKey_ = static_cast<std::size_t>(id - kKey);
        return false;
    }
    // The same row id means a different setting on each page, so it is looked up in the page now
    // shown.
    std::span<const SettingDesc* const> rows = rowsOf(page_);
    for (int direction : {-1, 1}) {
        // Id 302, for example, fails the step-back range on a page of few rows, then matches from
        // 300 as row 2 with direction 1.
        int first = direction < 0 ? kStepBack : kStepOn;
        if (id >= first && id < first + static_cast<int>(rows.size())) {
            settings.stepValue(*rows[static_cast<std::size_t>(id - first)], direction);
            return true;
        }
    }
    return false;
}

bool SettingsScreen::keyPressed(SDL_Scancode key, PlayerSettings& settings) {
    if (!waitingKey_) return false;
    std::size_t index = *waitingKey_;
    // Cleared before the key is examined, so every key ends the wait, including Esc and the back
    // key, which keep the old binding.
    waitingKey_.reset();
    if (key == SDL_SCANCODE_ESCAPE || key == SDL_SCANCODE_AC_BACK) return false;
    const KeyBinding& mine = kKeyBindings[index];
    // Read before anything is written, as the action losing the key receives this one. If mine is
    // W and another action has S, pressing S leaves mine on S and the other on W. Bindings for
    // which `sameMoment` is false may share a key and are left alone.
    int old = settings.get(mine.setting);
    for (const KeyBinding& other : kKeyBindings)
        if (&other != &mine && sameMoment(mine, other) && settings.get(other.setting) == key)
            settings.set(other.setting, old);
    settings.set(mine.setting, key);
    return true;
}

}  // namespace tarmac::frontend
