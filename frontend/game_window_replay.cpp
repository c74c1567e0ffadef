// The window's side of watching a drive again: the viewer shown in place of the game, its bar, its keys
// and the cameras' drags. The game waits meanwhile, untouched.
#include <imgui.h>

#include <chrono>
#include <iostream>
#include <thread>

#include "frontend/game_window.hpp"

namespace tarmac::frontend {

// Swaps a recorded drive's engine in for the game's and back again. watch() puts the game's
// looping sounds and sound position aside and connects the viewer's engine; stopWatching()
// restores them and hands the viewer back. Between the two, watchFrame() plays the recorded frames
// that are due, then draws one picture. Bar taps and replay keys meet in replayCommand(), which
// acts at once on the clock or camera but only raises flags for opening and leaving;
// openWatchWanted() and watchFrame() act on those later. A viewer left through Exit waits in
// left_, while closing the window goes through stopWatching() here.
std::unique_ptr<replay::ReplayViewer> GameWindow::runWatching() {
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
    while (!quit_ && viewer_) {
        auto now = Clock::now();
        watchFrame();
        auto waiting = Clock::now();
        // Wakes a millisecond early: a frame begun at 0 ms sleeps until about 15.7 ms, not 16.7. A
        // frame that overran does not sleep at all.
        std::this_thread::sleep_until(now + period - std::chrono::milliseconds(1));
        idle_ = std::chrono::duration<double>(Clock::now() - waiting).count();
    }
    return left_ ? std::move(left_) : stopWatching();
}

// The viewer must not be null, as its engine is used at once.
void GameWindow::watch(std::unique_ptr<replay::ReplayViewer> viewer) {
    viewer_ = std::move(viewer);
    Engine& engine = viewer_->engine();
    // What the frames played unseen logged is not to be heard now.
    engine.trace().clear();
    swapLoops(liveLoops_, {});
    poses_ = PoseHistory();
    drivenCar_ = nullptr;
    barTaps_.clear();
    // Must be saved before connecting; stopWatching() puts it back after reconnecting the game.
    liveSoundCursor_ = soundCursor_;
    connect(engine);
    // With no game behind it (`tarmac replay`), the keys and volumes are those the recording started with.
    if (!live_) applySettings(engine);
}

std::unique_ptr<replay::ReplayViewer> GameWindow::stopWatching() {
    if (!viewer_) return nullptr;
    if (camera_.free()) camera_.toggleFree();
    std::unordered_map<std::uint64_t, Handle<SoundSource>> replayLoops;
    // Silences the replay's loops, which are then dropped, and restarts the game's.
    swapLoops(replayLoops, std::move(liveLoops_));
    poses_ = PoseHistory();
    drivenCar_ = nullptr;
    watchTaps_.clear();
    // The caller may keep the viewer longer than this window, so its engine must stop reporting
    // frames here.
    viewer_->engine().setFrameObserver(nullptr);
    if (live_) {
        // Reconnected by hand: attaching would count this as a new launch and read its settings again.
        std::unordered_map<std::uint64_t, Handle<SoundSource>> resumed = std::move(loops_);
        connect(*live_);
        loops_ = std::move(resumed);
        soundCursor_ = liveSoundCursor_;
    }
    // Leaves viewer_ null, which ends the loop in runWatching() and turns watchFrame() into a
    // no-op.
    return std::move(viewer_);
}

void GameWindow::swapLoops(std::unordered_map<std::uint64_t, Handle<SoundSource>>& kept,
                           std::unordered_map<std::uint64_t, Handle<SoundSource>> resumed) {
    for (const auto& entry : loops_)
        audio_->stop(entry.first);
    kept = std::move(loops_);
    // A moved-from map has no guaranteed contents, so it is emptied before new entries go in.
    loops_.clear();
    for (auto& [key, handle] : resumed) {
        SoundSource* source = handle.get();
        // Sources that vanished, stopped or are no longer live are left out of loops_ as well as
        // kept silent.
        if (!source || !source->playing() || !source->live()) continue;
        audio_->play(key, soundRole(source->clip, source->object().name()), true, source->volume);
        loops_[key] = handle;
    }
}

void GameWindow::watchFrame() {
    if (!viewer_) return;
    const double before = viewer_->secondsShown();
    advancing_ = true;
    viewer_->advance();
    advancing_ = false;
    // Measured in replay time, not real time: going from 2.00 to 2.05 seconds shown gives 0.05,
    // and no progress gives 0.
    replayDelta_ = static_cast<float>(viewer_->secondsShown() - before);
    present(viewer_->engine());
    // Exit, tapped during the picture, leaves once the picture is done.
    if (exitWanted_) {
        exitWanted_ = false;
        left_ = stopWatching();
    }
}

void GameWindow::openWatchWanted() {
    if (!watchWanted_ || !options_.openReplay) return;
    // Cleared before opening, so a failure shows one message instead of trying again every frame.
    watchWanted_ = false;
    std::string error;
    if (auto viewer = options_.openReplay(error)) {
        watch(std::move(viewer));
        return;
    }
    std::cerr << "tarmac: the replay cannot be shown: " << error << "\n";
    screens_.toasts().show("The replay cannot be shown");
}

void GameWindow::replayCommand(int id) {
    if (!viewer_) {
        if (id == kWatchReplay) watchWanted_ = true;
        return;
    }
    replay::ReplayClock& clock = viewer_->clock();
    if (id == kReplayPause) clock.setPaused(!clock.paused());
    if (id == kReplayCamera) camera_.toggleFree();
    if (id == kReplayExit) exitWanted_ = true;
    // Speed ids are consecutive, so kSpeedFirst + 2 selects speed index 2; ids outside the range
    // set no speed.
    if (id >= kSpeedFirst && id < kSpeedFirst + static_cast<int>(replay::ReplayClock::kSpeeds.size()))
        clock.setSpeed(static_cast<std::size_t>(id - kSpeedFirst));
}

void GameWindow::watchKey(SDL_Scancode key) {
    const std::optional<KeyAction> action = keys_.actionOf(key);
    const std::size_t speed = viewer_->clock().speedIndex();
    if (key == SDL_SCANCODE_SPACE) replayCommand(kReplayPause);
    if (key == SDL_SCANCODE_MINUS || key == SDL_SCANCODE_KP_MINUS)
        replayCommand(kSpeedFirst + static_cast<int>(speed > 0 ? speed - 1 : 0));
    // At the fastest speed this id falls just past the range, so replayCommand() sets no speed;
    // the slower key stops at index 0 by itself.
    if (key == SDL_SCANCODE_EQUALS || key == SDL_SCANCODE_KP_PLUS)
        replayCommand(kSpeedFirst + static_cast<int>(speed + 1));
    if (action == KeyAction::Pause || key == SDL_SCANCODE_AC_BACK) replayCommand(kReplayExit);
    if (action == KeyAction::FreeCamera) replayCommand(kReplayCamera);
    if (action == KeyAction::DeveloperView) inspector_.toggle();
    if (action == KeyAction::FullScreen) {
        fullscreen_ = !fullscreen_;
        SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
}

void GameWindow::watchInput(Vec2 screen, std::span<const Touch> touches) {
    ImGuiIO& io = ImGui::GetIO();
    // Only the button rectangles matter here, so a default state is enough. This relies on
    // drawReplayBar() getting the same positions from the real state.
    const ReplayBar bar = replayBar({}, screen);
    const std::span<const Touch> free = io.WantCaptureMouse ? std::span<const Touch>{} : touches;
    for (int id : barTaps_.feed(free, bar.buttons, screen))
        replayCommand(id);
    // A finger that went down off the bar turns the free camera, or swings the orbit.
    auto onBar = [&](Vec2 p) {
        for (const OverlayButton& b : bar.buttons)
            if (hitTarget(b.rect, screen).contains(flipY(p, screen))) return true;
        return false;
    };
    for (const Touch& t : free) {
        // Decided once, when the finger lands: sliding off a button later never starts a drag.
        if (t.phase == TouchPhase::Began) dragging_[t.fingerId] = !onBar(t.position);
        const auto held = dragging_.find(t.fingerId);
        const bool drags = held != dragging_.end() && held->second;
        // A move of 50 pixels to the right turns the camera by 10; the vertical part is negated.
        if (drags && t.phase == TouchPhase::Moved && camera_.free())
            camera_.steer({}, t.deltaPosition.x * 0.2f, -t.deltaPosition.y * 0.2f);
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) dragging_.erase(t.fingerId);
    }
    if (camera_.orbiting())
        orbitDrag_.follow(
            free, [&](int id) { return !dragging_.contains(id) || !dragging_[id]; }, camera_.orbit());
    else
        orbitDrag_.reset();
    flyFreeCamera(io.WantCaptureKeyboard ? nullptr : SDL_GetKeyboardState(nullptr));
}

void GameWindow::drawReplayBar(Vec2 screen) {
    const float s = uiScale(screen);
    // The foreground list draws over all ImGui windows, the inspector's included.
    ImDrawList* list = ImGui::GetForegroundDrawList();
    const replay::ReplayClock& clock = viewer_->clock();
    const ReplayBar bar = replayBar(
        {clock.paused(), clock.speedIndex(), camera_.free(), viewer_->secondsShown(), viewer_->ended()},
        screen);
    const ScreenRect& status = bar.status.rect;
    list->AddRectFilled({status.x, status.y}, {status.x + status.w, status.y + status.h},
                        IM_COL32(10, 14, 24, 170), 10 * s);
    drawText(list, font_, bar.status.text.c_str(), bar.status.size * s, status, IM_COL32_WHITE);
    for (const OverlayButton& b : bar.buttons)
        drawButton(list, font_, b.rect, b.caption.c_str(), ButtonLook::of(true, b.lit), s);
}

}  // namespace tarmac::frontend
