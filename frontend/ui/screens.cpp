/*
 * Connects the pause menu, settings, ad card, messages and unlock watch to the engine, the
 * player's touches and the keys. `frame` brings them up to date, then `touches` and `key` act on
 * whichever screen is on top. `overlay` settles that order, settings before pause menu, and the
 * input paths follow the same order. Setting changes from taps, key bindings and the scene's own
 * switch gather in `settingsChanged_` until the window takes it.
 */
#include "frontend/ui/screens.hpp"

#include "engine/services/local_ad_kit.hpp"
#include "engine/services/settings/setting_list.hpp"

namespace tarmac::frontend {

namespace {
/// The scenes' Medium and Low graphics switch, by the quality setting's choices.
constexpr std::array<std::string_view, 2> kQualityOperations{"ShadowTURNON", "ShadowTURNOFF"};
}  // namespace

void Screens::frame(Engine& engine, std::size_t traceFrom, bool interactive) {
    // Comes first, because the new-drive flag and the `shown` test below depend on the scene the
    // menu now follows.
    pause_.follow(engine);
    // `takeNewDrive` stands before `interactive` so the flag is used up either way; swapped, a
    // scripted drive would leave it set for a later frame. The quality value indexes the
    // operations directly, so 0 calls ShadowTURNON and 1 calls ShadowTURNOFF.
    if (pause_.takeNewDrive() && interactive)
        pause_.call(
            engine,
            kQualityOperations[static_cast<std::size_t>(engine.playerSettings().get(settings::quality))]);
    // The settings opened from the pause menu close with the drive they paused.
    if (settings_.open() && !pause_.shown(engine) && !engine.world().find(kGarageSettingsPanel))
        settings_.close();
    adCard_.frame(engine.localAds(), engine.lastRealDelta());
    // The scene a load of the last frame brought, before this frame's loads are noted.
    if (std::optional<std::string> opened = unlocks_.frame(engine)) toasts_.show(std::move(*opened));
    const auto& entries = engine.trace().entries();
    for (std::size_t i = traceFrom; i < entries.size(); ++i) {
        toasts_.traced(entries[i]);
        if (entries[i].kind == TraceKind::Load) unlocks_.loadAsked();
    }
    for (std::string& line : engine.takeNotices())
        toasts_.show(std::move(line));
    toasts_.frame(engine.lastRealDelta());
}

void Screens::pressed(Engine& engine, const MenuButton& button) {
    toasts_.pressed(button);
    // Messages hear of every press, but only a button with an operation can be the quality switch.
    if (!button.operation) return;
    for (std::size_t i = 0; i < kQualityOperations.size(); ++i)
        if (button.operation->name == kQualityOperations[i]) {
            // The position in the table is the stored choice, the same mapping `frame` uses to
            // call the operation: ShadowTURNOFF stores 1.
            engine.playerSettings().set(settings::quality, static_cast<int>(i));
            settingsChanged_ = true;
        }
}

bool Screens::takesInput(const Engine& engine) const {
    return settings_.open() || pause_.shown(engine);
}

bool Screens::suspends(const Engine& engine, bool interactive) const {
    const bool card = interactive && engine.localAds().interstitialShowing();
    return card || pause_.suspends() || settings_.open();
}

void Screens::choosePause(Engine& engine, PauseChoice choice) {
    // The menu stays open beneath, so closing the settings brings the player back to it.
    if (choice == PauseChoice::Settings) settings_.show();
    pause_.choose(engine, choice);
}

void Screens::touches(Engine& engine, std::span<const Touch> touches, Vec2 screen) {
    // Only one of the two trackers is fed at a time and the other is cleared, so neither keeps
    // touches from before a screen opened or closed.
    if (std::optional<OverlayScreen> shown = overlay(engine, screen)) {
        openerTaps_.clear();
        for (int id : taps_.feed(touches, shown->buttons, screen)) {
            if (settings_.open())
                settingsChanged_ |= settings_.tap(id, engine.playerSettings());
            else
                choosePause(engine, static_cast<PauseChoice>(id));
        }
        return;
    }
    taps_.clear();
    // Opener ids share numbers with `PauseChoice` (2 is the settings button here, Settings there),
    // so they must be handled apart from the overlay's ids.
    for (int id : openerTaps_.feed(touches, openers(engine, screen), screen)) {
        if (id == kPauseButton) pause_.open(engine);
        if (id == kSettingsButton) settings_.show();
    }
}

bool Screens::key(Engine& engine, SDL_Scancode key, std::optional<KeyAction> action) {
    // Must come before the Pause handling: a waiting binding takes whatever key is pressed, and
    // Esc then ends the wait instead of closing the screen.
    if (settings_.waitingForKey()) {
        settingsChanged_ |= settings_.keyPressed(key, engine.playerSettings());
        return true;
    }
    // Other keys do nothing here, but count as used while a screen is up, so they do not reach the
    // game.
    if (action != KeyAction::Pause) return takesInput(engine);
    // Pause goes back one layer at a time: with settings over the pause menu, the first press
    // uncovers the menu and the second resumes the drive.
    if (settings_.open()) {
        settings_.close();
    } else if (pause_.shown(engine)) {
        pause_.choose(engine, PauseChoice::Resume);
    } else if (pause_.available()) {
        pause_.open(engine);
    } else {
        // No screen is up and there is no drive to pause, so the key is left to the caller.
        return false;
    }
    return true;
}

std::optional<OverlayScreen> Screens::overlay(const Engine& engine, Vec2 screen) const {
    if (settings_.open()) return settings_.screen(screen, engine.playerSettings());
    if (pause_.shown(engine)) return pause_.screen(screen);
    return std::nullopt;
}

std::vector<OverlayButton> Screens::openers(const Engine& engine, Vec2 screen) const {
    std::vector<OverlayButton> out;
    if (pause_.ownButton())
        out.push_back({kPauseButton, place(PauseMenu::pauseButtonRect(), screen), "II  Pause"});
    SceneObject* panel = engine.world().find(kGarageSettingsPanel);
    if (panel && panel->live())
        out.push_back(
            {kSettingsButton, place(garageSettingsButtonRect(), screen), "Volume, graphics, controls"});
    return out;
}

}  // namespace tarmac::frontend
