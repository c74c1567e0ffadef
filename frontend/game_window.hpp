#pragma once
/// The game in a window: an SDL2 window with an OpenGL 3.3 core context, drawing each engine frame, turning
/// fingers, the mouse, keys and pads into the game's input, playing its sounds and saving screenshots.
#include <SDL.h>
#include <imgui.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/replay/replay_viewer.hpp"
#include "frontend/audio_output.hpp"
#include "frontend/camera_rig.hpp"
#include "frontend/effects/slide_effects.hpp"
#include "frontend/ghost_car.hpp"
#include "frontend/input/key_bindings.hpp"
#include "frontend/input/orbit_drag.hpp"
#include "frontend/input/walking_thumbs.hpp"
#include "frontend/inspector.hpp"
#include "frontend/interface_view.hpp"
#include "frontend/render_scale.hpp"
#include "frontend/scene_renderer.hpp"
#include "frontend/screenshots.hpp"
#include "frontend/touch_tracker.hpp"
#include "frontend/ui/overlay_view.hpp"
#include "frontend/ui/replay_bar.hpp"
#include "frontend/ui/screens.hpp"
#include "frontend/ui/showroom_frame.hpp"
#include "frontend/ui/walk_stick.hpp"

namespace tarmac::frontend {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    /// Waits for the display's refresh (60 frames a second on most screens).
    bool vsync = true;
    /// Fingers, the mouse, keys and pads drive the game; a scripted run keeps them out of its way. A window
    /// opened without them is scripted for good: an "auto" render scale stays at 1 there, for steady
    /// pictures.
    bool interactive = true;
    std::vector<ScreenshotRequest> screenshots;
    /// Where the best attempts' ghosts are kept; empty (a script, a replay) keeps and shows none.
    std::filesystem::path ghostFolder;
    /// Opens a viewer of the drive on show, from the launch's recording so far; null with one line in
    /// `error` when it cannot. Without it no *Watch replay* is offered.
    std::function<std::unique_ptr<replay::ReplayViewer>(std::string& error)> openReplay;
};

class GameWindow final : public FrameObserver {
public:
    /// Opens the window; null with a message when there is no display or no OpenGL 3.3.
    static std::unique_ptr<GameWindow> open(WindowOptions options, std::string& error);
    ~GameWindow() override;
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    /// Draws the frames of this engine from now on.
    void attach(Engine& engine);
    void frameDone(Engine& engine) override;
    void fixedStepDone(Engine& engine) override;

    /// Decides each frame's delta from the real clock's: a recorder rounds it, a playback replaces it with
    /// the recorded one, and nullopt ends the run.
    using FramePacer = std::function<std::optional<double>(double)>;
    /// Plays until the window is closed, each frame as long as the real clock says (capped for stalls).
    /// While a replay is watched the game waits: none of its frames run.
    void run(Engine& engine, const FramePacer& pace = {});

    /// Shows the viewer's replay in place of the attached game, which waits untouched until the replay is
    /// left: the window feeds it no frame and no input meanwhile.
    void watch(std::unique_ptr<replay::ReplayViewer> viewer);
    /// Plays the watched replay until it is left (Exit) or the window is closed, and hands the viewer back:
    /// `tarmac replay`.
    std::unique_ptr<replay::ReplayViewer> runWatching();
    /// One real frame of the watched replay: the recorded frames its clock owes, then one picture.
    void watchFrame();
    /// Back to the game the replay interrupted, as it was; the viewer is handed back.
    std::unique_ptr<replay::ReplayViewer> stopWatching();
    /// Sets `WindowOptions::openReplay`, for a launch made after the window opened.
    void setReplayOpener(decltype(WindowOptions::openReplay) open) { options_.openReplay = std::move(open); }
    replay::ReplayViewer* viewer() { return viewer_.get(); }
    /// Acts on a part of the replay bar (a `ReplayBarId`) as a tap on it would.
    void replayCommand(int id);
    /// The free camera is on.
    bool freeCamera() const { return camera_.free(); }
    /// *Watch replay* showed over the last frame drawn.
    bool watchOffered() const { return watchOffered_; }
    bool quitRequested() const { return quit_; }
    std::uint64_t framesDrawn() const { return framesDrawn_; }
    /// The share of the window's pixels the scene is drawn at now, from the attached engine's `render.scale`.
    float renderScale() const { return scale_; }
    /// Samples a pixel the scene's edges were drawn with in the last frame (0 for one).
    int edgeSamples() const { return renderer_->drawnSamples(); }

    /// The master volume (0..1) the player hears, and whether sound is held now.
    float masterVolume() const { return audio_->masterVolume(); }
    bool soundPaused() const { return audio_->paused(); }
    /// The window's own screens: pause menu, settings, ad card, messages.
    const Screens& screens() const { return screens_; }
    /// The scene's interface as drawn.
    const InterfaceView& interfaceView() const { return interface_; }
    /// Resizes the window, in pixels.
    void resize(int width, int height) { SDL_SetWindowSize(window_, width, height); }

    /// Lets the player's fingers, keys and pads drive the game, or keeps them out of a scripted run.
    void setInteractive(bool on) { options_.interactive = on; }
    /// Saves one more screenshot, at a frame still to come or at the end.
    void requestScreenshot(ScreenshotRequest request) { options_.screenshots.push_back(std::move(request)); }
    /// Saves the screenshots that wait for the last frame; false (with messages) when one could not be saved.
    bool finish(std::ostream& errors);

private:
    GameWindow() = default;
    void pollEvents(Engine& engine);
    void keyDown(Engine& engine, SDL_Scancode key);
    /// Keys while a replay is watched: its bar's, the cameras' and the window's own.
    void watchKey(SDL_Scancode key);
    /// The frame's picture and input: a frame the engine ran, or a watched replay's.
    void present(Engine& engine);
    /// Draws to `engine` from now on, with the window's own settings as they are.
    void connect(Engine& engine);
    /// Fingers and keys while a replay is watched: taps on its bar, drags and keys that move the cameras.
    void watchInput(Vec2 screen, std::span<const Touch> touches);
    /// Fly keys move the free camera.
    void flyFreeCamera(const Uint8* keys);
    void drawReplayBar(Vec2 screen);
    /// Opens the replay of the drive on show, when the player asked for it this frame.
    void openWatchWanted();
    /// Stops the looping sounds of the engine drawn now (kept in `loops`), and plays those of `resumed`
    /// again.
    void swapLoops(std::unordered_map<std::uint64_t, Handle<SoundSource>>& kept,
                   std::unordered_map<std::uint64_t, Handle<SoundSource>> resumed);
    /// Puts the player's settings to work: volumes, render scale, anti-aliasing, keys.
    void applySettings(Engine& engine);
    void feedInput(Engine& engine, Vec2 screen);
    /// On foot, keys, the mouse and a pad walk as two more thumbs.
    void walk(const Uint8* keys, Vec2 screen);
    void playSounds(Engine& engine);
    void takeScreenshots(int width, int height);
    /// Feeds the frame's busy time to the automatic render scale, when it is on.
    void adaptScale();

    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    SDL_GameController* pad_ = nullptr;
    bool imgui_ = false;
    ImFont* font_ = nullptr;
    std::unique_ptr<SceneRenderer> renderer_;
    std::unique_ptr<AudioOutput> audio_;
    FrameScene scene_;
    PoseHistory poses_;
    std::unique_ptr<GhostCar> ghost_;
    Handle<const SceneObject> drivenCar_;
    SlideEffects slides_;
    CameraRig camera_;
    InterfaceView interface_;
    Screens screens_;
    OverlayView overlay_;
    KeyMap keys_;
    DriveLayout driveLayout_;
    bool shadows_ = true, gamePad_ = true, autoAccelerate_ = false;
    Inspector inspector_;
    TouchTracker touches_;
    /// This frame's touches for the rules: the fingers' and the mouse's, then those keys and pads walk with.
    std::vector<Touch> ruleTouches_;
    WalkingThumbs thumbs_;
    WalkStick walkStick_;
    OrbitDrag orbitDrag_;
    /// Pixels the mouse moved this frame with its right button held (y up): looking round on foot.
    Vec2 mouseLook_;
    bool quit_ = false;
    bool fullscreen_ = false;
    std::uint64_t framesDrawn_ = 0;
    std::chrono::steady_clock::time_point lastFrame_ = std::chrono::steady_clock::now();
    double lastDelta_ = 0;
    bool scripted_ = false;
    RenderScaleChoice scaleChoice_;
    AutoRenderScale autoScale_;
    float scale_ = 1;
    /// When the last frame was shown, and how long the loop has waited since for the next one: the rest of
    /// the time till this frame is shown is its busy time.
    std::chrono::steady_clock::time_point lastShown_ = std::chrono::steady_clock::now();
    double idle_ = 0;
    /// The trace read so far, for the sounds it records.
    std::size_t soundCursor_ = 0;
    std::unordered_map<std::uint64_t, Handle<SoundSource>> loops_;
    /// The game drawn when no replay is watched, and the replay being watched.
    Engine* live_ = nullptr;
    std::unique_ptr<replay::ReplayViewer> viewer_;
    /// The viewer left during the last picture, until the loop that runs it takes it.
    std::unique_ptr<replay::ReplayViewer> left_;
    /// Set while the viewer plays frames: the picture is drawn once they are all played.
    bool advancing_ = false;
    /// Seconds of the replay played since the last picture, for the chase camera's springs.
    float replayDelta_ = 0;
    bool watchWanted_ = false, exitWanted_ = false;
    /// Fingers down on a watched replay, and whether each went down off its bar (a drag of the camera).
    std::unordered_map<int, bool> dragging_;
    /// Whether *Watch replay* shows this frame.
    bool watchOffered_ = false;
    TapTracker watchTaps_, barTaps_;
    /// The game's looping sounds, held while a replay plays its own.
    std::unordered_map<std::uint64_t, Handle<SoundSource>> liveLoops_;
    std::size_t liveSoundCursor_ = 0;
    /// Where the interface's parts were last drawn, for the showroom to frame the car beside them.
    std::vector<ScreenRect> shownParts_;
    ShowroomFraming framing_;
    /// The last frame's pixels, kept only while a screenshot waits for the end.
    std::vector<unsigned char> lastPixels_;
    int lastWidth_ = 0, lastHeight_ = 0;
};

}  // namespace tarmac::frontend
