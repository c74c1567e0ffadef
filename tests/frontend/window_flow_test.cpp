// The window's own screens over the shipped game, under a display (xvfb-run): an advertisement that waits
// with the game, the pause menu, settings that last across launches, and the plate's OK. Frames are stepped
// by hand with a set real time each; the events are the ones a player's mouse and keys make.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "app/physics_wiring.hpp"
#include "engine/core/launch.hpp"
#include "engine/services/local_ad_kit.hpp"
#include "engine/services/settings/setting_list.hpp"
#include "frontend/game_window.hpp"
#include "frontend/render/multisample.hpp"
#include "frontend/ui/showroom_frame.hpp"
#include "game/registry/game_registry.hpp"
#include "host/scene_parts.hpp"
#include "picture_facts.hpp"
#include "shared_window.hpp"
#include "tests/support/temp_dir.hpp"

namespace tarmac::frontend {
namespace {

using test::Picture;

class WindowFlowTest : public test::SharedWindowTest<true> {
protected:
    void SetUp() override {
        ASSERT_TRUE(window) << openError;
        window->resize(1280, 720);
        relaunch();
    }
    void TearDown() override {
        if (launch) launch->engine().setFrameObserver(nullptr);
    }

    /// A fresh launch of the game on the test's store file, drawn by the window.
    void relaunch() {
        if (launch) launch->engine().setFrameObserver(nullptr);
        launch.reset();
        LaunchOptions options;
        options.contentRoot = TARMAC_CONTENT_DIR;
        options.prefsPath = dir.file("prefs.sqlite3");
        LoadReport report;
        launch = Launch::create(game, options, diagnostics, report);
        ASSERT_TRUE(launch) << report.format();
        attachPhysics(*launch);
        window->attach(engine());
    }
    Engine& engine() { return launch->engine(); }

    void frames(int n, double delta = 1.0 / 60) {
        for (int i = 0; i < n; ++i)
            engine().frame(delta);
    }
    void load(SceneSet set, SceneIndex index) {
        engine().loadScene(set, index);
        frames(3);
    }
    void key(SDL_Scancode code) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        SDL_PushEvent(&e);
        frames(1);
        e.type = SDL_KEYUP;
        SDL_PushEvent(&e);
        frames(1);
    }
    /// A click of the mouse on a point of the window, in pixels from the top left. The pointer goes there
    /// too, since the interface kit reads where it is.
    void click(Vec2 at) {
        SDL_WarpMouseInWindow(SDL_GL_GetCurrentWindow(), static_cast<int>(at.x), static_cast<int>(at.y));
        frames(1);
        pushLeftButton(at, true);
        frames(1);
        pushLeftButton(at, false);
        frames(2);
    }
    Vec2 screenSize() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    /// Clicks the button of the window's screen now shown whose caption is `caption`.
    void clickOverlay(std::string_view caption) {
        auto shown = window->screens().overlay(engine(), screenSize());
        ASSERT_TRUE(shown) << "no screen shown to find " << caption << " on";
        for (const OverlayButton& b : shown->buttons)
            if (b.caption == caption) return click(b.rect.center());
        FAIL() << "no button " << caption;
    }
    /// Clicks the button captioned `caption` on the row of the settings screen labelled `label`.
    void clickOnRow(std::string_view label, std::string_view caption) {
        auto shown = window->screens().overlay(engine(), screenSize());
        ASSERT_TRUE(shown) << "no screen shown to find " << label << " on";
        for (const OverlayText& t : shown->texts)
            if (t.text == label)
                for (const OverlayButton& b : shown->buttons)
                    if (b.caption == caption && b.rect.y == t.rect.y) return click(b.rect.center());
        FAIL() << "no button " << caption << " beside " << label;
    }
    std::string overlayText(std::size_t i) {
        auto shown = window->screens().overlay(engine(), screenSize());
        return shown && i < shown->texts.size() ? shown->texts[i].text : "";
    }
    template <class P>
    P& part(std::string_view path) {
        SceneObject* o = engine().world().find(path);
        EXPECT_TRUE(o) << path;
        P* p = o ? o->get<P>() : nullptr;
        if (!p) throw std::runtime_error("no part at " + std::string(path));
        return *p;
    }
    /// Saves the next frame to `path` and reads it back; empty (a failure) when it could not be read.
    std::optional<Picture> picture(const std::filesystem::path& path) {
        ScreenshotRequest shot;
        shot.path = path;
        shot.frame = window->framesDrawn() + 1;
        window->requestScreenshot(shot);
        frames(1);
        std::string error;
        auto p = Picture::load(shot.path, error);
        EXPECT_TRUE(p) << error;
        return p;
    }
    /// Saves the next frame as `name` at 1280x720 and at a phone's 2340x1080; the pictures go to the folder
    /// that `TARMAC_SHOTS` names (docs/screenshots keeps the ones shown there), else to the test's folder.
    std::vector<Picture> shoot(const std::string& name) {
        const char* folder = std::getenv("TARMAC_SHOTS");
        std::filesystem::path out = folder ? folder : dir.path();
        std::vector<Picture> pictures;
        for (auto [w, h, suffix] : {std::tuple{1280, 720, ""}, {2340, 1080, "-phone"}}) {
            window->resize(w, h);
            frames(2);
            auto p = picture(out / (name + suffix + ".png"));
            EXPECT_EQ(p ? p->width : 0, w);
            if (p) pictures.push_back(std::move(*p));
        }
        window->resize(1280, 720);
        frames(2);
        return pictures;
    }

    GameDefinition game{&gameRegistry(), [] { return makeLaunchState(); }};
    RecordingDiagnostics diagnostics;
    test::TempDir dir;
    std::unique_ptr<Launch> launch;
};

/// The panel of a screen, and a point inside it, read back from a picture: the card is dark blue over a
/// dimmed game.
void expectCardDrawn(const Picture& p, const char* what) {
    ScreenRect middle{p.width * 0.4f, p.height * 0.3f, p.width * 0.2f, p.height * 0.4f};
    EXPECT_GE(test::distinctColours(p, middle), 4) << what << ": the card has its buttons and words";
    auto card = test::dominantColour(p, middle);
    ASSERT_TRUE(card) << what;
    EXPECT_GT(card->b, card->r + 0.1f) << what << ": the card and its buttons are blue";
    ScreenRect corner{0, p.height * 0.8f, p.width * 0.05f, p.height * 0.2f};
    EXPECT_LT(test::brightness(p, corner), 0.45f) << what << ": the game around it is dimmed";
}

TEST_F(WindowFlowTest, ARaceWhoseAdIsClosedAfterFourSecondsStartsAtTheStart) {
    load(SceneSet::CityCareer, 4);
    Vec3 start = engine().world().find("Cars/Opponent1")->position();
    LocalAdKit& ads = engine().localAds();
    ads.forceInitialized(true);
    ads.forceReady("Interstitial_Android", true);
    // Restart, as the player presses it: an advertisement, then the level again.
    MenuButton& restart = part<MenuButton>("Controller/UI/Menu/Restart");
    engine().press(restart);
    frames(1);
    ASSERT_TRUE(ads.interstitialShowing());
    frames(120, 1.0 / 30);  // four seconds of real time with the card up
    EXPECT_TRUE(engine().suspended());
    EXPECT_TRUE(window->soundPaused()) << "sound waits with the game";
    EXPECT_EQ(window->screens().adCard().secondsLeft(), 1) << "the card counts down";
    EXPECT_EQ(engine().scene().index, 4);
    key(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(ads.interstitialShowing());
    frames(1);
    EXPECT_FALSE(engine().suspended());
    EXPECT_EQ(part<TextLabel>("UI/Hud/Clock").text(), "00:00");
    Vec3 now = engine().world().find("Cars/Opponent1")->position();
    EXPECT_LT(length(now - start), 1.0f) << "the opponent is still at the start";
}

TEST_F(WindowFlowTest, AnAdCardClosesItselfWhenItsCountEnds) {
    load(SceneSet::CityCareer, 1);
    LocalAdKit& ads = engine().localAds();
    ads.forceInitialized(true);
    ads.forceReady("Interstitial_Android", true);
    ads.show("Interstitial_Android");
    frames(static_cast<int>(AdCard::kSeconds * 10) + 2, 0.1);
    EXPECT_FALSE(ads.interstitialShowing());
    frames(1);
    EXPECT_FALSE(engine().suspended());
}

TEST_F(WindowFlowTest, ThePauseMenuStopsGameTimeAndResumesIt) {
    load(SceneSet::CityCareer, 1);
    key(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(window->screens().pauseMenu().shown(engine()));
    float paused = engine().time();
    frames(120);
    EXPECT_EQ(engine().time(), paused) << "no game time passes";
    EXPECT_TRUE(window->soundPaused());
    EXPECT_EQ(engine().scene().index, 1) << "Esc pauses instead of quitting";
    for (const Picture& p : shoot("pause-menu"))
        expectCardDrawn(p, "pause menu");

    key(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(window->screens().pauseMenu().shown(engine()));
    frames(60);
    EXPECT_NEAR(engine().time(), paused + 61.0 / 60, 0.05) << "time runs again";
    EXPECT_FALSE(window->soundPaused());

    // The menu's Quit goes the scene's own way back to the garage.
    key(SDL_SCANCODE_ESCAPE);
    clickOverlay("Quit to garage");
    // The scene's Quit offers its advertisement first, when one is ready.
    if (engine().localAds().interstitialShowing()) key(SDL_SCANCODE_ESCAPE);
    frames(3);
    EXPECT_EQ(engine().scene().index, 0);
    EXPECT_FALSE(window->screens().pauseMenu().shown(engine()));
}

TEST_F(WindowFlowTest, EveryWayToPauseOpensTheMenu) {
    load(SceneSet::CityCareer, 1);
    auto shown = [&] { return window->screens().pauseMenu().shown(engine()); };
    auto focusLost = [&] {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        SDL_PushEvent(&e);
        frames(2);
    };
    struct Way {
        const char* name;
        std::function<void()> pause;
    } ways[] = {
        {"Esc", [&] { key(SDL_SCANCODE_ESCAPE); }},
        {"the pause key", [&] { key(SDL_SCANCODE_P); }},
        {"the back gesture", [&] { key(SDL_SCANCODE_AC_BACK); }},
        {"the window losing focus", focusLost},
        {"the pause button", [&] { click(place(PauseMenu::pauseButtonRect(), screenSize()).center()); }},
    };
    for (const Way& way : ways) {
        way.pause();
        EXPECT_TRUE(shown()) << way.name;
        clickOverlay("Resume");
        EXPECT_FALSE(shown()) << way.name;
    }
}

TEST_F(WindowFlowTest, TheHighwaysOwnPauseShowsTheMenuAndItsResumeUnpauses) {
    load(SceneSet::Highway, 1);
    key(SDL_SCANCODE_ESCAPE);
    frames(1);
    EXPECT_EQ(engine().timeScale(), 0) << "the highway's own pause holds time";
    EXPECT_TRUE(window->screens().pauseMenu().shown(engine()));
    clickOverlay("Resume");
    EXPECT_EQ(engine().timeScale(), 1);
    EXPECT_FALSE(window->screens().pauseMenu().shown(engine()));
}

TEST_F(WindowFlowTest, ASettingChangedInOneLaunchHoldsInTheNext) {
    load(SceneSet::OpenWorld, 0);
    engine().press(part<MenuButton>("GaragePanels/MainButtons/Btn6"));
    frames(2);
    click(place(Screens::garageSettingsButtonRect(), screenSize()).center());
    ASSERT_TRUE(window->screens().settingsScreen().open());
    clickOverlay("<");  // the master volume, 100% to 90%
    EXPECT_NEAR(window->masterVolume(), 0.9f, 1e-4) << "applied at once";
    clickOverlay("Controls");
    for (const Picture& p : shoot("settings"))
        expectCardDrawn(p, "settings");
    clickOverlay("Back");
    EXPECT_FALSE(window->screens().settingsScreen().open());

    relaunch();
    load(SceneSet::OpenWorld, 0);
    EXPECT_NEAR(window->masterVolume(), 0.9f, 1e-4) << "the next launch starts with it";
    EXPECT_EQ(engine().playerSettings().get(settings::masterVolume), 90);
    EXPECT_TRUE(diagnostics.lines.empty()) << diagnostics.lines.front().text;
}

TEST_F(WindowFlowTest, AntiAliasingTurnedOnSmoothsTheEdgesAtOnceAndInTheNextLaunch) {
    // At full scale: a scene drawn smaller is stretched with smooth steps of its own.
    engine().playerSettings().set(settings::renderScale, 4);
    relaunch();
    ASSERT_EQ(window->renderScale(), 1);
    load(SceneSet::OpenWorld, 0);
    engine().press(part<MenuButton>("GaragePanels/MainButtons/Btn6"));
    frames(2);
    // The tests draw with a software renderer, where Auto leaves the edges to one sample.
    EXPECT_EQ(window->edgeSamples(), 0);
    auto jagged = picture(dir.file("jagged.png"));
    click(place(Screens::garageSettingsButtonRect(), screenSize()).center());
    clickOverlay("Graphics");
    clickOnRow("Anti-aliasing", "<");  // Auto to On
    EXPECT_EQ(window->edgeSamples(), kEdgeSamples) << "applied at once";
    for (const Picture& p : shoot("settings-graphics"))
        expectCardDrawn(p, "graphics settings");
    clickOverlay("Back");
    auto smooth = picture(dir.file("smooth.png"));
    ASSERT_TRUE(jagged && smooth);
    // The car's outline, clear of the interface (which smooths its own shapes either way).
    const ScreenRect car = showroomCarRect(screenSize());
    int before = test::blendedEdgePixels(*jagged, car), after = test::blendedEdgePixels(*smooth, car);
    EXPECT_GT(after, before * 4 / 3) << "edges smoothed in the picture: " << before << " to " << after;

    // Asked for, the samples hold at low quality and without shadows too.
    engine().playerSettings().set(settings::quality, 1);
    engine().playerSettings().set(settings::shadows, 0);
    relaunch();
    load(SceneSet::CityCareer, 1);
    EXPECT_EQ(engine().playerSettings().get(settings::antialiasing), 1);
    EXPECT_TRUE(engine().world().find("Controller/Graphics/LowGraphic")->live());
    EXPECT_EQ(window->edgeSamples(), kEdgeSamples) << "the next launch starts with it";
    EXPECT_TRUE(diagnostics.lines.empty()) << diagnostics.lines.front().text;
}

TEST_F(WindowFlowTest, TheQualitySettingSwitchesTheNextDriveAndTheScenesOwnSwitchKeepsIt) {
    engine().playerSettings().set(settings::quality, 1);  // Low
    load(SceneSet::CityCareer, 1);
    auto live = [&](const char* path) { return engine().world().find(path)->live(); };
    EXPECT_TRUE(live("Controller/Graphics/LowGraphic"));
    EXPECT_FALSE(live("Controller/Graphics/MediumGraphic"));
    // The scene's own Medium button, pressed by the player, becomes the setting for the next drive.
    click(window->interfaceView().drawnRect(part<MenuButton>("Controller/UI/Menu/ShadowOn")).center());
    EXPECT_TRUE(live("Controller/Graphics/MediumGraphic"));
    EXPECT_EQ(engine().playerSettings().get(settings::quality), 0);
}

/// The live button of the scene with this caption, or null.
MenuButton* buttonCaptioned(const std::vector<std::unique_ptr<SceneObject>>& objects,
                            std::string_view caption) {
    for (const auto& o : objects) {
        if (auto* b = o->get<MenuButton>(); b && b->live() && b->caption == caption) return b;
        if (MenuButton* b = buttonCaptioned(o->children(), caption)) return b;
    }
    return nullptr;
}

TEST_F(WindowFlowTest, AShopPressWithoutEnoughPointsSaysWhatItNeeds) {
    load(SceneSet::OpenWorld, 0);
    MenuButton* buy = buttonCaptioned(engine().world().roots(), "Buy car 1");
    ASSERT_TRUE(buy);
    click(window->interfaceView().drawnRect(*buy).center());
    const std::string* message = window->screens().toasts().current();
    ASSERT_TRUE(message) << "the press says something";
    EXPECT_EQ(*message, "Needs 15000 points");
    shoot("shop-needs-points");
}

TEST_F(WindowFlowTest, OkAppliesTheTypedPlateAsEnterDoes) {
    load(SceneSet::OpenWorld, 0);
    engine().press(part<MenuButton>("GaragePanels/MainButtons/Btn3"));
    frames(2);
    TextInput& input = part<TextInput>("GaragePanels/NumberPlatePanel/Obj3/Input");
    click(window->interfaceView().drawnRect(input).center());
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "TM 2026");
    SDL_PushEvent(&text);
    frames(2);
    click(window->interfaceView()
              .drawnRect(part<MenuButton>("GaragePanels/NumberPlatePanel/Obj4/Confirm"))
              .center());
    EXPECT_EQ(engine().launchState().read("NumberPlateTextMenu.NumberPlateText").value_or("?"), "TM 2026");
    EXPECT_EQ(part<SceneText>("GaragePanels/NumberPlatePanel/Obj5").text(), "TM 2026");
}

}  // namespace
}  // namespace tarmac::frontend
