/*
 * When due, walks every object of the scene and compares each button with a locked hint to its
 * remembered state, naming those that opened.
 */
#include "frontend/ui/unlock_watch.hpp"

#include <functional>
#include <utility>

namespace tarmac::frontend {

std::optional<std::string> UnlockWatch::frame(const Engine& engine) {
    if (!std::exchange(due_, false)) return std::nullopt;
    const std::string& scene = engine.scene().name;

    std::string opened;
    std::function<void(const SceneObject&)> read = [&](const SceneObject& object) {
        if (const auto* button = object.get<MenuButton>(); button && !button->lockedHint.empty()) {
            auto [seen, fresh] = open_.try_emplace(scene + ":" + object.path(), button->interactable());
            // A button met for the first time earns nothing: try_emplace has just stored its
            // present state, so only a stored false now true counts.
            if (!fresh && !seen->second && button->interactable())
                opened += (opened.empty() ? "" : ", ") + button->caption;
            seen->second = button->interactable();
        }
        for (const auto& child : object.children())
            read(*child);
    };
    for (const auto& root : engine.world().roots())
        read(*root);
    if (opened.empty()) return std::nullopt;
    return "Unlocked: " + opened;
}

}  // namespace tarmac::frontend
