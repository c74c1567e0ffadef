/*
 * Finds bindings by using an action's number as its index into the table, and keeps the keys now
 * bound in an array indexed the same way. Until load has run that array holds only unknown keys,
 * so just the extra keys answer.
 */
#include "frontend/input/key_bindings.hpp"

namespace tarmac::frontend {

namespace {
constexpr bool inOrder() {
    for (std::size_t i = 0; i < kKeyBindings.size(); ++i)
        if (static_cast<std::size_t>(kKeyBindings[i].action) != i) return false;
    return true;
}
static_assert(inOrder(), "the table lists the actions in their order");
}  // namespace

const KeyBinding& bindingOf(KeyAction action) {
    return kKeyBindings[static_cast<std::size_t>(action)];
}

bool sameMoment(const KeyBinding& a, const KeyBinding& b) {
    return a.moment == b.moment || a.moment == KeyMoment::Always || b.moment == KeyMoment::Always;
}

void KeyMap::load(const PlayerSettings& settings) {
    for (const KeyBinding& b : kKeyBindings)
        keys_[static_cast<std::size_t>(b.action)] = static_cast<SDL_Scancode>(settings.get(b.setting));
}

std::optional<KeyAction> KeyMap::actionOf(SDL_Scancode key) const {
    // Bindings without an extra key hold this same value, so an unknown key would otherwise match
    // the first of them, the handbrake.
    if (key == SDL_SCANCODE_UNKNOWN) return std::nullopt;
    for (const KeyBinding& b : kKeyBindings)
        if (this->key(b.action) == key || b.extra == key) return b.action;
    return std::nullopt;
}

bool KeyMap::held(const Uint8* keyboard, KeyAction action) const {
    const KeyBinding& b = bindingOf(action);
    return keyboard[key(action)] || (b.extra != SDL_SCANCODE_UNKNOWN && keyboard[b.extra]);
}

}  // namespace tarmac::frontend
