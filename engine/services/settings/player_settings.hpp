#pragma once
/// The player's own settings (volumes, graphics, controls, key bindings): typed entries with defaults and
/// ranges, kept in the saved store beside the game's progress.
///
/// Every entry is saved under "settings." and its name. The game's own keys are fixed names of letters and
/// digits ("Coins", "car3bought", "City2locked", listed in game/state/saved_keys.hpp), so no key the game
/// writes can hold a dot, and none of these can be one of them.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/services/diagnostics.hpp"
#include "host/services.hpp"

namespace tarmac {

/// How an entry's whole number reads.
enum class SettingKind {
    /// A number from `min` to `max` in steps of `step`, shown with its unit ("80%").
    Number,
    /// An index into `choices`.
    Choice,
    /// 0 is off, 1 is on.
    Toggle,
    /// A keyboard key, as the window's scancode (0 is none).
    Key,
};

struct SettingDesc {
    /// The name after "settings." in the store, such as "volume.master".
    std::string_view name;
    /// What the settings screen calls it.
    std::string_view label;
    SettingKind kind;
    int fallback;
    int min = 0;
    int max = 1;
    int step = 1;
    std::span<const std::string_view> choices = {};
    std::string_view unit = {};
};

/// The words a value shows on the settings screen: "80%", "Medium", "On"; a key's name comes from the window.
std::string settingText(const SettingDesc& desc, int value);

class PlayerSettings {
public:
    /// Both must outlive the settings. `store` should be the store itself, not the rules' traced view of it,
    /// so the rules' record of writes holds only their own.
    PlayerSettings(PrefsStore& store, Diagnostics& diagnostics) : store_(store), diagnostics_(diagnostics) {}

    /// The saved value, or the entry's fallback when none was saved. A saved value the entry cannot hold
    /// (out of range, off its steps, no such choice) reads as the fallback, with one warning per bad value.
    int get(const SettingDesc& desc) const;
    /// Saves a value at once, for this launch and the next; one the entry cannot hold is clamped into range
    /// and onto its steps.
    void set(const SettingDesc& desc, int value);
    /// The next (`+1`) or previous (`-1`) value: a step for numbers, wrapping round for choices and toggles.
    void stepValue(const SettingDesc& desc, int direction);

    bool on(const SettingDesc& desc) const { return get(desc) != 0; }
    /// A number entry as a share of its unit: 80% reads 0.8.
    float fraction(const SettingDesc& desc) const { return static_cast<float>(get(desc)) / 100.0f; }

    /// Where `desc` lives in the store.
    static std::string storeKey(const SettingDesc& desc);

private:
    bool holds(const SettingDesc& desc, int value) const;
    int clampToEntry(const SettingDesc& desc, int value) const;

    PrefsStore& store_;
    Diagnostics& diagnostics_;
    /// The bad saved value last reported for each entry.
    mutable std::unordered_map<std::string, std::int32_t> reported_;
};

}  // namespace tarmac
