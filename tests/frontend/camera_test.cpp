// The chase view behind a driven car and the showroom's orbit: springs that lag and settle, a view that
// stays in front of walls, and never a non-finite number whatever the car or the clock does.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "frontend/camera/chase_camera.hpp"
#include "frontend/camera/orbit_camera.hpp"
#include "frontend/camera/spring.hpp"
#include "frontend/input/orbit_drag.hpp"
#include "frontend/ui/layout.hpp"
#include "frontend/ui/showroom_frame.hpp"
#include "frontend/view_math.hpp"

namespace tarmac::frontend {
namespace {

// Drives the two cameras with made-up car poses, drags, touches and window sizes, and checks the
// poses and screen areas that come back. The cameras keep state between calls, so each update
// stands for one frame and the order of calls matters. The showroom tests chain several parts: the
// panels on show decide the clear area, the area limits the orbit camera's framing, and the
// resulting pose is projected back to pixels to see whether the car fits. Touch gestures reach the
// same orbit camera through the drag follower.
constexpr float kFrame = 1.0f / 60;
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

// The heading is in degrees about the vertical axis: 0 faces +z and 90 faces +x.
Pose carAt(Vec3 position, float heading) {
    return {position, Quat::euler({0, heading, 0})};
}

// Turns the forward axis by the view's rotation and measures its direction on the ground, ignoring
// how far the view is tipped. The arguments are x then z, so that 0 means +z as in carAt; the
// result lies between -180 and 180.
float headingOf(const CameraPose& p) {
    Vec3 f = p.rotation.rotate({0, 0, 1});
    return std::atan2(f.x, f.z) * kRadToDeg;
}

TEST(ChaseCamera, TrailsTheCarAndSettlesBehindIt) {
    ChaseCamera chase;
    const ChaseParams& p = chase.params();
    CameraPose pose = chase.update(carAt({0, 0, 0}, 0), kFrame, {});
    EXPECT_NEAR(pose.position.z, -p.distance, 1e-4f) << "a new car starts with the view at rest behind it";
    // The car jumps ahead: the view follows on its spring rather than at once, and settles without overshoot.
    float z = chase.update(carAt({0, 0, 10}, 0), kFrame, {}).position.z;
    // Rest would now be at 10 minus the distance. After a single frame the view must still be more
    // than 5 m short of that.
    EXPECT_LT(z, 10 - p.distance - 5);
    for (int i = 0; i < 240; ++i) {
        float next = chase.update(carAt({0, 0, 10}, 0), kFrame, {}).position.z;
        // Each step may go forward or stand still, within a small tolerance, and may not pass the
        // resting place. Together the two checks rule out any swinging.
        EXPECT_GE(next, z - 1e-4f);
        EXPECT_LE(next, 10 - p.distance + 1e-3f);
        z = next;
    }
    EXPECT_NEAR(z, 10 - p.distance, 0.01f);
}

TEST(ChaseCamera, LagsIntoATurnLooksIntoItAndWidensWithSpeed) {
    ChaseCamera chase;
    Vec3 at{};
    float heading = 0;
    CameraPose pose = chase.update(carAt(at, heading), kFrame, {});
    float restFov = pose.fieldOfView;
    // Two seconds at 30 m/s, turning right at 40 degrees a second.
    for (int i = 0; i < 120; ++i) {
        // The 120 frames turn the car by 80 degrees in all and move it half a metre each. The
        // heading stays below 180, so it can be compared with the results of atan2 without
        // wrapping.
        heading += 40 * kFrame;
        at += Vec3{std::sin(heading * kDegToRad), 0, std::cos(heading * kDegToRad)} * (30 * kFrame);
        pose = chase.update(carAt(at, heading), kFrame, {});
    }
    Vec3 fromCar = pose.position - at;
    // The offset from the car is negated to give the direction from the view towards the car,
    // which can be compared with the car's own heading.
    float viewHeading = std::atan2(-fromCar.x, -fromCar.z) * kRadToDeg;
    EXPECT_LT(viewHeading, heading - 2) << "the view's heading trails the car's round the turn";
    EXPECT_GT(headingOf(pose), viewHeading) << "and it aims into the turn, ahead of where it stands";
    EXPECT_GT(pose.fieldOfView, restFov + 5);
    // Straight on again, the view comes round behind the car.
    for (int i = 0; i < 240; ++i)
        pose = chase.update(carAt(at, heading), kFrame, {});
    // The car's pose was held still through those 240 frames, so the view had four seconds to
    // close the gap.
    fromCar = pose.position - at;
    EXPECT_NEAR(std::atan2(-fromCar.x, -fromCar.z) * kRadToDeg, heading, 0.5f);
}

TEST(ChaseCamera, StaysInFrontOfAWallBehindTheCar) {
    ChaseCamera chase;
    // A wall across z = -3 behind a car at the origin facing +z.
    auto wall = [](Vec3 origin, Vec3 direction, float length) -> std::optional<float> {
        // A ray that runs level with the wall or away from it cannot hit. Leaving here also keeps
        // the division below from dividing by zero.
        if (direction.z >= 0) return std::nullopt;
        // Gives the distance along the ray to the plane z = -3. From z = 0 straight back, with
        // direction z = -1, it is (-3 - 0) / -1 = 3. A hit behind the origin or past the asked
        // length counts as none.
        float t = (-3 - origin.z) / direction.z;
        if (t < 0 || t > length) return std::nullopt;
        return t;
    };
    CameraPose pose{};
    for (int i = 0; i < 60; ++i)
        pose = chase.update(carAt({0, 0, 0}, 0), kFrame, wall);
    EXPECT_GT(pose.position.z, -3 + 0.2f);
    EXPECT_LT(pose.position.z, -1) << "but still behind the car";
    // With the wall gone the view is back at rest at once.
    EXPECT_NEAR(chase.update(carAt({0, 0, 0}, 0), kFrame, {}).position.z, -chase.params().distance, 1e-3f);
}

TEST(ChaseCamera, GivesOnlyFiniteViewsWhateverTheCarAndClockDo) {
    ChaseCamera chase;
    // One ordinary update first gives the springs a real state that the bad input could spoil.
    chase.update(carAt({1, 0, 1}, 30), kFrame, {});
    struct Case {
        const char* what;
        Pose car;
        float dt;
    } cases[] = {
        {"a car with a nan position", {{kNan, 0, 0}, {}}, kFrame},
        {"a car with an infinite turn", {{0, 0, 0}, {0, INFINITY, 0, 1}}, kFrame},
        {"a nan frame time", carAt({2, 0, 2}, 30), kNan},
        {"a negative frame time", carAt({2, 0, 2}, 30), -1},
        {"a stalled frame", carAt({400, 0, 400}, -120), 1000},
        {"no time at all", carAt({400, 0, 400}, -120), 0},
        {"a car on its nose", {{0, 0, 0}, Quat::euler({90, 0, 0})}, kFrame},
    };
    // All the cases run on the same camera in turn, so a non-finite number that got into its state
    // would also show in the cases after it.
    for (const Case& c : cases) {
        // The frame time doubles as the strength of the shake, so the shake is given the nan,
        // negative and huge values too.
        chase.shake(c.dt);
        EXPECT_TRUE(finite(chase.update(c.car, c.dt, {}))) << c.what;
    }
}

TEST(ChaseCamera, AHardHitShakesTheViewBriefly) {
    ChaseCamera chase;
    Pose car = carAt({0, 0, 0}, 0);
    Vec3 still{};
    for (int i = 0; i < 30; ++i)
        still = chase.update(car, kFrame, {}).position;
    chase.shake(1);
    // The largest offset over ten frames is kept, because a shake may pass close to the resting
    // place in any single frame.
    float moved = 0;
    for (int i = 0; i < 10; ++i)
        moved = std::max(moved, length(chase.update(car, kFrame, {}).position - still));
    EXPECT_GT(moved, 0.1f);
    for (int i = 0; i < 60; ++i)
        chase.update(car, kFrame, {});
    EXPECT_LT(length(chase.update(car, kFrame, {}).position - still), 0.01f) << "over within a second";
}

TEST(OrbitCamera, DragsTurnAndTipItZoomKeepsItsBoundsAndLeftAloneItTurnsByItself) {
    OrbitCamera orbit;
    OrbitParams p;
    CameraPose start = orbit.update(kFrame);
    EXPECT_NEAR(length(start.position - p.centre), p.distance, 1e-3f);
    orbit.drag(100, 0);
    // A sideways drag turns the view by its length times the drag rate, in degrees.
    EXPECT_NEAR(orbit.heading(), p.heading + 100 * p.dragRate, 1e-3f);
    orbit.drag(0, 10000);
    EXPECT_LT(orbit.update(kFrame).position.y, p.centre.y + p.furthest) << "tipped no further than its top";
    // One bad component must not spoil the view, even though the other one is a normal number.
    orbit.drag(kNan, 5);
    EXPECT_TRUE(finite(orbit.update(kFrame)));

    orbit.zoom(0.01f);
    EXPECT_FLOAT_EQ(orbit.distance(), p.nearest);
    orbit.zoom(1000);
    EXPECT_FLOAT_EQ(orbit.distance(), p.furthest);
    // Neither value is a usable factor, so the distance must stay where the last zoom left it. A
    // negative factor simply multiplied and clamped would have jumped to the nearest distance
    // instead.
    orbit.zoom(-1);
    orbit.zoom(kNan);
    EXPECT_FLOAT_EQ(orbit.distance(), p.furthest);

    float held = orbit.heading();
    for (int i = 0; i < 60; ++i)
        orbit.update(kFrame);
    EXPECT_FLOAT_EQ(orbit.heading(), held) << "it waits a moment after the last drag";
    for (int i = 0; i < 300; ++i)
        orbit.update(kFrame);
    // The difference is wrapped because the heading may pass the end of its range while the view
    // turns by itself.
    EXPECT_GT(wrapDegrees(orbit.heading() - held), 10);
    EXPECT_NEAR(length(orbit.update(kFrame).focus - p.centre), 0, 1e-5f) << "always looking at the car";
}

// The garage keeps the middle of the window clear of its panels; the car on show, turned any way, must stay
// inside that middle at every window shape, or inside the wider room beside the panels shown (framed off
// the window's middle), until the player zooms in to look closer.
TEST(OrbitCamera, KeepsTheCarInsideTheWindowsClearMiddleAtEveryShape) {
    const Vec2 windows[] = {{800, 600}, {1024, 768}, {960, 720}, {1280, 720}, {2340, 1080}, {2560, 1080}};
    // A long saloon's box, 4.6 m by 1.9 m by 1.5 m, standing on the floor.
    const Vec3 half{0.95f, 0.75f, 2.3f}, middle{0, 0.75f, 0};
    for (Vec2 window : windows) {
        // A panel right beside the car's rect and nothing on the left: the room is off the middle.
        const ScreenRect car = showroomCarRect(window);
        // The panel fills the width from the car's rect to the window's right edge, so the free
        // room can grow to the left alone.
        const ScreenRect panel{car.x + car.w, window.y / 2 - 50, window.x - car.x - car.w, 100};
        const ScreenRect areas[] = {car, showroomCarArea(window, {&panel, 1})};
        for (const ScreenRect& clear : areas) {
            SCOPED_TRACE(testing::Message()
                         << window.x << "x" << window.y << " in " << clear.x << "+" << clear.w);
            ASSERT_GT(clear.w, 0);
            OrbitCamera orbit;
            for (float heading = 0; heading < 360; heading += 30) {
                // Dividing the angle by the drag rate gives the drag that turns the view by
                // exactly 30 degrees, so the loop goes once round the car in twelve steps.
                orbit.drag(30 / OrbitParams{}.dragRate, 0);
                // The limits are fractions of the window, not pixels, and have to be set before
                // the update that works out the pose.
                orbit.keepWithin({clear.w / window.x, clear.h / window.y}, window.x / window.y);
                CameraPose pose = orbit.update(kFrame);
                // Read from right to left: a point is first brought into the view, then projected,
                // then shifted so that the picture's middle falls on the middle of the clear area.
                Mat4 toScreen = offCentre(perspective(pose.fieldOfView, window.x / window.y, 0.1f, 100),
                                          {clear.center().x / window.x, clear.center().y / window.y}) *
                                viewFrom(pose.position, pose.rotation);
                for (int corner = 0; corner < 8; ++corner) {
                    // The three bits of the number pick the sides of the box, so 0 to 7 visit each
                    // corner once. Corner 5, binary 101, is +x, -y, +z.
                    Vec3 c{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                           corner & 4 ? half.z : -half.z};
                    Vec3 ndc = toScreen.project(middle + c);
                    // Maps the range -1 to 1 onto the window's pixels. The vertical axis is
                    // flipped: 1 is the top edge, which is pixel 0.
                    Vec2 at{(ndc.x + 1) / 2 * window.x, (1 - ndc.y) / 2 * window.y};
                    EXPECT_TRUE(clear.contains(at)) << "corner " << corner << " at " << at.x << ", " << at.y
                                                    << " heading " << orbit.heading();
                }
            }
            // The player's zoom wins over the framing limit set above, so the view goes all the
            // way to the nearest distance.
            orbit.zoom(0.01f);
            EXPECT_FLOAT_EQ(length(orbit.update(kFrame).position - OrbitParams{}.centre),
                            OrbitParams{}.nearest)
                << "the player may still look closer";
        }
    }
}

TEST(ShowroomFraming, GlidesToTheRoomPanelsLeaveAndTakesANewWindowsRoomAtOnce) {
    const Vec2 window{1024, 768};
    const ScreenRect car = showroomCarRect(window);
    const ScreenRect panel{car.x + car.w, car.y, window.x - car.x - car.w, 100};
    const ScreenRect open = showroomCarArea(window, {}), beside = showroomCarArea(window, {&panel, 1});
    ShowroomFraming framing;
    EXPECT_EQ(framing.update(window, {}, false, kFrame).x, open.x) << "the view starts framed";
    // A panel opens: a quarter second later the framing has come nine tenths of the way.
    ScreenRect area;
    // Fifteen frames of 1/60 s make the quarter second, after which a tenth of the way is left. If
    // the two areas lay 100 pixels apart, the framing would be 10 from its goal.
    for (int frame = 0; frame < 15; ++frame)
        area = framing.update(window, {&panel, 1}, true, kFrame);
    EXPECT_NEAR(area.x, beside.x + (open.x - beside.x) / 10, 1.0f);
    EXPECT_NEAR(area.w, beside.w + (open.w - beside.w) / 10, 1.0f);
    const Vec2 wide{2340, 1080};
    // The panel is gone in this call as well, yet nothing glides: with a new window size the old
    // area is no sensible place to start from.
    EXPECT_EQ(framing.update(wide, {}, true, kFrame).x, showroomCarArea(wide, {}).x) << "a new size at once";
}

TEST(ShowroomCarArea, WidensIntoTheRoomBesideThePanelsUpToWhatTheCarNeeds) {
    const Vec2 window{1024, 768};
    const ScreenRect car = showroomCarRect(window);
    const float s = uiScale(window), gap = kShowroomGap * s, widest = kShowroomCarSize.x * s;
    // Builds a panel that begins 20 pixels below the top of the car's band, so it lies at the
    // car's height and takes room from it.
    auto beside = [&](float x, float w) { return ScreenRect{x, car.y + 20, w, 60}; };
    struct Case {
        const char* what;
        std::vector<ScreenRect> parts;
        float left, width;
    };
    const ScreenRect safe = safeArea(window);
    // In the first case the panels end at 300 and begin at 800, so 500 is free, less one gap at
    // each side. In the third, a centred area would run into the panel at 640, so it slides left
    // until its right edge is one gap short of it. The labels in the fourth only touch the band's
    // edges, which does not count as overlapping.
    const Case cases[] = {
        {"panels at both sides", {beside(0, 300), beside(800, 224)}, 300 + gap, 500 - 2 * gap},
        {"a wide room is kept to the car's widest, in the middle", {}, (window.x - widest) / 2, widest},
        {"one side's panel pushes the room aside",
         {beside(0, 20), beside(640, 384)},
         640 - gap - widest,
         widest},
        {"a label over the band's top or below it takes none",
         {{0, car.y - 60, 500, 60}, {0, car.y + car.h, 500, 40}},
         (window.x - widest) / 2,
         widest},
        {"a menu over the car leaves the car's own rect",
         {beside(0, 300), {400, car.y, 200, 80}},
         car.x,
         car.w},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenRect area = showroomCarArea(window, c.parts);
        // The expected left edge never lies outside the safe area, whatever the case works out.
        EXPECT_NEAR(area.x, std::max(c.left, safe.x), 0.01f);
        EXPECT_NEAR(area.w, c.width, 0.01f);
        // Panels change the area's place and width alone; its top and height stay those of the
        // car's rect.
        EXPECT_EQ(area.y, car.y);
        EXPECT_EQ(area.h, car.h);
    }
}

TEST(OrbitDrag, OneFingerOffTheButtonsTurnsTwoPinchAndAButtonsFingerDoesNothing) {
    auto touch = [](int id, TouchPhase phase, Vec2 at) {
        Touch t;
        t.fingerId = id;
        t.phase = phase;
        t.position = at;
        return t;
    };
    // The drag follower asks this for each finger to learn whether it belongs to a button; here
    // none does.
    auto none = [](int) { return false; };
    OrbitCamera orbit;
    OrbitDrag drag;
    float heading = orbit.heading();
    drag.follow(std::vector{touch(0, TouchPhase::Began, {500, 300})}, none, orbit);
    drag.follow(std::vector{touch(0, TouchPhase::Moved, {540, 300})}, none, orbit);
    EXPECT_NEAR(orbit.heading(), heading + 40 * OrbitParams{}.dragRate, 1e-3f);
    // Lifting the finger ends the gesture, so that it does not count as one of the two in the
    // pinch that follows.
    drag.follow(std::vector{touch(0, TouchPhase::Ended, {540, 300})}, none, orbit);

    // Two fingers spreading apart bring the view nearer.
    float distance = orbit.distance();
    drag.follow(std::vector{touch(1, TouchPhase::Began, {400, 300}), touch(2, TouchPhase::Began, {600, 300})},
                none, orbit);
    drag.follow(std::vector{touch(1, TouchPhase::Moved, {350, 300}), touch(2, TouchPhase::Moved, {650, 300})},
                none, orbit);
    // The fingers go from 200 to 300 pixels apart, and the distance shrinks by the same ratio: 6
    // would become 4.
    EXPECT_NEAR(orbit.distance(), distance * 200 / 300, 1e-3f);
    drag.follow(std::vector{touch(1, TouchPhase::Ended, {350, 300}), touch(2, TouchPhase::Ended, {650, 300})},
                none, orbit);

    // A finger that went down on a button presses it and never turns the view.
    heading = orbit.heading();
    auto onButton = [](int id) { return id == 3; };
    drag.follow(std::vector{touch(3, TouchPhase::Began, {100, 100})}, onButton, orbit);
    // The finger travels 200 pixels, far enough to turn the view plainly if it were followed.
    drag.follow(std::vector{touch(3, TouchPhase::Moved, {300, 100})}, onButton, orbit);
    EXPECT_FLOAT_EQ(orbit.heading(), heading);
}

}  // namespace
}  // namespace tarmac::frontend
