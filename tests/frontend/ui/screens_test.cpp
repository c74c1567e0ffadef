// The window's screens headless: the messages that actions earn, and key bindings that never give one key two
// jobs at the same moment.
#include <gtest/gtest.h>

#include "engine/core/launch.hpp"
#include "engine/services/diagnostics.hpp"
#include "engine/services/settings/player_settings.hpp"
#include "engine/services/sqlite_prefs_store.hpp"
#include "frontend/input/key_bindings.hpp"
#include "frontend/ui/screens.hpp"
#include "frontend/ui/settings_screen.hpp"
#include "frontend/ui/toasts.hpp"
#include "game/registry/game_registry.hpp"
#include "game/state/saved_keys.hpp"
#include "host/reflect.hpp"

namespace tarmac::frontend {
namespace {

// Drives the messages and key bindings by hand and compares the results with literal texts and
// scancodes. Stored writes go straight to the message lookup, a real launch feeds Screens through
// a cursor into the engine's trace, and Toasts gets its presses and trace entries directly. Order
// matters throughout: presses and trace entries come first, and the frame call after them settles
// which message is current. The last test edits bindings through the settings screen, then loads
// the same settings into a KeyMap to see what a key does.
TEST(Toasts, SavedWritesThatChangeSomethingForThePlayerSaySo) {
    struct Case {
        const char* write;
        const char* message;  // empty: none
    } cases[] = {
        {"car3bought 1", "Car bought"},
        {"car3bought 0", ""},
        {"City2locked 3", "Map unlocked: new places to drive"},
        {"Coins 500", ""},
        {"carbought 1", ""},
        {"points 15000", ""},
    };
    // A write without a message and an empty expectation compare equal through value_or. Both
    // halves of the write count: "car3bought 0" earns nothing, and neither does "carbought 1",
    // which has no car number.
    for (const Case& c : cases)
        EXPECT_EQ(messageForWrite(c.write).value_or(""), c.message) << c.write;
}

// The open-world maps open while the points pass their prices, when the garage starts; the window names
// what has opened since the player last saw the garage, and only that.
TEST(Screens, AMapThatThePointsHaveOpenedSinceTheLastVisitIsNamed) {
    struct Visit {
        int points;
        const char* message;  // empty: none
    };
    // The visits of one case share a launch and a Screens, so what was seen earlier carries over.
    // The totals bracket the prices: 46000 names only Beach city while 50000 adds Japan city 1, so
    // the latter opens above 46000 and by 50000.
    struct Case {
        const char* what;
        std::vector<Visit> visits;
    } cases[] = {
        {"points earned past two prices",
         {{0, ""},
          {50000, "Unlocked: Beach city, Japan city 1"},
          {50000, ""},
          {80000, "Unlocked: Japan city 2"}}},
        {"open before the first visit seen", {{80000, ""}, {80000, ""}}},
        {"locked again by spending, then earned back",
         {{46000, ""}, {1000, ""}, {46000, "Unlocked: Beach city"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingDiagnostics diagnostics;
        LaunchOptions options;
        options.contentRoot = TARMAC_CONTENT_DIR;
        options.prefsPath = ":memory:";
        LoadReport report;
        auto launch =
            Launch::create({&gameRegistry(), [] { return makeLaunchState(); }}, options, diagnostics, report);
        ASSERT_TRUE(launch);
        Engine& engine = launch->engine();
        Screens screens;
        for (const Visit& visit : c.visits) {
            SCOPED_TRACE(visit.points);
            // What the window reads after a frame is the trace since the frame before, the load included.
            std::size_t cursor = engine.trace().entries().size();
            // The points must be stored before the load, because the garage compares them with the
            // prices as it starts.
            engine.prefs().setInt(keys::points, visit.points);
            engine.loadScene(SceneSet::OpenWorld, 0);
            std::string shown;
            // The message may appear on any of the three frames, so the latest one seen is kept.
            // Moving the cursor after each frame keeps old trace entries from being read twice.
            for (int i = 0; i < 3; ++i) {
                engine.frame(1.0 / 60);
                screens.frame(engine, cursor, false);
                if (const std::string* now = screens.toasts().current()) shown = *now;
                cursor = engine.trace().entries().size();
            }
            EXPECT_EQ(shown, visit.message);
            // Five seconds (300 / 60) pass for the toasts alone, so this visit's message is gone
            // before the next visit, which may expect none.
            for (int i = 0; i < 300; ++i)
                screens.toasts().frame(1.0 / 60);
        }
    }
}

TEST(Toasts, AShopPressWithoutThePointsSaysWhatItNeedsAndAPurchaseSaysItWasMade) {
    // The button keeps a pointer to this operation, so it has to outlive every press below.
    OperationInfo buy{"BuyCar2", {}};
    MenuButton button;
    button.caption = "Car 2: 25000";
    button.operation = &buy;

    // Pressed at the end of one frame; the next frame delivers it, and its writes are read before `frame`.
    Toasts refused;
    refused.pressed(button);
    EXPECT_EQ(refused.current(), nullptr);
    // The refusal arrives as a sound in the trace; the 25000 in the message comes from the
    // caption, after the colon.
    refused.traced({TraceKind::Sound, "play FailedPurchase"});
    refused.frame(1.0 / 60);
    ASSERT_NE(refused.current(), nullptr);
    EXPECT_EQ(*refused.current(), "Needs 25000 points");
    for (int i = 0; i < 200; ++i)
        refused.frame(1.0 / 60);
    EXPECT_EQ(refused.current(), nullptr) << "a message goes after a few seconds";

    Toasts bought;
    bought.pressed(button);
    // The points write earns no message of its own; the car2bought write does, and it also settles
    // the pending press.
    bought.traced({TraceKind::Store, "points 5000"});
    bought.traced({TraceKind::Store, "car2bought 1"});
    bought.frame(1.0 / 60);
    ASSERT_NE(bought.current(), nullptr);
    EXPECT_EQ(*bought.current(), "Car bought");
    for (int i = 0; i < 200; ++i)
        bought.frame(1.0 / 60);
    EXPECT_EQ(bought.current(), nullptr) << "and no refusal follows";

    // The garage's buttons give the price in the hint under the caption.
    button.caption = "Buy car 2";
    button.hint = "25000 points";
    // No trace entry is given here: a press followed by a frame without a purchase is enough for
    // the refusal.
    Toasts hinted;
    hinted.pressed(button);
    hinted.frame(1.0 / 60);
    ASSERT_NE(hinted.current(), nullptr);
    EXPECT_EQ(*hinted.current(), "Needs 25000 points");
}

TEST(SettingsScreen, AKeyTakenFromAnotherActionOfTheSameMomentSwapsWithIt) {
    RecordingDiagnostics diagnostics;
    auto store = SqlitePrefsStore::open(":memory:", diagnostics);
    PlayerSettings settings(*store, diagnostics);
    auto key = [&](KeyAction a) { return settings.get(bindingOf(a).setting); };
    SettingsScreen screen;
    screen.show();
    screen.tap(100 + 3, settings);  // the Keys page
    // The screen is laid out afresh for each tap, so a binding is tapped only if its button,
    // numbered 400 plus the action, is really on the open page.
    auto tapBinding = [&](KeyAction a) {
        auto shown = screen.screen({1280, 720}, settings);
        for (const OverlayButton& b : shown.buttons)
            if (b.id == 400 + static_cast<int>(a)) return screen.tap(b.id, settings);
        ADD_FAILURE() << "no button for the binding";
        return false;
    };

    tapBinding(KeyAction::Horn);
    EXPECT_TRUE(screen.waitingForKey());
    // True means the key was taken as the new binding; the Esc press further down returns false
    // and leaves the stored key alone.
    EXPECT_TRUE(screen.keyPressed(SDL_SCANCODE_W, settings));
    EXPECT_EQ(key(KeyAction::Horn), SDL_SCANCODE_W);
    EXPECT_EQ(key(KeyAction::Throttle), SDL_SCANCODE_H) << "the throttle takes the horn's old key";
    EXPECT_EQ(key(KeyAction::WalkForward), SDL_SCANCODE_W) << "walking is another moment";

    tapBinding(KeyAction::Pause);
    EXPECT_FALSE(screen.keyPressed(SDL_SCANCODE_ESCAPE, settings)) << "Esc gives up waiting";
    EXPECT_FALSE(screen.waitingForKey());
    EXPECT_EQ(key(KeyAction::Pause), SDL_SCANCODE_P);

    // Loaded after the edits. W is now stored for both Horn and WalkForward, and the plain lookup
    // answers Horn; Esc answers Pause although the stored key is P.
    KeyMap map;
    map.load(settings);
    EXPECT_EQ(map.actionOf(SDL_SCANCODE_W), KeyAction::Horn);
    EXPECT_EQ(map.actionOf(SDL_SCANCODE_ESCAPE), KeyAction::Pause) << "Esc always pauses";
}

}  // namespace
}  // namespace tarmac::frontend
