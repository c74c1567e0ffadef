// Where the safety net draws the map's edge, and which way it turns a car it puts back on a road.
#include "physics/safety_net.hpp"

#include <gtest/gtest.h>

namespace tarmac::physics {
namespace {

TEST(SafetyNet, InsideIsInsideAnyTurnedBoxAndAboveItsFloor) {
    SafetyNet net;
    EXPECT_TRUE(net.inside({1e6f, -1e6f, 0})) << "a map without bounds has no edge";
    // 10 × 20 × 100 m, turned 30° about y: its length runs along (0.5, 0, 0.87).
    net.addBox({0, 5, 0}, Quat::axisAngle({0, 1, 0}, 30), {10, 20, 100});
    // Being inside one box is enough, but the gap between boxes is outside: (120, 0, 0) lies in
    // neither.
    net.addBox({200, 5, 0}, {}, {10, 20, 10});
    struct Case {
        Vec3 point;
        bool inside;
    };
    // Sizes are full lengths. (22.5, 0, 38.9) is about 45 m along the turned box, within its half
    // length of 50, while its mirror image is some 39 m off the long axis, past the half width of
    // 5. The floor is at 5 - 10 = -5, just above -5.5.
    for (Case c :
         {Case{{22.5f, 0, 38.9f}, true}, Case{{-22.5f, 0, 38.9f}, false}, Case{{-24.5f, 14, -42.4f}, true},
          Case{{0, -5.5f, 0}, false}, Case{{202, 0, 3}, true}, Case{{120, 0, 0}, false}}) {
        EXPECT_EQ(net.inside(c.point), c.inside) << c.point.x << " " << c.point.y << " " << c.point.z;
    }
}

// The car is turned to the road's longer horizontal axis, in whichever direction is nearer its own
// heading. A square or a plane has no longer axis, so the heading stays and is only levelled.
TEST(SafetyNet, APutBackCarFacesAlongTheRoadTheWayItWasGoing) {
    Collider longRoad;
    longRoad.size = {10, 0.1f, 100};
    Collider crossRoad;
    crossRoad.size = {100, 0.1f, 10};
    Collider pad;
    pad.size = {40, 0.1f, 40};
    Collider plane;
    plane.shape = ColliderShape::Plane;
    const Quat turned = Quat::axisAngle({0, 1, 0}, 30);
    const Vec3 alongTurned = turned.rotate({0, 0, 1});
    struct Case {
        const char* what;
        const Collider& road;
        Quat roadRotation;
        Vec3 carForward;
        Vec3 facing;
    };
    const Case cases[] = {
        {"a turned road, driven along it", longRoad, turned, normalized({0.6f, 0.1f, 0.9f}), alongTurned},
        {"a turned road, driven against it", longRoad, turned, {-0.4f, 0, -1}, -alongTurned},
        {"a road along x", crossRoad, {}, {0.3f, 0, -0.2f}, {1, 0, 0}},
        {"a square pad keeps the car's heading", pad, turned, {0, 0, -1}, {0, 0, -1}},
        {"a plane keeps the car's heading, level", plane, {}, normalized({1, 0.5f, 0}), {1, 0, 0}},
    };
    for (const Case& c : cases) {
        Vec3 got = SafetyNet::alongRoad(c.road, c.roadRotation, c.carForward).rotate({0, 0, 1});
        // Both vectors have unit length, so this allows under one degree of error.
        EXPECT_GT(dot(got, c.facing), 0.9999f) << c.what;
        EXPECT_NEAR(got.y, 0, 1e-5f) << c.what << ": upright";
    }
}

}  // namespace
}  // namespace tarmac::physics
