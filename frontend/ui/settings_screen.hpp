#pragma once
/// The settings screen, from the garage or the pause menu: pages of volume, graphics, controls and keys, each
/// row a value with a step back and a step on, or, for keys, a button that takes the next key pressed. Every
/// change is saved and applied at once.
#include <SDL_scancode.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/settings/player_settings.hpp"
#include "frontend/ui/overlay.hpp"

namespace tarmac::frontend {

class SettingsScreen {
public:
    enum class Page { Volume, Graphics, Controls, Keys };
    static constexpr std::array<std::pair<Page, std::string_view>, 4> kPages{{
        {Page::Volume, "Volume"},
        {Page::Graphics, "Graphics"},
        {Page::Controls, "Controls"},
        {Page::Keys, "Keys"},
    }};

    bool open() const { return open_; }
    void show() {
        open_ = true;
        waitingKey_.reset();
    }
    void close() {
        open_ = false;
        waitingKey_.reset();
    }
    Page page() const { return page_; }
    void showPage(Page page) {
        page_ = page;
        waitingKey_.reset();
    }
    /// The key binding row that waits for a key, if any.
    bool waitingForKey() const { return waitingKey_.has_value(); }

    /// The screen as it stands: tabs, rows of the page and the Back button.
    OverlayScreen screen(Vec2 size, const PlayerSettings& settings) const;
    /// Answers a tap on one of the screen's buttons; true when a setting changed.
    bool tap(int id, PlayerSettings& settings);
    /// The key pressed while a binding waits: bound to it, and the action that had it takes the old key, so
    /// no key does two things. Esc gives up waiting. True when a binding changed.
    bool keyPressed(SDL_Scancode key, PlayerSettings& settings);

private:
    bool open_ = false;
    Page page_ = Page::Volume;
    /// The index in the key table of the binding waiting for a key.
    std::optional<std::size_t> waitingKey_;
};

}  // namespace tarmac::frontend
