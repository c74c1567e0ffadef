// Where interface elements land, how pointers become touches, and how the driving controls combine.
#include <gtest/gtest.h>

#include "frontend/driving_controls.hpp"
#include "frontend/touch_tracker.hpp"
#include "frontend/ui_layout.hpp"

namespace tarmac::frontend {
namespace {

// A rect's offset runs from its anchor to its centre, with y up, while the placed rect gives its
// top left corner with y down. At 720p the counter's centre is at x 1280 - 140 = 1140 and 40 below
// the top, so its corner is 1140 - 100 = 1040 and 40 - 24 = 16. At 1080p offsets and sizes grow by
// 1080 / 720 = 1.5, but the anchor stays on the window's edge.
TEST(UiLayout, RectsSitOnTheirAnchorsAndScaleWithTheWindowHeight) {
    struct Case {
        UiRect rect;
        Vec2 screen;
        ScreenRect want;
    } cases[] = {
        // The coin counter of the garage: top right, 140 px in and 40 px down at 720p.
        {{{1, 1}, {-140, -40}, {200, 48}}, {1280, 720}, {1040, 16, 200, 48}},
        {{{1, 1}, {-140, -40}, {200, 48}}, {1920, 1080}, {1560, 24, 300, 72}},
        {{{0, 0}, {40, 40}, {64, 64}}, {1280, 720}, {8, 648, 64, 64}},
        {{{0.5f, 0.5f}, {0, 0}, {1280, 720}}, {1280, 720}, {0, 0, 1280, 720}},
    };
    for (const Case& c : cases) {
        ScreenRect r = place(c.rect, c.screen);
        EXPECT_FLOAT_EQ(r.x, c.want.x);
        EXPECT_FLOAT_EQ(r.y, c.want.y);
        EXPECT_FLOAT_EQ(r.w, c.want.w);
        EXPECT_FLOAT_EQ(r.h, c.want.h);
    }
}

// The 44 high button grows to 48 by taking 2 pixels above and 2 below. Its width is past the
// minimum already and must stay 200, so each side is widened on its own.
TEST(UiLayout, HitTargetsAreAtLeastFingerSizedAboutTheSameCentre) {
    ScreenRect small = place({{0.5f, 0.5f}, {0, 0}, {200, 44}}, {1280, 720});
    ScreenRect hit = hitTarget(small, {1280, 720});
    EXPECT_FLOAT_EQ(hit.h, 48);
    EXPECT_FLOAT_EQ(hit.w, 200);
    EXPECT_FLOAT_EQ(hit.center().y, small.center().y);
    // At 1080p a finger covers 72 pixels.
    EXPECT_FLOAT_EQ(hitTarget(place({{0, 0}, {}, {10, 10}}, {1920, 1080}), {1920, 1080}).w, 72);
}

// The window's pointer id 5 becomes finger 0, the first free number. Each call of nextFrame closes
// a frame: movement is counted since the frame before, and a lifted finger is reported once as
// ended and then dropped.
TEST(TouchTracker, AFingerBeginsMovesStaysAndEndsOncePerFrame) {
    TouchTracker t;
    t.down(5, {100, 200});
    auto f1 = t.nextFrame();
    ASSERT_EQ(f1.size(), 1u);
    EXPECT_EQ(f1[0].phase, TouchPhase::Began);
    EXPECT_EQ(f1[0].fingerId, 0);
    t.move(5, {110, 195});
    auto f2 = t.nextFrame();
    EXPECT_EQ(f2[0].phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(f2[0].deltaPosition.x, 10);
    EXPECT_FLOAT_EQ(f2[0].deltaPosition.y, -5);
    EXPECT_EQ(t.nextFrame()[0].phase, TouchPhase::Stationary);
    t.up(5, {110, 195});
    EXPECT_EQ(t.nextFrame()[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(t.nextFrame().empty());
}

// Press and lift both arrive before the first frame is taken, so the end has to wait for the next
// one; game code would otherwise miss the press. The negative pointer id is an ordinary key here.
TEST(TouchTracker, ATapWithinOneFrameStillBeginsBeforeItEndsAndIdsAreReused) {
    TouchTracker t;
    t.down(-1, {10, 10});
    t.down(7, {50, 50});
    t.up(-1, {10, 10});
    auto f1 = t.nextFrame();
    ASSERT_EQ(f1.size(), 2u);
    EXPECT_EQ(f1[0].phase, TouchPhase::Began);
    EXPECT_EQ(f1[1].fingerId, 1);
    auto f2 = t.nextFrame();
    EXPECT_EQ(f2[0].phase, TouchPhase::Ended);
    // Finger 0 is free again once its end has been reported.
    t.down(9, {1, 1});
    // The second finger is still down and keeps its place at the front. The new one comes last
    // though its number is lower, so a place in the list is not a finger id.
    auto f3 = t.nextFrame();
    ASSERT_EQ(f3.size(), 2u);
    EXPECT_EQ(f3[1].fingerId, 0);
    t.cancelAll();
    for (const Touch& x : t.nextFrame())
        EXPECT_EQ(x.phase, TouchPhase::Canceled);
    EXPECT_TRUE(t.nextFrame().empty());
}

TEST(DrivingControls, KeysButtonsAndPadCombineWithinRange) {
    DrivingSources s;
    s.keyRight = true;
    s.padSteer = 0.7f;
    s.padBrake = 0.4f;
    s.keyHandbrake = true;
    DrivingInput in = combine(s);
    EXPECT_FLOAT_EQ(in.steer, 1);
    EXPECT_FLOAT_EQ(in.throttle, 0);
    EXPECT_FLOAT_EQ(in.brake, 0.4f);
    EXPECT_TRUE(in.handbrake);
    s = {};
    // Opposite keys cancel to straight ahead, neither one winning.
    s.keyLeft = s.keyRight = true;
    s.held[static_cast<int>(DriveButton::Throttle)] = true;
    in = combine(s);
    EXPECT_FLOAT_EQ(in.steer, 0);
    EXPECT_FLOAT_EQ(in.throttle, 1);
}

TEST(DrivingControls, FingersHoldTheButtonsTheyAreOnUntilTheyLift) {
    Vec2 screen{1280, 720};
    // Placed rects count y from the top and touches from the bottom, so a button's centre is
    // flipped before a finger is put on it.
    auto centre = [&](DriveButton b) { return flipY(place(driveButtonRect(b), screen).center(), screen); };
    std::vector<Touch> touches{{0, TouchPhase::Stationary, centre(DriveButton::Left), {}},
                               {1, TouchPhase::Moved, centre(DriveButton::Throttle), {}},
                               {2, TouchPhase::Ended, centre(DriveButton::Brake), {}}};
    auto held = heldDriveButtons(touches, screen);
    EXPECT_TRUE(held[static_cast<int>(DriveButton::Left)]);
    EXPECT_TRUE(held[static_cast<int>(DriveButton::Throttle)]);
    EXPECT_FALSE(held[static_cast<int>(DriveButton::Right)]);
    // A touch in its ended phase still carries a position over the brake, but must no longer hold
    // it.
    EXPECT_FALSE(held[static_cast<int>(DriveButton::Brake)]);
    // Steering sits on the left half, the pedals on the right, every one finger-sized.
    for (DriveButton b : kDriveButtons) {
        ScreenRect r = place(driveButtonRect(b), screen);
        bool left = b == DriveButton::Left || b == DriveButton::Right;
        // Comparing with the flag checks both halves at once: steering must be left of the middle,
        // and a pedal must not be.
        EXPECT_EQ(r.center().x < screen.x / 2, left);
        EXPECT_GE(std::min(r.w, r.h), kFingerSize);
    }
}

TEST(DrivingControls, ThePlayersLayoutMovesTheControlsAndTheSliderSteersByHowFarItIsHeld) {
    Vec2 screen{1280, 720};
    // Left-handed, the controls swap sides; bigger pedals stay in the window and keep clear of the steering.
    DriveLayout swapped{false, 1.5f, true};
    for (DriveButton b : kDriveButtons) {
        ScreenRect r = place(driveButtonRect(b, swapped), screen);
        bool steer = b == DriveButton::Left || b == DriveButton::Right;
        EXPECT_EQ(r.center().x > screen.x / 2, steer);
        EXPECT_GE(r.x, 0);
        EXPECT_LE(r.x + r.w, screen.x);
        EXPECT_GE(r.y, 0);
    }
    // The size factor is checked against the default layout's pedal, so the base size can change
    // without touching this test.
    EXPECT_FLOAT_EQ(place(driveButtonRect(DriveButton::Throttle, swapped), screen).h,
                    place(driveButtonRect(DriveButton::Throttle), screen).h * 1.5f);

    DriveLayout slider{true, 1, false};
    ScreenRect strip = place(driveButtonRect(DriveButton::Left, slider), screen);
    // The strip takes the left button's rect, and the right one shrinks to no width so that it
    // can't be hit.
    EXPECT_EQ(place(driveButtonRect(DriveButton::Right, slider), screen).w, 0)
        << "one strip, not two buttons";
    // A finger 0.2 of the strip off centre steers by half. At that rate the end, 0.5 off, would
    // give 1.25, but full steering is 1, so the value levels off before the ends.
    struct Case {
        float across;  // 0 at the strip's left end, 1 at its right end
        float steer;
    } cases[] = {{0.5f, 0}, {0.7f, 0.5f}, {0.3f, -0.5f}, {1.0f, 1}, {0.0f, -1}};
    for (const Case& c : cases) {
        // The right end is pulled in by a thousandth of the width to keep the finger inside the
        // strip.
        Vec2 at{strip.x + strip.w * std::min(c.across, 0.999f), strip.center().y};
        std::vector<Touch> held{{0, TouchPhase::Stationary, flipY(at, screen), {}}};
        EXPECT_NEAR(sliderSteer(held, screen, slider), c.steer, 0.01f) << c.across;
        auto buttons = heldDriveButtons(held, screen, slider);
        // A finger on the strip must not also count as a held button, or a slight turn would be
        // joined by a full one.
        EXPECT_FALSE(buttons[static_cast<int>(DriveButton::Left)] ||
                     buttons[static_cast<int>(DriveButton::Right)]);
    }
    EXPECT_EQ(sliderSteer({}, screen, slider), 0);
}

// Braking with the key has to drop the automatic throttle to 0, or the car would push against its
// own brake.
TEST(DrivingControls, AutoAccelerateHoldsTheThrottleUnlessBraking) {
    DrivingSources s;
    s.autoAccelerate = true;
    EXPECT_FLOAT_EQ(combine(s).throttle, 1);
    s.keyBrake = true;
    DrivingInput in = combine(s);
    EXPECT_FLOAT_EQ(in.throttle, 0);
    EXPECT_FLOAT_EQ(in.brake, 1);
}

}  // namespace
}  // namespace tarmac::frontend
