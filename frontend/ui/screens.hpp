#pragma once
/// The window's own screens over the game, in one place: the pause menu, the settings screen, the ad card and
/// the messages. They decide when the game is suspended behind them and take the fingers and keys they need;
/// the view draws what they lay out.
#include <SDL_scancode.h>

#include <span>

#include "engine/core/engine.hpp"
#include "frontend/input/key_bindings.hpp"
#include "frontend/ui/ad_card.hpp"
#include "frontend/ui/overlay.hpp"
#include "frontend/ui/pause_menu.hpp"
#include "frontend/ui/settings_screen.hpp"
#include "frontend/ui/toasts.hpp"
#include "frontend/ui/unlock_watch.hpp"

namespace tarmac::frontend {

class Screens {
public:
    /// Where the garage's own settings panel sits, which gains a button to the settings screen.
    static constexpr const char* kGarageSettingsPanel = "GaragePanels/SettingsPanel";
    /// Under the panel's column at the right, clear of its rows at every shape.
    static UiRect garageSettingsButtonRect() { return {{1, 1}, {-212, -490}, {400, 56}}; }

    /// Once a frame, before input: follows the scene, counts the ad card down and reads the frame's trace
    /// from `traceFrom` on. A drive the player starts (`interactive`) takes the player's graphics quality
    /// through its own Medium and Low switch.
    void frame(Engine& engine, std::size_t traceFrom, bool interactive);
    /// The screens take every finger and the driving keys from the game now.
    bool takesInput(const Engine& engine) const;
    /// Whether the scene must stand still behind the screens. An advertisement only stops it where a player
    /// can close it (`interactive`); scripts keep their instant advertisements.
    bool suspends(const Engine& engine, bool interactive) const;

    /// Taps on the screens' buttons, and on the pause and settings buttons over the game.
    void touches(Engine& engine, std::span<const Touch> touches, Vec2 screen);
    /// A key pressed: true when the screens used it. Esc and the back gesture come as `KeyAction::Pause`.
    bool key(Engine& engine, SDL_Scancode key, std::optional<KeyAction> action);
    /// The window lost focus: a drive pauses, as a phone pauses a game sent to the background.
    void focusLost(Engine& engine) { pause_.open(engine); }
    /// A button of the scene pressed by the window: for the messages it may earn, and the scene's own Medium
    /// and Low switch, which the quality setting follows.
    void pressed(Engine& engine, const MenuButton& button);

    /// The screen to draw over the game, if any: the settings over the pause menu over the game.
    std::optional<OverlayScreen> overlay(const Engine& engine, Vec2 screen) const;
    /// The small buttons over the game that open a screen: the pause button of a drive, the garage's way to
    /// the settings screen.
    std::vector<OverlayButton> openers(const Engine& engine, Vec2 screen) const;

    /// Set when a setting changed since the last call, for the window to apply it.
    bool takeSettingsChanged() { return std::exchange(settingsChanged_, false); }

    const AdCard& adCard() const { return adCard_; }
    const Toasts& toasts() const { return toasts_; }
    Toasts& toasts() { return toasts_; }
    const PauseMenu& pauseMenu() const { return pause_; }
    const SettingsScreen& settingsScreen() const { return settings_; }

private:
    enum Opener { kPauseButton = 1, kSettingsButton = 2 };
    void choosePause(Engine& engine, PauseChoice choice);

    PauseMenu pause_;
    SettingsScreen settings_;
    AdCard adCard_;
    Toasts toasts_;
    UnlockWatch unlocks_;
    TapTracker taps_;
    TapTracker openerTaps_;
    bool settingsChanged_ = false;
};

}  // namespace tarmac::frontend
