/*
 * Keeps typed settings as plain integers in the store and checks them in both directions. get()
 * replaces a saved value the entry cannot hold with the fallback, while set() moves a requested
 * value to one it can hold. stepValue() reads through the first and writes through the second.
 * Values are not cached here, so each read asks the store.
 */
#include "engine/services/settings/player_settings.hpp"

#include <algorithm>

namespace tarmac {

namespace {

/// A value is saved one higher, so that a key never written (which the store reads as 0) is told apart from a
/// saved 0, such as a volume turned all the way down.
constexpr std::int32_t kSavedOffset = 1;

// A toggle lists no choices, so its two values are counted here.
int choiceCount(const SettingDesc& desc) {
    return desc.kind == SettingKind::Toggle ? 2 : static_cast<int>(desc.choices.size());
}

}  // namespace

std::string settingText(const SettingDesc& desc, int value) {
    switch (desc.kind) {
        case SettingKind::Number:
            return std::to_string(value) + std::string(desc.unit);
        case SettingKind::Choice:
            return value >= 0 && value < static_cast<int>(desc.choices.size())
                       ? std::string(desc.choices[static_cast<std::size_t>(value)])
                       : "?";
        case SettingKind::Toggle:
            return value ? "On" : "Off";
        case SettingKind::Key:
            return std::to_string(value);
    }
    return "?";
}

std::string PlayerSettings::storeKey(const SettingDesc& desc) {
    return "settings." + std::string(desc.name);
}

bool PlayerSettings::holds(const SettingDesc& desc, int value) const {
    switch (desc.kind) {
        case SettingKind::Number:
            // Steps count from min, not from zero: with min 75 and step 10, 85 fits and 80 does
            // not. The max() keeps a step of 0 from dividing by zero.
            return value >= desc.min && value <= desc.max && (value - desc.min) % std::max(1, desc.step) == 0;
        case SettingKind::Choice:
        case SettingKind::Toggle:
            return value >= 0 && value < choiceCount(desc);
        case SettingKind::Key:
            return value >= desc.min && value <= desc.max;
    }
    return false;
}

// A choice entry needs at least one choice, or the upper bound would fall below the lower one.
int PlayerSettings::clampToEntry(const SettingDesc& desc, int value) const {
    if (desc.kind == SettingKind::Choice || desc.kind == SettingKind::Toggle)
        return std::clamp(value, 0, choiceCount(desc) - 1);
    value = std::clamp(value, desc.min, desc.max);
    if (desc.kind == SettingKind::Number) {
        int step = std::max(1, desc.step);
        // Rounds to the nearest step, halves upward: with min 70 and step 10, 84 becomes 80 and 85
        // becomes 90.
        value = desc.min + (value - desc.min + step / 2) / step * step;
        // Rounding can pass a max that is off the steps: for 0 to 25 by 10, 25 rounds to 30 and
        // comes back to 20.
        if (value > desc.max) value -= step;
    }
    return value;
}

int PlayerSettings::get(const SettingDesc& desc) const {
    std::string key = storeKey(desc);
    std::int32_t saved = store_.getInt(key);
    if (saved == 0) return desc.fallback;
    // Computed in 64 bits: a foreign file may hold the lowest int32.
    long long value = static_cast<long long>(saved) - kSavedOffset;
    // The lower bound is tested before the cast, since the lowest int32 less one does not fit an
    // int.
    if (value >= INT32_MIN && holds(desc, static_cast<int>(value))) return static_cast<int>(value);
    // Settings may be read often, so a warning is given only when the bad value is new or differs
    // from the last one reported.
    auto [last, fresh] = reported_.try_emplace(key, saved);
    if (fresh || last->second != saved) {
        last->second = saved;
        diagnostics_.warning("saved setting " + key + " is " + std::to_string(value) +
                             ", which it cannot be; using " + settingText(desc, desc.fallback));
    }
    return desc.fallback;
}

void PlayerSettings::set(const SettingDesc& desc, int value) {
    value = clampToEntry(desc, value);
    // Compares the raw saved number, not get(), so choosing the fallback still writes it over a
    // missing or bad value.
    if (store_.getInt(storeKey(desc)) == value + kSavedOffset) return;
    store_.setInt(storeKey(desc), value + kSavedOffset);
}

// Key entries have no next value and stay as they are.
void PlayerSettings::stepValue(const SettingDesc& desc, int direction) {
    int value = get(desc);
    if (desc.kind == SettingKind::Choice || desc.kind == SettingKind::Toggle) {
        // The remainder of a negative number is negative, so n is added before the second one:
        // from 0 back by 1 of 3 gives -1, then 2.
        int n = choiceCount(desc);
        set(desc, ((value + direction) % n + n) % n);
    } else if (desc.kind == SettingKind::Number) {
        set(desc, std::clamp(value + direction * std::max(1, desc.step), desc.min, desc.max));
    }
}

}  // namespace tarmac
