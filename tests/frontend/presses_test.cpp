// Fingers on the interface: a button is pressed through the engine when a finger lifts inside the button it
// went down on, never when it is not interactable, and the ad card takes every finger while it shows.
#include <gtest/gtest.h>

#include "built_scene.hpp"
#include "engine/services/local_ad_kit.hpp"
#include "frontend/interface_view.hpp"
#include "frontend/scene_view.hpp"
#include "frontend/touch_tracker.hpp"
#include "frontend/ui/ad_card.hpp"
#include "host/reflect.hpp"

namespace tarmac::frontend {
namespace {

class Counter final : public Behaviour {
public:
    int presses = 0;
};

class PressesTest : public ::testing::Test {
protected:
    PressesTest() {
        cls.name = "Counter";
        cls.type = typeid(Counter);
        cls.create = [] { return std::make_unique<Counter>(); };
        hit.name = "Hit";
        hit.call = [](Behaviour& b) { ++static_cast<Counter&>(b).presses; };
        SceneObject& menu = scene.add("Menu");
        counter = &static_cast<Counter&>(scene.world().addBehaviour(menu, cls));
        button = &addButton("Go", {{0.5f, 0.5f}, {0, 0}, {200, 44}});
    }

    MenuButton& addButton(const std::string& name, UiRect rect) {
        MenuButton& b = scene.part<MenuButton>(scene.add(name));
        b.rect = rect;
        b.target = counter;
        b.operation = &hit;
        return b;
    }

    /// Runs one frame of the finger's touches through the interface, then the engine.
    void frame() {
        gatherScene(scene.world(), view);
        view_.handleTouches(scene.engine(), view, fingers.nextFrame(), screen, false);
        scene.engine().frame(1.0 / 60);
    }
    /// Touch pixels (from the bottom left) of a point in a rect, `dy` pixels up from its centre.
    Vec2 on(const MenuButton& b, float dy = 0) {
        Vec2 c = placeIn(safeArea(screen), b.rect, uiScale(screen)).center();
        return {c.x, screen.y - c.y + dy};
    }

    Vec2 screen{1280, 720};
    ClassInfo cls;
    OperationInfo hit;
    test::BuiltScene scene;
    Counter* counter = nullptr;
    MenuButton* button = nullptr;
    FrameScene view;
    InterfaceView view_;
    TouchTracker fingers;
};

TEST_F(PressesTest, ALiftInsideTheButtonItBeganOnPressesItOnce) {
    fingers.down(1, on(*button));
    frame();
    EXPECT_EQ(counter->presses, 0) << "a press waits for the finger to lift";
    // 23 px above the centre of a 44 px button is outside it, but inside its 48 px finger target.
    fingers.move(1, on(*button, 23));
    fingers.up(1, on(*button, 23));
    frame();
    frame();
    EXPECT_EQ(counter->presses, 1);

    fingers.down(2, on(*button));
    frame();
    fingers.up(2, {10, 10});
    frame();
    frame();
    EXPECT_EQ(counter->presses, 1) << "sliding off the button before lifting cancels it";
}

TEST_F(PressesTest, ButtonsThatAreNotInteractableOrNotLiveIgnoreFingers) {
    button->setInteractable(false);
    for (int i = 0; i < 2; ++i) {
        fingers.down(1, on(*button));
        frame();
        fingers.up(1, on(*button));
        frame();
        frame();
        button->setInteractable(true);
        button->object().setActive(false);
    }
    EXPECT_EQ(counter->presses, 0);
}

TEST_F(PressesTest, TheTopmostButtonTakesTheFingerAndTheAdCardTakesAll) {
    MenuButton& over = addButton("Over", button->rect);
    over.setInteractable(false);
    fingers.down(1, on(*button));
    frame();
    fingers.up(1, on(*button));
    frame();
    frame();
    EXPECT_EQ(counter->presses, 0) << "a disabled button drawn on top still covers the one below";

    over.object().setActive(false);
    LocalAdKit& ads = scene.engine().localAds();
    ads.forceInitialized(true);
    ads.forceReady("video", true);
    ads.show("video");
    ASSERT_TRUE(ads.interstitialShowing());
    fingers.down(1, on(*button));
    frame();
    fingers.up(1, on(*button));
    frame();
    frame();
    EXPECT_EQ(counter->presses, 0);
    Vec2 close = AdCard::closeRect(screen).center();
    fingers.down(3, {close.x, screen.y - close.y});
    frame();
    fingers.up(3, {close.x, screen.y - close.y});
    frame();
    EXPECT_FALSE(ads.interstitialShowing());
}

}  // namespace
}  // namespace tarmac::frontend
