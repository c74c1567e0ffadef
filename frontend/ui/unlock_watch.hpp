#pragma once
/// Tells the player what has come open since they last saw a menu. The rules unlock a map or a spawn point
/// by making its button interactable when the menu's scene starts (the points past a map's price, a spawn
/// point reached); a button that carries a locked hint, was locked at the last visit and is open now earns a
/// message naming it. Read from the scene, never told by the rules.
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/core/engine.hpp"

namespace tarmac::frontend {

class UnlockWatch {
public:
    /// Once a frame, after the rules ran: the scene, when it is new since the last call, is read and the
    /// message it earns returned ("Unlocked: Beach city, Japan city 1").
    std::optional<std::string> frame(const Engine& engine);
    /// A load was asked for in the frame just read: it is done, and its scene started, by the next frame.
    void loadAsked() { due_ = true; }

private:
    bool due_ = true;
    /// Whether each button with a locked hint was open at the last visit, by scene name and path.
    std::unordered_map<std::string, bool> open_;
};

}  // namespace tarmac::frontend
