#pragma once
/// Every keyboard action of the game in one table: the key each starts on, and the setting that remaps it.
#include <SDL_scancode.h>

#include <array>
#include <optional>

#include "engine/services/settings/player_settings.hpp"

namespace tarmac::frontend {

enum class KeyAction {
    Throttle,
    Brake,
    SteerLeft,
    SteerRight,
    Handbrake,
    Horn,
    /// Opens the pause menu in a drive and goes back elsewhere, as Esc and the back gesture always do.
    Pause,
    VolumeDown,
    VolumeUp,
    FullScreen,
    DeveloperView,
    FreeCamera,
    FlyForward,
    FlyBack,
    FlyLeft,
    FlyRight,
    FlyDown,
    FlyUp,
    WalkForward,
    WalkBack,
    WalkLeft,
    WalkRight,
    LookLeft,
    LookRight,
};

/// When an action's keys are read. Actions of different moments may share a key (W drives and walks); the
/// settings screen keeps one key to one action within a moment.
enum class KeyMoment { Always, Driving, Flying, Walking };

struct KeyBinding {
    KeyAction action;
    KeyMoment moment;
    /// The remappable key, saved as its scancode.
    SettingDesc setting;
    /// A second key that always works too (the arrows beside W A S D), or none.
    SDL_Scancode extra = SDL_SCANCODE_UNKNOWN;
};

inline constexpr int kLastScancode = SDL_NUM_SCANCODES - 1;

constexpr SettingDesc keySetting(std::string_view name, std::string_view label, SDL_Scancode key) {
    return {name, label, SettingKind::Key, key, 1, kLastScancode};
}

inline constexpr std::array<KeyBinding, 24> kKeyBindings{{
    {KeyAction::Throttle, KeyMoment::Driving, keySetting("keys.throttle", "Throttle", SDL_SCANCODE_W),
     SDL_SCANCODE_UP},
    {KeyAction::Brake, KeyMoment::Driving, keySetting("keys.brake", "Brake", SDL_SCANCODE_S),
     SDL_SCANCODE_DOWN},
    {KeyAction::SteerLeft, KeyMoment::Driving, keySetting("keys.left", "Steer left", SDL_SCANCODE_A),
     SDL_SCANCODE_LEFT},
    {KeyAction::SteerRight, KeyMoment::Driving, keySetting("keys.right", "Steer right", SDL_SCANCODE_D),
     SDL_SCANCODE_RIGHT},
    {KeyAction::Handbrake, KeyMoment::Driving, keySetting("keys.handbrake", "Handbrake", SDL_SCANCODE_SPACE)},
    {KeyAction::Horn, KeyMoment::Driving, keySetting("keys.horn", "Horn", SDL_SCANCODE_H)},
    {KeyAction::Pause, KeyMoment::Always, keySetting("keys.pause", "Pause", SDL_SCANCODE_P),
     SDL_SCANCODE_ESCAPE},
    {KeyAction::VolumeDown, KeyMoment::Always,
     keySetting("keys.volumedown", "Volume down", SDL_SCANCODE_MINUS)},
    {KeyAction::VolumeUp, KeyMoment::Always, keySetting("keys.volumeup", "Volume up", SDL_SCANCODE_EQUALS),
     SDL_SCANCODE_KP_PLUS},
    {KeyAction::FullScreen, KeyMoment::Always,
     keySetting("keys.fullscreen", "Full screen", SDL_SCANCODE_F11)},
    {KeyAction::DeveloperView, KeyMoment::Always,
     keySetting("keys.developer", "Developer view", SDL_SCANCODE_F3)},
    {KeyAction::FreeCamera, KeyMoment::Always, keySetting("keys.freecamera", "Free camera", SDL_SCANCODE_F4)},
    {KeyAction::FlyForward, KeyMoment::Flying, keySetting("keys.flyforward", "Fly forward", SDL_SCANCODE_I)},
    {KeyAction::FlyBack, KeyMoment::Flying, keySetting("keys.flyback", "Fly back", SDL_SCANCODE_K)},
    {KeyAction::FlyLeft, KeyMoment::Flying, keySetting("keys.flyleft", "Fly left", SDL_SCANCODE_J)},
    {KeyAction::FlyRight, KeyMoment::Flying, keySetting("keys.flyright", "Fly right", SDL_SCANCODE_L)},
    {KeyAction::FlyDown, KeyMoment::Flying, keySetting("keys.flydown", "Fly down", SDL_SCANCODE_U)},
    {KeyAction::FlyUp, KeyMoment::Flying, keySetting("keys.flyup", "Fly up", SDL_SCANCODE_O)},
    {KeyAction::WalkForward, KeyMoment::Walking,
     keySetting("keys.walkforward", "Walk forward", SDL_SCANCODE_W), SDL_SCANCODE_UP},
    {KeyAction::WalkBack, KeyMoment::Walking, keySetting("keys.walkback", "Walk back", SDL_SCANCODE_S),
     SDL_SCANCODE_DOWN},
    {KeyAction::WalkLeft, KeyMoment::Walking, keySetting("keys.walkleft", "Walk left", SDL_SCANCODE_A)},
    {KeyAction::WalkRight, KeyMoment::Walking, keySetting("keys.walkright", "Walk right", SDL_SCANCODE_D)},
    {KeyAction::LookLeft, KeyMoment::Walking, keySetting("keys.lookleft", "Look left", SDL_SCANCODE_LEFT)},
    {KeyAction::LookRight, KeyMoment::Walking,
     keySetting("keys.lookright", "Look right", SDL_SCANCODE_RIGHT)},
}};

/// The keys now bound, read from the settings once and looked up every frame.
class KeyMap {
public:
    /// Reads every binding again (after the settings screen changed one).
    void load(const PlayerSettings& settings);
    /// The action a key starts, if any: its bound key or its extra key (the first such in the table; only
    /// the actions of the moment `Always` and the horn start on a press).
    std::optional<KeyAction> actionOf(SDL_Scancode key) const;
    /// Whether the action's keys are held in SDL's keyboard state.
    bool held(const Uint8* keyboard, KeyAction action) const;
    SDL_Scancode key(KeyAction action) const { return keys_[static_cast<std::size_t>(action)]; }

private:
    std::array<SDL_Scancode, kKeyBindings.size()> keys_{};
};

/// The binding of an action.
const KeyBinding& bindingOf(KeyAction action);
/// Whether two bindings' keys are read at the same moment, so they must not share a key.
bool sameMoment(const KeyBinding& a, const KeyBinding& b);

}  // namespace tarmac::frontend
