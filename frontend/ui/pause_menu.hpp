#pragma once
/// The pause menu of every drive. It stops the scene through the engine (or, on the highway, through the
/// scene's own pause, whose rules stop time and sound), and its Restart and Quit call the scene controller's
/// own operations, so the rules route the player and offer their advertisements as the scene's buttons do.
#include <array>
#include <string_view>

#include "engine/core/engine.hpp"
#include "frontend/ui/overlay.hpp"

namespace tarmac::frontend {

enum class PauseChoice { Resume, Restart, Settings, Quit };

class PauseMenu {
public:
    static constexpr std::array<std::pair<PauseChoice, std::string_view>, 4> kChoices{{
        {PauseChoice::Resume, "Resume"},
        {PauseChoice::Restart, "Restart"},
        {PauseChoice::Settings, "Settings"},
        {PauseChoice::Quit, "Quit to garage"},
    }};

    /// Follows the running scene, once a frame: a new scene closes the menu.
    void follow(Engine& engine);
    /// The scene is a drive: it has a controller that restarts and quits.
    bool available() const { return controller_.get() != nullptr; }
    /// Shown: opened here, or the scene paused by its own rules (the highway's Pause button).
    bool shown(const Engine& engine) const;
    /// The engine must stop the scene: open over a scene whose rules do not pause it themselves.
    bool suspends() const { return open_ && !rulesPause_; }

    /// Esc, the pause button, the window losing focus, the back gesture.
    void open(Engine& engine);
    /// Settings leaves the menu open beneath the settings screen; the others close it.
    void choose(Engine& engine, PauseChoice choice);

    /// The menu's card and buttons (ids are `PauseChoice` values).
    OverlayScreen screen(Vec2 size) const;
    /// The button that opens the menu, top middle of a drive under the banner strip, for scenes without a
    /// pause of their own.
    static UiRect pauseButtonRect() { return {{0.5f, 1}, {170, -90}, {120, 52}}; }
    /// Whether the window draws its own pause button: the scene's rules have none.
    bool ownButton() const { return available() && !rulesPause_; }

    /// True once for each drive whose controller has just been found.
    bool takeNewDrive() { return std::exchange(newDrive_, false); }
    /// Calls one of the drive controller's own operations, as its button would; false when it has none.
    bool call(Engine& engine, std::string_view operation);

private:
    void find(Engine& engine);

    Handle<Behaviour> controller_;
    const OperationInfo* restart_ = nullptr;
    const OperationInfo* quit_ = nullptr;
    /// The highway's PauseTime and UnPauseTime, where the controller has them.
    const OperationInfo* rulesPause_ = nullptr;
    const OperationInfo* rulesResume_ = nullptr;
    /// The scene last looked in, so a scene without a controller is searched once.
    RunningScene searched_;
    bool found_ = false;
    bool open_ = false;
    bool newDrive_ = false;
};

}  // namespace tarmac::frontend
