/*
 * Gives the waypoint driver hand-set positions, headings and speeds and checks the steering,
 * throttle, brake and target index that come back. The last test instead alternates drive() and
 * world.step(), so the driver's inputs move a simulated rig. The driver keeps its target between
 * calls, so the order of updates within a test matters.
 */
#include "physics/waypoint_driver.hpp"

#include <gtest/gtest.h>

#include "physics_fixtures.hpp"

namespace tarmac::physics {
namespace {

WaypointRoute route(std::vector<Vec3> points, bool loop = true) {
    WaypointRoute r;
    r.waypoints = std::move(points);
    r.arriveRadius = 5;
    r.cruiseKmh = 60;
    r.loop = loop;
    return r;
}

TEST(WaypointDriver, SteersTowardsTheTarget) {
    struct Case {
        const char* name;
        Vec3 target;
        float steerAtLeast, steerAtMost;
    };
    // The car sits at the origin facing +z. At 45 degrees the steering is already at full lock,
    // while 3 m aside over 50 m, about 3.4 degrees, gives only a little. The point behind has a
    // sideways share of just 1/50, yet must still give full lock, to its own side.
    const Case cases[] = {
        {"ahead", {0, 0, 50}, -0.01f, 0.01f},
        {"to the right", {50, 0, 50}, 0.99f, 1},
        {"a little left", {-3, 0, 50}, -0.2f, -0.05f},
        {"behind on the left", {-1, 0, -50}, -1, -0.99f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WaypointDriver driver(route({c.target}));
        VehicleInput in = driver.update({0, 0, 0}, {0, 0, 1}, 0);
        EXPECT_GE(in.steer, c.steerAtLeast);
        EXPECT_LE(in.steer, c.steerAtMost);
        EXPECT_GT(in.throttle, 0);
        EXPECT_EQ(in.brake, 0);
    }
}

TEST(WaypointDriver, SlowsForCornersAndBrakesWhenTooFast) {
    WaypointDriver driver(route({{0, 0, 100}}));
    EXPECT_EQ(driver.update({}, {0, 0, 1}, 20).throttle, 1);
    VehicleInput fast = driver.update({}, {0, 0, 1}, 100);
    EXPECT_EQ(fast.throttle, 0);
    EXPECT_GT(fast.brake, 0.9f);
    // 50 km/h is fine on the straight, too fast for a right angle.
    EXPECT_GT(driver.update({}, {0, 0, 1}, 50).throttle, 0.5f);
    EXPECT_GT(driver.update({}, {1, 0, 0}, 50).brake, 0);
}

TEST(WaypointDriver, MovesOnWithinTheRadiusAndLoops) {
    WaypointDriver driver(route({{0, 0, 10}, {10, 0, 10}, {10, 0, 0}}));
    driver.update({0, 0, 0}, {0, 0, 1}, 0);
    EXPECT_EQ(driver.target(), 0u);
    // Height does not count: 4 m away on the ground is within reach.
    driver.update({0, 30, 6}, {0, 0, 1}, 0);
    EXPECT_EQ(driver.target(), 1u);
    // 3 m from the second point; the next update, about 1.4 m from the last one, wraps the index
    // to 0.
    driver.update({10, 0, 7}, {0, 0, 1}, 0);
    EXPECT_EQ(driver.target(), 2u);
    driver.update({9, 0, 1}, {0, 0, 1}, 0);
    EXPECT_EQ(driver.target(), 0u);
    EXPECT_FALSE(driver.finished());
}

TEST(WaypointDriver, StopsAtTheEndOfAnOpenRoute) {
    WaypointDriver driver(route({{0, 0, 10}}, false));
    // One metre short of the only point: reaching it and braking fully happen in the same update.
    VehicleInput in = driver.update({0, 0, 9}, {0, 0, 1}, 40);
    EXPECT_TRUE(driver.finished());
    EXPECT_EQ(in.throttle, 0);
    EXPECT_EQ(in.brake, 1);

    // This route loops, but with no point to aim at the driver must brake.
    WaypointDriver empty(route({}));
    EXPECT_EQ(empty.update({}, {0, 0, 1}, 10).brake, 1);
}

TEST(WaypointDriver, DrivesARigRoundASquare) {
    PhysicsWorld world;
    world.createBody(fixtures::groundDesc());
    VehicleDesc d;
    d.position = {0, 1, 0};
    d.preset = HandlingPreset::SemiArcade;
    VehicleRig rig(world, d);
    WaypointDriver driver(route({{0, 0, 40}, {40, 0, 40}, {40, 0, 0}, {0, 0, 0}}));
    int reached = 0;
    std::size_t target = driver.target();
    for (int i = 0; i < 40 / fixtures::kStep && reached < 5; ++i) {
        driver.drive(rig);
        world.step(fixtures::kStep);
        // Five changes are the targets 1, 2, 3, 0 and 1 again, within 40 simulated seconds.
        if (driver.target() != target) {
            ++reached;
            target = driver.target();
        }
    }
    // A lap and one more corner.
    EXPECT_EQ(reached, 5);
}

}  // namespace
}  // namespace tarmac::physics
