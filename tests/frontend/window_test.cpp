// The window draws what the scene holds: run under a display (xvfb-run), each case renders a scene built in
// code through the game window and reads back the saved picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <tuple>

#include "built_scene.hpp"
#include "drive_scene.hpp"
#include "engine/services/local_ad_kit.hpp"
#include "frontend/driving_controls.hpp"
#include "frontend/game_window.hpp"
#include "host/reflect.hpp"
#include "picture_facts.hpp"
#include "shared_window.hpp"

namespace tarmac::frontend {
namespace {

using test::Picture;

class WindowTest : public test::SharedWindowTest<false> {
protected:
    /// Draws a few frames of the scene and returns the last one.
    Picture render(int frames = 3) {
        if (!window) {
            ADD_FAILURE() << openError;
            return {};
        }
        auto file = std::filesystem::temp_directory_path() / "tarmac-window-test" /
                    (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                     std::to_string(shots++) + ".png");
        ScreenshotRequest shot;
        shot.path = file;
        shot.frame = window->framesDrawn() + static_cast<std::uint64_t>(frames);
        window->requestScreenshot(shot);
        window->attach(scene.engine());
        for (int i = 0; i < frames; ++i)
            scene.engine().frame(1.0 / 60);
        scene.engine().setFrameObserver(nullptr);
        std::string error;
        auto p = Picture::load(file, error);
        EXPECT_TRUE(p) << error;
        return p ? *p : Picture{};
    }

    /// A grey floor, a camera looking down at the middle of it from above and behind, and a sun.
    void stage(Vec3 sunEuler = {60, 30, 0}) {
        scene.shape(scene.add("Floor"), MeshShape::Plane, {60, 1, 60}, {0.6f, 0.6f, 0.6f, 1});
        scene.part<Camera>(scene.add("Camera", {0, 14, -14}, {45, 0, 0}));
        Light& sun = scene.part<Light>(scene.add("Sun", {}, sunEuler));
        sun.type = Light::Type::Sun;
    }

    /// A night look without a sun, under which lamps light what they reach in full; the ambient fill stays
    /// the day's grey, so a lamp's colour stands out against an unlit floor.
    void lampLitNight() {
        Look& night = scene.part<Look>(scene.add("Night", {}, {90, 0, 0}));
        night.sunIntensity = 0;
        night.glow = 1;
    }

    test::BuiltScene scene;
    int shots = 0;
};

TEST_F(WindowTest, ABoxShowsInItsMaterialColourAndADisabledOneDoesNot) {
    stage();
    scene.shape(scene.add("Body", {0, 0.5f, 0}), MeshShape::Box, {4, 1, 2}, {0.9f, 0.1f, 0.1f, 1});
    Renderer& hidden =
        scene.shape(scene.add("Other", {-6, 0.5f, 0}), MeshShape::Cylinder, {2, 1, 2}, {0.1f, 0.2f, 0.9f, 1});
    hidden.setEnabled(false);
    Picture p = render();
    EXPECT_GT(test::distinctColours(p, test::whole(p)), 8);
    EXPECT_GT(test::pixelsOfColour(p, {0.9f, 0.1f, 0.1f, 1}, test::whole(p)), 2000);
    EXPECT_LT(test::pixelsOfColour(p, {0.1f, 0.2f, 0.9f, 1}, test::whole(p)), 20);

    hidden.setEnabled(true);
    scene.world().find("Body")->setActive(false);
    p = render();
    EXPECT_LT(test::pixelsOfColour(p, {0.9f, 0.1f, 0.1f, 1}, test::whole(p)), 20);
    EXPECT_GT(test::pixelsOfColour(p, {0.1f, 0.2f, 0.9f, 1}, test::whole(p)), 500);
}

TEST_F(WindowTest, TheSunlitTopOfABoxShows) {
    // Seen from above with the sun overhead, a box's top is bright: drawn from its inside faces it would not
    // be.
    stage({90, 0, 0});
    scene.shape(scene.add("Block", {0, 0.5f, 0}), MeshShape::Box, {4, 1, 4}, {0.9f, 0.9f, 0.9f, 1});
    Picture p = render();
    EXPECT_GT(test::brightness(p, test::uiRegion(p, {{0.5f, 0.5f}, {0, 0}, {40, 40}})), 0.7f);
}

TEST_F(WindowTest, MediumGraphicsCastShadowsAndLowGraphicsDoNot) {
    // The sun shines from the left, so the shadow falls beside the block as the camera sees it.
    stage({50, 90, 0});
    scene.shape(scene.add("Block", {0, 3, 0}), MeshShape::Box, {4, 1, 4}, {0.9f, 0.9f, 0.2f, 1});
    SceneObject& medium = scene.add("MediumGraphic");
    SceneObject& low = scene.add("LowGraphic", {}, {}, nullptr, false);
    Picture shaded = render();
    medium.setActive(false);
    low.setActive(true);
    Picture flat = render();
    // The floor right of and below the block, where its shadow falls.
    ScreenRect beside = test::uiRegion(flat, {{0.5f, 0.5f}, {85, -5}, {100, 50}});
    EXPECT_LT(test::brightness(shaded, beside), 0.4f);
    EXPECT_GT(test::brightness(flat, beside), 0.6f);
}

TEST_F(WindowTest, GlassHidesTheRoadBehindItWhereASeeThroughShapeShowsIt) {
    // A bright line on the floor under a box: through a see-through box it shows, under glass it must not.
    stage();
    scene.shape(scene.add("Line", {0, 0.01f, 0}), MeshShape::Plane, {0.5f, 1, 2.5f}, {1, 0.85f, 0.1f, 1});
    Renderer& cabin =
        scene.shape(scene.add("Cabin", {0, 1, 0}), MeshShape::Box, {3, 2, 3}, {0.8f, 0.9f, 0.95f, 0.3f});
    // The line's yellow, however much of the box's pale tint it is seen through: far more red and green
    // than blue, as neither the floor, the box nor the sky has.
    auto yellow = [](const Picture& p) {
        int n = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                Color c = p.at(x, y);
                n += std::min(c.r, c.g) > c.b + 0.3f;
            }
        return n;
    };
    Picture seeThrough = render();
    cabin.sharedMaterial()->finish = Finish::Glass;
    Picture glass = render();
    EXPECT_GT(yellow(seeThrough), 300);
    EXPECT_LT(yellow(glass), 10);
}

TEST_F(WindowTest, LabelsAndButtonsDrawInTheirRectsAndPanelsFollowTheirFlags) {
    stage();
    SceneObject& coins = scene.add("TotalCoin");
    TextLabel& label = scene.part<TextLabel>(coins);
    label.setText("500");
    label.rect = {{1, 1}, {-140, -40}, {200, 48}};
    label.fontSize = 32;
    SceneObject& panel = scene.add("Panel", {}, {}, nullptr, false);
    MenuButton& off = scene.part<MenuButton>(scene.add("Locked", {}, {}, &panel));
    off.rect = {{0.5f, 0.5f}, {-150, 0}, {200, 60}};
    off.caption = "Locked";
    off.setInteractable(false);
    MenuButton& on = scene.part<MenuButton>(scene.add("Open", {}, {}, &panel));
    on.rect = {{0.5f, 0.5f}, {150, 0}, {200, 60}};
    on.caption = "Open";

    Picture hidden = render();
    UiRect counter = label.rect;
    EXPECT_GE(test::distinctColours(hidden, test::partRegion(hidden, counter)), 3) << "the coin label draws";
    EXPECT_LT(test::distinctColours(hidden, test::partRegion(hidden, on.rect)), 3)
        << "a hidden panel draws nothing";

    panel.setActive(true);
    Picture shown = render();
    EXPECT_GE(test::distinctColours(shown, test::partRegion(shown, on.rect)), 3);
    // A disabled button reads grey next to a live one.
    auto saturated = [&](const UiRect& r) {
        return test::dominantColour(shown, test::partRegion(shown, r)).has_value();
    };
    EXPECT_TRUE(saturated(on.rect));
    EXPECT_FALSE(saturated(off.rect));
}

TEST_F(WindowTest, AScaledSceneStillShowsAndTheInterfaceStaysSharp) {
    stage();
    scene.shape(scene.add("Body", {0, 0.5f, 0}), MeshShape::Box, {4, 1, 2}, {0.9f, 0.1f, 0.1f, 1});
    TextLabel& label = scene.part<TextLabel>(scene.add("TotalCoin"));
    label.setText("8888 coins");
    label.rect = {{0.5f, 1}, {0, -60}, {400, 60}};
    label.fontSize = 32;
    // Hard edges: pixels that differ clearly from their right-hand neighbour. Text drawn small and stretched
    // would have few left.
    auto edges = [](const Picture& p, const ScreenRect& r) {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
            for (int x = static_cast<int>(r.x); x + 1 < static_cast<int>(r.x + r.w); ++x) {
                Color a = p.at(x, y), b = p.at(x + 1, y);
                n += std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 0.6f;
            }
        return n;
    };
    Picture full = render();
    scene.engine().settings().set("render.scale", "0.5");
    Picture half = render();
    EXPECT_EQ(window->renderScale(), 0.5f);
    ASSERT_EQ(half.width, full.width);
    ASSERT_EQ(half.height, full.height);
    EXPECT_GT(test::distinctColours(half, test::whole(half)), 8);
    EXPECT_GT(test::pixelsOfColour(half, {0.9f, 0.1f, 0.1f, 1}, test::whole(half)), 2000);
    ScreenRect text = test::partRegion(half, label.rect);
    EXPECT_GE(test::distinctColours(half, text), 3);
    EXPECT_GT(edges(half, text), edges(full, text) * 8 / 10) << "the label is drawn at the window's size";
    // The scene itself is drawn smaller: the box's outline is softer than at full size.
    ScreenRect box = test::uiRegion(half, {{0.5f, 0.5f}, {0, 0}, {400, 300}});
    EXPECT_LT(edges(half, box), edges(full, box) * 8 / 10);
}

TEST_F(WindowTest, ThePointLightsThatEffectsSwitchLightTheScene) {
    scene.shape(scene.add("Floor"), MeshShape::Plane, {60, 1, 60}, {0.8f, 0.8f, 0.8f, 1});
    scene.part<Camera>(scene.add("Camera", {0, 14, -14}, {45, 0, 0}));
    lampLitNight();
    Light& red = scene.part<Light>(scene.add("Police/Red", {0, 2, 0}));
    red.color = {1, 0, 0, 1};
    red.range = 12;
    red.intensity = 0;
    Picture dark = render();
    red.intensity = 3;
    Picture lit = render();
    ScreenRect middle = test::uiRegion(lit, {{0.5f, 0.5f}, {0, 0}, {200, 200}});
    EXPECT_GT(test::brightness(lit, middle), test::brightness(dark, middle) + 0.1f);
    auto glow = test::dominantColour(lit, middle);
    ASSERT_TRUE(glow);
    EXPECT_GT(glow->r, glow->g + 0.3f) << "the glow is the light's red";
    EXPECT_FALSE(test::dominantColour(dark, middle)) << "switched off, the floor stays grey";
}

TEST_F(WindowTest, AShapeReachingIntoViewShowsAndOneOutOfViewStillCastsItsShadow) {
    // The sun shines from the left, as the camera sees it. A long bar whose middle lies off the left edge
    // reaches into the picture; a raised slab wholly out of view to the left throws its shadow into it.
    stage({50, 90, 0});
    scene.shape(scene.add("Bar", {-23, 0.5f, 0}), MeshShape::Box, {10, 1, 1}, {0.9f, 0.1f, 0.1f, 1});
    Picture bare = render();
    ScreenRect edge = test::uiRegion(bare, {{0, 0.5f}, {40, 0}, {80, 80}});
    EXPECT_GT(test::pixelsOfColour(bare, {0.9f, 0.1f, 0.1f, 1}, edge), 1000) << "the bar's near end shows";

    scene.shape(scene.add("Slab", {-24, 10, 8}), MeshShape::Box, {6, 1, 6}, {0.1f, 0.2f, 0.9f, 1});
    Picture shaded = render();
    EXPECT_LT(test::pixelsOfColour(shaded, {0.1f, 0.2f, 0.9f, 1}, test::whole(shaded)), 20) << "out of view";
    ScreenRect below = test::uiRegion(shaded, {{0.19f, 0.5f}, {0, 135}, {80, 80}});
    EXPECT_LT(test::brightness(shaded, below), test::brightness(bare, below) - 0.2f) << "the slab's shadow";
}

TEST_F(WindowTest, EachLampLightsWhatItReachesAndNothingElse) {
    // A floor far larger than the lamps' reach, centred well beyond it, lit by a red lamp on one side and a
    // green one on the other: each lights its own patch of the same shape, and the middle stays dark.
    scene.shape(scene.add("Floor", {0, 0, 90}), MeshShape::Plane, {200, 1, 200}, {0.8f, 0.8f, 0.8f, 1});
    scene.part<Camera>(scene.add("Camera", {0, 14, -14}, {45, 0, 0}));
    lampLitNight();
    for (auto [name, x, colour] :
         {std::tuple{"Red", -7.0f, Color{1, 0, 0, 1}}, {"Green", 7.0f, Color{0, 1, 0, 1}}}) {
        Light& lamp = scene.part<Light>(scene.add(name, {x, 2, 0}));
        lamp.color = colour;
        lamp.range = 6;
        lamp.intensity = 3;
    }
    Picture p = render();
    auto glow = [&](float x) {
        return test::dominantColour(p, test::uiRegion(p, {{0.5f, 0.5f}, {x, 0}, {60, 60}}));
    };
    auto left = glow(-240), right = glow(240);
    ASSERT_TRUE(left && right);
    EXPECT_GT(left->r, left->g + 0.3f) << "the red lamp lights the floor on its side";
    EXPECT_GT(right->g, right->r + 0.3f) << "the green lamp lights the floor on its side";
    EXPECT_FALSE(glow(0)) << "between the lamps, beyond both, the floor is unlit";
}

TEST_F(WindowTest, TheDriveShowsTheChasedCarAndItsDrivingButtons) {
    test::cityDrive(scene, false);
    Picture p = render(30);
    EXPECT_GT(test::pixelsOfColour(p, test::kPlayerPaint, test::whole(p)), 2000)
        << "the chase view sees the car";
    for (DriveButton b : kDriveButtons)
        EXPECT_GE(test::distinctColours(p, test::uiRegion(p, driveButtonRect(b))), 3)
            << driveButtonCaption(b);
    scene.world().find("Player")->get<CarRig>()->canBeControlled = false;
    p = render(2);
    EXPECT_LT(test::brightness(p, test::uiRegion(p, driveButtonRect(DriveButton::Throttle))), 0.9f);
}

TEST_F(WindowTest, SceneTextsSitOnTheirObjectsAndShrinkWithDistance) {
    stage();
    SceneObject& plate = scene.add("Plate", {0, 1, 0});
    SceneText& text = scene.part<SceneText>(plate);
    text.setText("AB 12");
    text.color = {0.1f, 0.9f, 0.1f, 1};
    text.size = 0.8f;
    Color green = text.color;
    Picture near = render();
    // The camera looks at the middle of the floor, so the text sits about the middle of the picture.
    ScreenRect middle = test::uiRegion(near, {{0.5f, 0.5f}, {0, 0}, {400, 200}});
    int close = test::pixelsOfColour(near, green, middle);
    EXPECT_GT(close, 100);
    plate.setLocalPosition({0, 1, 30});
    Picture far = render();
    int away = test::pixelsOfColour(far, green, test::whole(far));
    EXPECT_GT(away, 10);
    EXPECT_LT(away, close / 2);
    plate.setLocalPosition({0, 14, -30});
    Picture behind = render();
    EXPECT_LT(test::pixelsOfColour(behind, green, test::whole(behind)), 10)
        << "nothing behind the camera shows";
}

TEST_F(WindowTest, ASlidingCarLeavesSmokeInTheAirAndMarksOnTheRoad) {
    stage({90, 0, 0});
    scene.world().find("Floor")->get<Renderer>()->material().setColor({0.25f, 0.25f, 0.27f, 1});
    // A car the rules hold still, so the scene's camera looks on; parked out of view to start with.
    SceneObject& car = scene.add("Slider", {40, 0.9f, 0});
    CarRig& rig = scene.part<CarRig>(car);
    rig.canBeControlled = false;
    Picture before = render();
    // Sideways across the middle of the view, its drift flag up.
    window->attach(scene.engine());
    for (int i = 0; i < 64; ++i) {
        car.setPosition({-8 + 0.25f * static_cast<float>(i), 0.9f, 0});
        rig.publish(40, true);
        scene.engine().frame(1.0 / 60);
    }
    Picture sliding = render(1);
    // Parked out of view again; the smoke clears and the marks stay.
    car.setPosition({40, 0.9f, 0});
    rig.publish(0, false);
    Picture after = render(150);
    ScreenRect air = test::uiRegion(before, {{0.5f, 0.5f}, {0, 0}, {420, 110}});
    ScreenRect road = test::uiRegion(before, {{0.5f, 0.5f}, {0, -30}, {360, 16}});
    EXPECT_GT(test::brightness(sliding, air), test::brightness(before, air) + 0.04f)
        << "smoke, pale over the road";
    EXPECT_LT(test::brightness(after, road), test::brightness(before, road) - 0.04f)
        << "dark marks on the road";
    EXPECT_NEAR(test::brightness(after, air), test::brightness(before, air), 0.06f) << "the smoke has gone";
}

TEST_F(WindowTest, TheAdKitsCardAndBannerDrawOverTheGame) {
    stage();
    LocalAdKit& ads = scene.engine().localAds();
    ads.forceInitialized(true);
    ads.showBanner("banner");
    ads.forceReady("video", true);
    ads.show("video");
    Picture p = render();
    ScreenRect card = test::uiRegion(p, {{0.5f, 0.5f}, {0, 100}, {600, 100}});
    EXPECT_GT(test::brightness(p, card), 0.9f) << "the card is white, over everything";
    ads.closeInterstitial();
    p = render();
    EXPECT_LT(test::brightness(p, card), 0.85f);
    auto strip = test::dominantColour(p, test::uiRegion(p, {{0.5f, 1}, {0, -28}, {300, 40}}));
    ASSERT_TRUE(strip);
    EXPECT_GT(strip->r, 0.8f) << "the banner is yellow, in its strip along the top";
}

class Counter final : public Behaviour {
public:
    int presses = 0;
};

TEST_F(WindowTest, TheMouseAndKeysReachTheGameAndF3ShowsTheDeveloperView) {
    ASSERT_TRUE(window);
    ClassInfo cls;
    cls.name = "Counter";
    cls.type = typeid(Counter);
    cls.create = [] { return std::make_unique<Counter>(); };
    OperationInfo hit{"Hit", [](Behaviour& b) { ++static_cast<Counter&>(b).presses; }};
    auto& counter = static_cast<Counter&>(scene.world().addBehaviour(scene.add("Menu"), cls));
    for (const char* caption : {"Go", "Back"}) {
        MenuButton& b = scene.part<MenuButton>(scene.add(caption));
        b.caption = caption;
        b.rect = {{0.5f, 0.5f}, {caption[0] == 'G' ? 200.0f : -200.0f, 0}, {200, 60}};
        b.target = &counter;
        b.operation = &hit;
    }
    window->setInteractive(true);
    window->attach(scene.engine());
    auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i)
            scene.engine().frame(1.0 / 60);
    };
    frames(2);
    // A click on "Go", at (840, 360) in a 1280x720 window.
    pushLeftButton({840, 360}, true);
    frames(1);
    pushLeftButton({840, 360}, false);
    frames(3);
    EXPECT_EQ(counter.presses, 1);
    // Esc presses the scene's Back button.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    push(key);
    frames(1);
    // Every key a test presses is let go again, as a real keyboard does, or the next test finds it held.
    key.type = SDL_KEYUP;
    push(key);
    frames(2);
    EXPECT_EQ(counter.presses, 2);

    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F3;
    key.key.keysym.scancode = SDL_SCANCODE_F3;
    push(key);
    frames(1);
    key.type = SDL_KEYUP;
    push(key);
    frames(1);
    window->setInteractive(false);
    Picture p = render(2);
    ScreenRect panel = test::uiRegion(p, {{0, 1}, {240, -210}, {400, 300}});
    EXPECT_GE(test::distinctColours(p, panel), 8) << "the developer view draws over the empty top left";
    key.type = SDL_KEYDOWN;
    push(key);
    render(1);
    key.type = SDL_KEYUP;
    push(key);
    render(1);
}

TEST_F(WindowTest, TypingIntoATextInputAndEnterSubmitIt) {
    ASSERT_TRUE(window);
    TextInput& plate = scene.part<TextInput>(scene.add("PlateInput"));
    plate.rect = {{0.5f, 0.5f}, {0, 0}, {300, 60}};
    plate.placeholder = "Plate";
    plate.setMaxLength(5);
    window->setInteractive(true);
    window->attach(scene.engine());
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i)
            scene.engine().frame(1.0 / 60);
    };
    frames(2);
    pushLeftButton({640, 360}, true);
    frames(1);
    pushLeftButton({640, 360}, false);
    frames(2);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "AB 123");
    SDL_PushEvent(&text);
    frames(2);
    EXPECT_EQ(plate.text(), "") << "nothing reaches the game before Enter";
    SDL_Event enter{};
    enter.type = SDL_KEYDOWN;
    enter.key.keysym.sym = SDLK_RETURN;
    enter.key.keysym.scancode = SDL_SCANCODE_RETURN;
    SDL_PushEvent(&enter);
    frames(1);
    enter.type = SDL_KEYUP;
    SDL_PushEvent(&enter);
    frames(2);
    window->setInteractive(false);
    EXPECT_EQ(plate.text(), "AB 12") << "the field keeps to its length";
}

}  // namespace
}  // namespace tarmac::frontend
