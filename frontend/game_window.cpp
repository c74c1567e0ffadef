#include "frontend/game_window.hpp"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <thread>
#include <type_traits>

#include "engine/services/local_ad_kit.hpp"
#include "engine/services/settings/setting_list.hpp"
#include "frontend/driving_controls.hpp"
#include "frontend/gl.hpp"
#include "frontend/render/multisample.hpp"
#include "frontend/ui/glyph_ranges.hpp"
#include "frontend/ui/speedometer.hpp"
#include "host/float_chars.hpp"
#include "host/scene_parts.hpp"

namespace tarmac::frontend {

namespace {

/// The mouse counts as one more finger.
constexpr std::int64_t kMouseSource = -1;
/// The depth range of the view in metres: the near plane as far out as a close camera allows, for depth
/// precision on flat shapes laid a few centimetres over each other (roads on the ground).
constexpr float kNear = 0.3f, kFar = 1000.0f;
/// Newton-seconds: a hard hit on the driven car that sounds a crash and shakes the view at full strength.
constexpr float kFullHit = 15000;
/// The audio voice of the crash, apart from every sound source's.
constexpr std::uint64_t kCrashVoice = 0x637261736821ull;
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Keys that press a scene button, by the words its operation or caption holds, best first.
constexpr const char* kBackButtons[] = {"Pause", "Back", "Close", "Quit"};
constexpr const char* kHornButtons[] = {"Horn"};

std::uint64_t soundKey(std::string_view path) {
    return std::hash<std::string_view>{}(path);
}

/// A number setting; unset gives the fallback, and so does a value that is not a number, with a warning.
float settingNumber(const Engine& engine, std::string_view key, float fallback) {
    std::string_view text = engine.setting(key);
    if (text.empty()) return fallback;
    float v = fallback;
    auto [end, ec] = floatFromChars(text.data(), text.data() + text.size(), v);
    if (ec == std::errc{} && end == text.data() + text.size()) return v;
    SDL_Log("tarmac: the setting %.*s is '%.*s', not a number; using %g", static_cast<int>(key.size()),
            key.data(), static_cast<int>(text.size()), text.data(), static_cast<double>(fallback));
    return fallback;
}

/// The interface is laid out in the window's drawable pixels. A high-DPI screen (a phone's browser, three
/// pixels a point) has more of them than the window has points, so the interface library is told to count in
/// pixels too, the mouse included, instead of scaling everything up once more.
void countInDrawablePixels(ImGuiIO& io) {
    ImVec2 scale = io.DisplayFramebufferScale;
    if (scale.x <= 0 || scale.y <= 0 || (scale.x == 1 && scale.y == 1)) return;
    io.DisplaySize = {io.DisplaySize.x * scale.x, io.DisplaySize.y * scale.y};
    if (io.MousePos.x > -FLT_MAX && io.MousePos.y > -FLT_MAX)
        io.MousePos = {io.MousePos.x * scale.x, io.MousePos.y * scale.y};
    io.DisplayFramebufferScale = {1, 1};
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::open(WindowOptions options, std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display to open the game window on (") + SDL_GetError() + ")";
        return nullptr;
    }
    // Without a display SDL falls back to drawing off screen; that only counts when asked for by name.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        SDL_Quit();
        error =
            "no display to open the game window on (set DISPLAY or WAYLAND_DISPLAY, or "
            "SDL_VIDEODRIVER=offscreen to draw off screen)";
        return nullptr;
    }
    // Pads are welcome but not needed.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    std::unique_ptr<GameWindow> w(new GameWindow());
    w->options_ = std::move(options);
    w->ghost_ = std::make_unique<GhostCar>(w->options_.ghostFolder);
    w->scripted_ = !w->options_.interactive;
    // Sound before the OpenGL context: in a web page the context waits for a browser's graphics process that
    // may still be starting, so the sound device's opening goes into that wait rather than after it.
    w->audio_ = std::make_unique<AudioOutput>();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kContextMajor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kContextMinor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        kContextEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The window's own framebuffer takes one sample a pixel: the scene's edges are smoothed in the renderer's
    // own picture, so the setting applies at once, and the interface smooths its shapes itself.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    // Fingers arrive as finger events; the mouse events SDL would copy from them are skipped below.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    w->window_ = SDL_CreateWindow("tarmac", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w->options_.width,
                                  w->options_.height,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        error = std::string("could not open the game window (") + SDL_GetError() + ")";
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_GL_SetSwapInterval(w->options_.vsync ? 1 : 0);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    w->imgui_ = true;
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.Fonts->AddFontDefault();
    // ImGui keeps the ranges, so they live as long as the program.
    static_assert(std::is_same_v<ImWchar, std::uint16_t>);
    const ImWchar* glyphs = kInterfaceGlyphs.data();
    ImFont* big = std::filesystem::exists(kFontFile)
                      ? io.Fonts->AddFontFromFileTTF(kFontFile, 40.0f, nullptr, glyphs)
                      : nullptr;
    w->interface_.setFont(big);
    w->overlay_.setFont(big);
    w->font_ = big;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(w->window_, w->context_);
    ImGui_ImplOpenGL3_Init(kInterfaceShaderVersion);

    w->renderer_ = std::make_unique<SceneRenderer>();
    if (!w->renderer_->init(error)) return nullptr;
    return w;
}

GameWindow::~GameWindow() {
    if (ghost_) {
        std::string problem;
        ghost_->finish(problem);
        if (!problem.empty()) std::cerr << "tarmac: " << problem << "\n";
    }
    renderer_.reset();
    audio_.reset();
    if (imgui_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    if (pad_) SDL_GameControllerClose(pad_);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

void GameWindow::attach(Engine& engine) {
    live_ = &engine;
    connect(engine);
    applySettings(engine);
}

void GameWindow::connect(Engine& engine) {
    engine.setFrameObserver(this);
    renderer_->setCarModels(&engine.content().carModels());
    camera_.setRayCast([this, &engine](Vec3 origin, Vec3 direction, float length) -> std::optional<float> {
        std::optional<RayHit> hit = engine.raycast(origin, direction, length, ~0u);
        // The chased car does not stand in its own way.
        if (!hit || (scene_.car && hit->object == &scene_.car->object())) return std::nullopt;
        return tarmac::length(hit->point - origin);
    });
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    engine.setScreenSize({static_cast<float>(w), static_cast<float>(h)});
    soundCursor_ = 0;
    loops_.clear();
}

static_assert(kAntialiasWords.size() == settings::kAntialiasChoices.size());

void GameWindow::applySettings(Engine& engine) {
    const PlayerSettings& player = engine.playerSettings();
    // The launch's `audio.volume` (a script's or the command line's) scales the player's master volume.
    audio_->setMasterVolume(settingNumber(engine, "audio.volume", 1.0f) *
                            player.fraction(settings::masterVolume));
    audio_->setGroupVolumes(player.fraction(settings::effectsVolume),
                            player.fraction(settings::engineVolume));
    keys_.load(player);
    driveLayout_ = {player.get(settings::steerLayout) == 1, player.fraction(settings::pedalSize),
                    player.on(settings::leftHanded)};
    // Read every frame, so kept here rather than looked up each time.
    shadows_ = player.on(settings::shadows);
    gamePad_ = player.on(settings::gamePad);
    autoAccelerate_ = player.on(settings::autoAccelerate);
    interface_.setDriveLayout(driveLayout_);
    // A render scale the player fixed wins over the launch's; "Auto" leaves the launch's choice.
    std::string error;
    int fixed = player.get(settings::renderScale);
    if (fixed > 0) {
        scaleChoice_ = {false, settings::kRenderScales[static_cast<std::size_t>(fixed)]};
    } else if (!parseRenderScale(engine.setting("render.scale"), scaleChoice_, error)) {
        SDL_Log("tarmac: %s; choosing it automatically", error.c_str());
        scaleChoice_ = {};
    }
    error.clear();
    if (!renderer_->setAntialias(
            antialiasSetting(engine.setting("render.antialias"), player.get(settings::antialiasing)), error))
        SDL_Log("tarmac: %s; choosing it automatically", error.c_str());
    scale_ = !scaleChoice_.automatic ? scaleChoice_.fixed : scripted_ ? 1.0f : autoScale_.scale();
}

void GameWindow::run(Engine& engine, const FramePacer& pace) {
    using Clock = std::chrono::steady_clock;
    // Where the display does not wait for its refresh (some drivers ignore vsync), the loop keeps to 60
    // frames a second by itself instead of spinning.
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
    auto last = Clock::now();
    while (!quit_) {
        auto now = Clock::now();
        double delta = std::chrono::duration<double>(now - last).count();
        last = now;
        delta = std::min(delta, Engine::kMaxWindowDelta);
        if (viewer_) {
            watchFrame();
            left_.reset();
        } else {
            if (pace) {
                const std::optional<double> paced = pace(delta);
                if (!paced) break;
                delta = *paced;
            }
            engine.frame(delta);
        }
        auto waiting = Clock::now();
        std::this_thread::sleep_until(now + period - std::chrono::milliseconds(1));
        idle_ = std::chrono::duration<double>(Clock::now() - waiting).count();
    }
}

void GameWindow::flyFreeCamera(const Uint8* keys) {
    if (!keys || !camera_.free()) return;
    const float step = static_cast<float>(lastDelta_) * 12.0f;
    auto fly = [&](KeyAction on, KeyAction back) {
        return (keys_.held(keys, on) ? step : 0) - (keys_.held(keys, back) ? step : 0);
    };
    camera_.steer({fly(KeyAction::FlyRight, KeyAction::FlyLeft), fly(KeyAction::FlyUp, KeyAction::FlyDown),
                   fly(KeyAction::FlyForward, KeyAction::FlyBack)},
                  0, 0);
}

void GameWindow::keyDown(Engine& engine, SDL_Scancode key) {
    std::optional<KeyAction> action = keys_.actionOf(key);
    // The phone's back gesture arrives as a key.
    if (key == SDL_SCANCODE_AC_BACK) action = KeyAction::Pause;
    PlayerSettings& player = engine.playerSettings();
    if (!screens_.settingsScreen().waitingForKey()) switch (action.value_or(KeyAction::Throttle)) {
            case KeyAction::FullScreen:
                fullscreen_ = !fullscreen_;
                SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                return;
            case KeyAction::DeveloperView:
                inspector_.toggle();
                return;
            case KeyAction::FreeCamera:
                camera_.toggleFree();
                return;
            case KeyAction::VolumeDown:
            case KeyAction::VolumeUp:
                player.stepValue(settings::masterVolume, action == KeyAction::VolumeUp ? 1 : -1);
                applySettings(engine);
                return;
            default:
                break;
        }
    if (action == KeyAction::Pause && engine.localAds().interstitialShowing()) {
        engine.localAds().closeInterstitial();
        return;
    }
    if (screens_.key(engine, key, action)) {
        if (screens_.takeSettingsChanged()) applySettings(engine);
        return;
    }
    const float timeScale = engine.timeScale();
    MenuButton* b = nullptr;
    if (action == KeyAction::Pause) b = InterfaceView::findButton(scene_, kBackButtons, timeScale);
    if (action == KeyAction::Horn) b = InterfaceView::findButton(scene_, kHornButtons, timeScale);
    if (b) {
        engine.press(*b);
        screens_.pressed(engine, *b);
    }
}

void GameWindow::pollEvents(Engine& engine) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    Vec2 window{static_cast<float>(w), static_cast<float>(h)};
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    // Events come in window points; touches count in drawable pixels from the bottom left.
    float sx = w > 0 ? static_cast<float>(dw) / window.x : 1,
          sy = h > 0 ? static_cast<float>(dh) / window.y : 1;
    auto pixels = [&](float x, float y) { return Vec2{x * sx, static_cast<float>(dh) - y * sy}; };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        ImGui_ImplSDL2_ProcessEvent(&e);
        bool keys = options_.interactive && !ImGui::GetIO().WantCaptureKeyboard;
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_KEYDOWN: {
                if (viewer_) {
                    if (!e.key.repeat && !ImGui::GetIO().WantCaptureKeyboard) watchKey(e.key.keysym.scancode);
                    break;
                }
                std::optional<KeyAction> action = keys_.actionOf(e.key.keysym.scancode);
                bool windowKey = action == KeyAction::DeveloperView || action == KeyAction::FullScreen;
                if ((keys || windowKey) && !e.key.repeat) keyDown(engine, e.key.keysym.scancode);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    touches_.down(kMouseSource,
                                  pixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    touches_.up(kMouseSource,
                                pixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                touches_.move(kMouseSource,
                              pixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                // The right button turns the free camera, or looks round on foot.
                if (camera_.free() && (e.motion.state & SDL_BUTTON_RMASK))
                    camera_.steer({}, static_cast<float>(e.motion.xrel) * 0.2f,
                                  static_cast<float>(e.motion.yrel) * 0.2f);
                else if (e.motion.state & SDL_BUTTON_RMASK)
                    mouseLook_ = {mouseLook_.x + static_cast<float>(e.motion.xrel) * sx,
                                  mouseLook_.y - static_cast<float>(e.motion.yrel) * sy};
                break;
            case SDL_MOUSEWHEEL:
                if (camera_.orbiting()) camera_.orbit().zoom(std::pow(0.88f, static_cast<float>(e.wheel.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                Vec2 p = pixels(e.tfinger.x * window.x, e.tfinger.y * window.y);
                auto id = static_cast<std::int64_t>(e.tfinger.fingerId & 0x7fffffffffffffffLL);
                if (e.type == SDL_FINGERDOWN) touches_.down(id, p);
                if (e.type == SDL_FINGERMOTION) touches_.move(id, p);
                if (e.type == SDL_FINGERUP) touches_.up(id, p);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                if (!pad_) pad_ = SDL_GameControllerOpen(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (pad_ && SDL_GameControllerGetAttached(pad_) == SDL_FALSE) {
                    SDL_GameControllerClose(pad_);
                    pad_ = nullptr;
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
                if (viewer_ && e.cbutton.button == SDL_CONTROLLER_BUTTON_START) replayCommand(kReplayExit);
                if (viewer_ || !options_.interactive) break;
                if (!gamePad_) break;
                if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START) keyDown(engine, SDL_SCANCODE_ESCAPE);
                if (e.cbutton.button == SDL_CONTROLLER_BUTTON_Y) keyDown(engine, keys_.key(KeyAction::Horn));
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    touches_.cancelAll();
                    // A drive pauses when the player turns to another window, as on a phone; so does a
                    // replay.
                    if (viewer_)
                        viewer_->clock().setPaused(true);
                    else if (options_.interactive)
                        screens_.focusLost(engine);
                }
                break;
            default:
                break;
        }
    }
}

void GameWindow::feedInput(Engine& engine, Vec2 screen) {
    const std::vector<Touch>& touches = touches_.nextFrame();
    // A replay plays its recorded input; the player's hands move only its bar and the cameras.
    if (viewer_) {
        watchInput(screen, touches);
        return;
    }
    if (!options_.interactive) return;
    ImGuiIO& io = ImGui::GetIO();
    bool mouseFree = !io.WantCaptureMouse;
    // The pause menu and the settings take every finger and the driving keys while they show.
    screens_.touches(engine, mouseFree ? std::span<const Touch>(touches) : std::span<const Touch>{}, screen);
    if (screens_.takeSettingsChanged()) applySettings(engine);
    if (screens_.takesInput(engine)) {
        engine.setTouches({});
        engine.setDrivingInput({});
        return;
    }
    if (watchOffered_ && mouseFree) {
        const OverlayButton watch = watchReplayButton(screen);
        for (int id : watchTaps_.feed(touches, std::span(&watch, 1), screen))
            replayCommand(id);
    }
    interface_.handleTouches(engine, scene_, touches, screen, io.WantCaptureMouse);
    for (const Handle<MenuButton>& pressed : interface_.presses())
        if (const MenuButton* b = pressed.get()) screens_.pressed(engine, *b);
    ruleTouches_.assign(touches.begin(), touches.end());
    const Uint8* keys = io.WantCaptureKeyboard ? nullptr : SDL_GetKeyboardState(nullptr);
    walk(keys, screen);
    engine.setTouches(ruleTouches_);
    if (camera_.orbiting())
        orbitDrag_.follow(
            touches, [this](int id) { return interface_.holds(id); }, camera_.orbit());
    else
        orbitDrag_.reset();

    DrivingSources s;
    if (!io.WantCaptureKeyboard) {
        const Uint8* k = SDL_GetKeyboardState(nullptr);
        auto held = [&](KeyAction a) { return keys_.held(k, a); };
        s.keyLeft = held(KeyAction::SteerLeft);
        s.keyRight = held(KeyAction::SteerRight);
        s.keyThrottle = held(KeyAction::Throttle);
        s.keyBrake = held(KeyAction::Brake);
        s.keyHandbrake = held(KeyAction::Handbrake);
        flyFreeCamera(k);
    }
    if (pad_ && gamePad_) {
        auto axis = [&](SDL_GameControllerAxis a) {
            float v = static_cast<float>(SDL_GameControllerGetAxis(pad_, a)) / 32767.0f;
            return std::fabs(v) < 0.12f ? 0.0f : std::clamp(v, -1.0f, 1.0f);
        };
        s.padSteer = axis(SDL_CONTROLLER_AXIS_LEFTX);
        s.padThrottle = axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
        s.padBrake = axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
        s.padHandbrake = SDL_GameControllerGetButton(pad_, SDL_CONTROLLER_BUTTON_A) != 0;
    }
    if (scene_.driving() && !io.WantCaptureMouse) {
        s.held = heldDriveButtons(touches, screen, driveLayout_);
        s.touchSteer = sliderSteer(touches, screen, driveLayout_);
    }
    s.autoAccelerate = autoAccelerate_;
    engine.setDrivingInput(combine(s));
}

void GameWindow::walk(const Uint8* keys, Vec2 screen) {
    Vec2 look = mouseLook_;
    mouseLook_ = {};
    if (!scene_.onFoot()) {
        thumbs_.release(ruleTouches_);
        return;
    }
    WalkSources s;
    auto key = [&](KeyAction a) { return keys && keys_.held(keys, a) ? 1.0f : 0.0f; };
    s.move = {key(KeyAction::WalkRight) - key(KeyAction::WalkLeft),
              key(KeyAction::WalkForward) - key(KeyAction::WalkBack)};
    s.look = {look.x + (key(KeyAction::LookRight) - key(KeyAction::LookLeft)) * WalkingThumbs::kLookRate,
              look.y};
    if (pad_ && gamePad_) {
        auto axis = [&](SDL_GameControllerAxis a) {
            float v = static_cast<float>(SDL_GameControllerGetAxis(pad_, a)) / 32767.0f;
            return std::fabs(v) < 0.15f ? 0.0f : std::clamp(v, -1.0f, 1.0f);
        };
        // The left stick walks and the right one looks; a pad's y axes grow downwards.
        if (s.move.x == 0 && s.move.y == 0)
            s.move = {axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)};
        s.look = {s.look.x + axis(SDL_CONTROLLER_AXIS_RIGHTX) * WalkingThumbs::kLookRate,
                  s.look.y - axis(SDL_CONTROLLER_AXIS_RIGHTY) * WalkingThumbs::kLookRate};
    }
    thumbs_.frame(s, screen, ruleTouches_);
}

void GameWindow::playSounds(Engine& engine) {
    // A suspended game is silent too, as a phone silences a game behind an advertisement.
    audio_->setPaused(engine.audioPaused() || engine.suspended() || (viewer_ && viewer_->clock().paused()));
    const auto& entries = engine.trace().entries();
    // A cleared trace starts over.
    if (soundCursor_ > entries.size()) soundCursor_ = 0;
    for (; soundCursor_ < entries.size(); ++soundCursor_) {
        const TraceEntry& entry = entries[soundCursor_];
        if (entry.kind != TraceKind::Sound) continue;
        bool play = entry.text.starts_with("play ");
        std::string_view path =
            std::string_view(entry.text).substr(5);  // "play " and "stop " are alike in length.
        std::uint64_t key = soundKey(path);
        if (!play) {
            audio_->stop(key);
            loops_.erase(key);
            continue;
        }
        SceneObject* object = engine.world().find(path);
        SoundSource* source = object ? object->get<SoundSource>() : nullptr;
        if (!source) continue;
        audio_->play(key, soundRole(source->clip, object->name()), source->loop, source->volume);
        if (source->loop) loops_[key] = source;
    }
    // A looping clip ends with its source: destroyed, stopped or no longer live.
    std::erase_if(loops_, [&](const auto& entry) {
        SoundSource* s = entry.second.get();
        if (s && s->playing() && s->live()) return false;
        audio_->stop(entry.first);
        return true;
    });
    const CarReadout& car = slides_.car();
    audio_->setCar(carSound(car, scene_.driving()));
    // A hard hit: a crash as loud as the hit, and the chase view shakes.
    if (car.hit > 0) {
        float strength = std::min(car.hit / kFullHit, 1.0f);
        audio_->play(kCrashVoice, SoundRole::Damage, false, 0.4f + 0.6f * strength);
        camera_.chase().shake(strength);
    }
    // A free-running game reads each entry once; a scripted one keeps its trace for its expectations.
    if (options_.interactive && options_.screenshots.empty()) {
        engine.trace().clear();
        soundCursor_ = 0;
    }
}

void GameWindow::takeScreenshots(int width, int height) {
    bool wanted = false;
    for (const ScreenshotRequest& r : options_.screenshots)
        wanted = wanted || (!r.saved && r.error.empty() && (!r.frame || *r.frame == framesDrawn_));
    if (!wanted) return;
    std::vector<unsigned char> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // OpenGL reads from the bottom row up; the file starts at the top, and is opaque.
    lastPixels_.resize(rows.size());
    std::size_t stride = static_cast<std::size_t>(width) * 4;
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y)
        std::copy_n(
            rows.begin() + static_cast<std::ptrdiff_t>((static_cast<std::size_t>(height) - 1 - y) * stride),
            stride, lastPixels_.begin() + static_cast<std::ptrdiff_t>(y * stride));
    for (std::size_t i = 3; i < lastPixels_.size(); i += 4)
        lastPixels_[i] = 255;
    lastWidth_ = width;
    lastHeight_ = height;
    for (ScreenshotRequest& r : options_.screenshots)
        if (!r.saved && r.error.empty() && r.frame && *r.frame == framesDrawn_)
            r.saved = writePng(r.path, width, height, lastPixels_, r.error);
}

void GameWindow::adaptScale() {
    if (!scaleChoice_.automatic || scripted_) return;
    // The frame counts as done when the driver has drawn it, not when the display takes it at its refresh.
    glFinish();
    auto now = std::chrono::steady_clock::now();
    double busy = std::chrono::duration<double>(now - lastShown_).count() - idle_;
    scale_ = autoScale_.frame(busy);
}

bool GameWindow::finish(std::ostream& errors) {
    bool ok = true;
    for (ScreenshotRequest& r : options_.screenshots) {
        if (r.saved) continue;
        if (r.error.empty() && r.frame)
            r.error = "no screenshot at frame " + std::to_string(*r.frame) + ": only " +
                      std::to_string(framesDrawn_) + " frames were drawn";
        if (r.error.empty() && lastPixels_.empty()) r.error = "no frame was drawn for " + r.path.string();
        if (r.error.empty() && writePng(r.path, lastWidth_, lastHeight_, lastPixels_, r.error)) continue;
        errors << "tarmac play: " << r.error << "\n";
        ok = false;
    }
    return ok;
}

void GameWindow::fixedStepDone(Engine& engine) {
    poses_.fixedStep();
    // The car the last frame found driven, while it lives: the frame's own record may point at objects this
    // frame's steps destroyed.
    const SceneObject* car = drivenCar_.get();
    if (car && !car->live()) car = nullptr;
    // A replay's drive is no attempt of the player's: it keeps no ghost.
    if (viewer_) return;
    std::string problem;
    ghost_->fixedStep(engine.scene().set, engine.ghostName(), car, problem);
    if (!problem.empty()) std::cerr << "tarmac: " << problem << "\n";
}

void GameWindow::frameDone(Engine& engine) {
    // Once the window is closed a script still runs to its end, with nothing more to draw; a replay's
    // frames are drawn once a real frame's worth have played.
    if (quit_ || advancing_) return;
    present(engine);
}

void GameWindow::present(Engine& engine) {
    auto now = std::chrono::steady_clock::now();
    lastDelta_ = std::chrono::duration<double>(now - lastFrame_).count();
    lastFrame_ = now;
    inspector_.frameTime(lastDelta_);

    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    Vec2 screen{static_cast<float>(w), static_cast<float>(h)};
    engine.setScreenSize(screen);
    gatherScene(engine.world(), scene_, &poses_, engine.fixedStepFraction());
    drivenCar_ = scene_.driving() ? &scene_.car->object() : nullptr;
    if (!shadows_) scene_.shadows = false;
    const VehicleTelemetry* telemetry =
        scene_.car && engine.physics() ? engine.physics()->telemetry(*scene_.car) : nullptr;
    slides_.update(scene_, engine.drivingInput().throttle, static_cast<float>(engine.deltaTime()), telemetry);
    if (!viewer_) screens_.frame(engine, soundCursor_, options_.interactive);
    // Offered over a result, unless a screen of the window or an advertisement covers the game.
    watchOffered_ = !viewer_ && options_.openReplay && options_.interactive && showsResult(scene_) &&
                    !screens_.suspends(engine, options_.interactive);
    pollEvents(engine);
    feedInput(engine, screen);
    playSounds(engine);

    // The showroom frames the car in the room its panels leave, as they were last drawn.
    shownParts_.clear();
    for (const Part* part : scene_.interface)
        shownParts_.push_back(interface_.drawnRect(*part));
    const float cameraDelta = viewer_ ? replayDelta_ : static_cast<float>(engine.deltaTime());
    const ScreenRect carArea = framing_.update(screen, shownParts_, camera_.orbiting(), cameraDelta);
    camera_.orbit().keepWithin({carArea.w / screen.x, carArea.h / screen.y}, screen.x / screen.y);
    CameraPose pose = camera_.update(scene_, cameraDelta);
    ViewSetup view;
    view.view = viewFrom(pose.position, pose.rotation);
    view.projection = perspective(pose.fieldOfView, h > 0 ? screen.x / screen.y : 1.0f, kNear, kFar);
    if (camera_.orbiting() && w > 0 && h > 0)
        view.projection =
            offCentre(view.projection, {carArea.center().x / screen.x, carArea.center().y / screen.y});
    view.focus = pose.focus;
    view.width = w;
    view.height = h;
    view.scale = scale_;
    slides_.draw(scene_.items);
    ghost_->setShown(!viewer_ && engine.playerSettings().on(settings::ghosts));
    ghost_->draw(scene_, engine.fixedStepFraction());
    renderer_->draw(scene_, view);

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    countInDrawablePixels(ImGui::GetIO());
    ImGui::NewFrame();
    // A replay shows no driving buttons (nobody drives it); its bar and *Watch replay* sit where the
    // buttons and the speedometer would.
    interface_.setDriveButtonsShown(!viewer_);
    interface_.draw(engine, scene_, view, screen, touches_.current());
    if (scene_.driving() && !viewer_ && !watchOffered_)
        drawSpeedometer(ImGui::GetBackgroundDrawList(), font_, slides_.car(), screen);
    if (scene_.onFoot()) {
        // The touches as the walking rules read them this frame, scripted ones too.
        walkStick_.follow(engine.touches(), screen);
        walkStick_.draw(ImGui::GetBackgroundDrawList(), font_, screen);
    } else {
        walkStick_.reset();
    }
    if (viewer_) {
        drawReplayBar(screen);
    } else {
        overlay_.draw(engine, screens_, screen, touches_.current());
        if (watchOffered_) {
            const OverlayButton watch = watchReplayButton(screen);
            drawButton(ImGui::GetForegroundDrawList(), font_, watch.rect, watch.caption.c_str(),
                       ButtonLook::highlighted(), uiScale(screen));
        }
    }
    inspector_.draw(engine, {audio_->masterVolume(), scale_, scaleChoice_.automatic && !scripted_});
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

    ++framesDrawn_;
    takeScreenshots(w, h);
    adaptScale();
    SDL_GL_SwapWindow(window_);
    lastShown_ = std::chrono::steady_clock::now();
    idle_ = 0;
    // The next frame of the scene waits while a screen of the window or an advertisement covers it; a
    // replay keeps to the suspension it recorded.
    if (!viewer_) engine.setSuspended(screens_.suspends(engine, options_.interactive));
    // The game's frame is over: from the next one on, the replay asked for shows in its place.
    openWatchWanted();
}

}  // namespace tarmac::frontend
