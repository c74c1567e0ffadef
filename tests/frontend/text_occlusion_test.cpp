// Scene texts hide behind shapes as a depth test would hide them, but not behind the shape they are written
// on.
#include <gtest/gtest.h>

#include "frontend/text_occlusion.hpp"

namespace tarmac::frontend {
namespace {

TEST(TextOcclusion, AShapeBetweenTheEyeAndTheTextHidesItAndTheSurfaceUnderItDoesNot) {
    // A car body 4 m long along z, its plate text just behind its rear face, a ground plane beneath.
    FrameScene scene;
    scene.items.push_back({MeshShape::Box, transform({0, 0.5f, 0}, {}, {2, 1, 4}), {}, {}});
    scene.items.push_back({MeshShape::Plane, transform({0, 0, 0}, {}, {60, 1, 60}), {}, {}});
    scene.items.push_back(
        {MeshShape::Plane, transform({0, 0.5f, -2.02f}, Quat::euler({90, 0, 0}), {0.5f, 1, 0.12f}), {}, {}});
    const Vec3 plate{0, 0.5f, -2.03f};
    struct Case {
        const char* name;
        Vec3 eye;
        bool hidden;
    } cases[] = {
        {"from behind the car", {0, 1.5f, -8}, false},
        {"from in front, through the body", {0, 1.5f, 8}, true},
        {"from the side, past the body", {6, 0.5f, -2.5f}, false},
        {"from above and behind", {0, 10, -6}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hiddenBehindShapes(scene, c.eye, plate), c.hidden) << c.name;

    // A text inside a shape (a name on the rear window's glass) shows.
    EXPECT_FALSE(hiddenBehindShapes(scene, {0, 1.5f, -8}, {0, 0.6f, -1.9f}));
}

TEST(TextOcclusion, TheEyeOfAViewIsWhereItWasPut) {
    Vec3 eye{3, 4, -5};
    Vec3 back = eyeOf(viewFrom(eye, Quat::euler({20, 130, 0})));
    EXPECT_NEAR(back.x, eye.x, 1e-4f);
    EXPECT_NEAR(back.y, eye.y, 1e-4f);
    EXPECT_NEAR(back.z, eye.z, 1e-4f);
}

}  // namespace
}  // namespace tarmac::frontend
