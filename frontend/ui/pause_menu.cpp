/*
 * Works the pause menu through operations that the scene's own rules offer, looked up by name on a
 * live controller object. `find` caches the controller with its operations, `follow` keeps that
 * cache in step with the running scene, and the rest act on what is cached. The menu shows when it
 * was opened here or when the rules themselves stopped time.
 */
#include "frontend/ui/pause_menu.hpp"

namespace tarmac::frontend {

void PauseMenu::find(Engine& engine) {
    const RunningScene& scene = engine.scene();
    bool sameScene =
        scene.set == searched_.set && scene.index == searched_.index && scene.name == searched_.name;
    // A scene without a controller is searched once; a controller gone with its scene (a restart reloads the
    // same index) is searched for again.
    if (controller_.get() || (sameScene && !found_)) return;
    // Recorded before the search, so that a search that finds nothing also counts as done for this
    // scene.
    searched_ = scene;
    found_ = false;
    open_ = false;
    controller_ = {};
    for (const auto& cls : engine.content().registry().classes()) {
        const OperationInfo* restart = cls->operation("RestartScene");
        const OperationInfo* quit = cls->operation("Quit");
        // Restart and quit are both required, so `choose` can use them unchecked whenever there is
        // a controller. The pause and resume operations are optional and may stay null. The first
        // matching class with a live object wins.
        if (!restart || !quit) continue;
        if (Behaviour* b = engine.world().findLive(*cls)) {
            controller_ = b;
            restart_ = restart;
            quit_ = quit;
            rulesPause_ = cls->operation("PauseTime");
            rulesResume_ = cls->operation("UnPauseTime");
            found_ = true;
            newDrive_ = true;
            return;
        }
    }
}

void PauseMenu::follow(Engine& engine) {
    find(engine);
    // Without a controller no choice could be carried out, so an open menu is closed.
    if (!available()) open_ = false;
}

// The result tells only whether the controller has such an operation, not how the call went;
// without a controller it is false.
bool PauseMenu::call(Engine& engine, std::string_view operation) {
    Behaviour* controller = controller_.get();
    const OperationInfo* op = controller ? controller->classInfo().operation(operation) : nullptr;
    if (op) engine.invoke(*controller, *op);
    return op != nullptr;
}

bool PauseMenu::shown(const Engine& engine) const {
    // Stopped time counts only when the rules have a resume operation, since otherwise Resume
    // could not start it again.
    return available() && (open_ || (rulesResume_ && engine.timeScale() == 0));
}

void PauseMenu::open(Engine& engine) {
    follow(engine);
    if (!available() || open_) return;
    open_ = true;
    // Skipped when time already stands still, so the rules are not asked to pause twice.
    if (rulesPause_ && engine.timeScale() != 0) engine.invoke(*controller_.get(), *rulesPause_);
}

void PauseMenu::choose(Engine& engine, PauseChoice choice) {
    Behaviour* controller = controller_.get();
    // Settings returns before `open_` is cleared, so the pause menu remains open behind that
    // choice.
    if (!controller || choice == PauseChoice::Settings) return;
    // Clearing the flag is not enough when the rules stopped time, as `shown` stays true until
    // their resume operation has run.
    open_ = false;
    switch (choice) {
        case PauseChoice::Resume:
            if (rulesResume_ && engine.timeScale() == 0) engine.invoke(*controller, *rulesResume_);
            break;
        case PauseChoice::Restart:
            engine.invoke(*controller, *restart_);
            break;
        case PauseChoice::Quit:
            engine.invoke(*controller, *quit_);
            break;
        case PauseChoice::Settings:
            break;
    }
}

OverlayScreen PauseMenu::screen(Vec2 size) const {
    OverlayScreen out;
    float s = uiScale(size);
    out.panel = centredPanel({460, 440}, size);
    out.title = "Paused";
    // At scale 1 the title ends 72 pixels below the panel's top and the first row starts at 100,
    // with a new row every 78.
    float row = 64 * s, gap = 14 * s, top = out.panel.y + 100 * s;
    for (std::size_t i = 0; i < kChoices.size(); ++i) {
        auto [choice, caption] = kChoices[i];
        ScreenRect r{out.panel.x + 40 * s, top + static_cast<float>(i) * (row + gap), out.panel.w - 80 * s,
                     row};
        // The choice travels as the button's id, so a tapped id can be cast back to a
        // `PauseChoice`.
        out.buttons.push_back({static_cast<int>(choice), r, std::string(caption)});
    }
    return out;
}

}  // namespace tarmac::frontend
