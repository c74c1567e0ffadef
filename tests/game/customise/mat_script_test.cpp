// The colour fader, frame by frame: when it draws, what it draws, and whose material it changes.
#include "game/customise/mat_script.hpp"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "tests/support/dressed_line_up.hpp"

namespace tarmac {
namespace {

constexpr Color kMagenta{1, 0, 1, 1};

std::tuple<float, float, float, float> key(Color c) {
    return {c.r, c.g, c.b, c.a};
}

MatScript& fader(testkit::DressedLineUp& scene) {
    return *scene.engine().world().find("Glow")->get<MatScript>();
}

TEST(MatScript, DrawsItsFirstTargetInTheFirstFrameAndFadesAPrivateCopy) {
    testkit::DressedLineUp scene;
    MatScript& m = fader(scene);
    // The scene has run three frames of 1/60 s: the first one drew a target and took its first blend step.
    EXPECT_NEAR(m.transitionRate, 3 * (1.0f / 60) / 5, 1e-6);
    ASSERT_TRUE(m.thisRend);
    EXPECT_TRUE(m.thisRend->hasPrivateCopy());
    EXPECT_EQ(m.colors.size(), 6u);
    EXPECT_EQ(m.colors[5], kMagenta);
    // The material it was given stays as the file made it, for the other object that uses it.
    scene.engine().frame(1.0);
    const auto& lamp = scene.engine().world().find("Lamp")->get<Renderer>()->sharedMaterial();
    EXPECT_EQ(lamp->color(), (Color{1, 1, 1, 1}));
    EXPECT_NE(lamp, m.thisRend->sharedMaterial());
    EXPECT_EQ(lamp->name(), m.thisRend->sharedMaterial()->name());
}

TEST(MatScript, NeverDrawsMagentaAndDrawsTheOtherFive) {
    testkit::DressedLineUp scene;
    MatScript& m = fader(scene);
    std::set<std::tuple<float, float, float, float>> drawn;
    // Frames of one second: a target lasts five blend frames and one wait frame.
    for (int frame = 0; frame < 3000; ++frame) {
        scene.engine().frame(1.0);
        drawn.insert(key(m.newColor));
        ASSERT_NE(m.newColor, kMagenta);
        ASSERT_NE(m.thisRend->sharedMaterial()->color(), kMagenta);
    }
    EXPECT_EQ(drawn.size(), 5u);
}

TEST(MatScript, OneTargetLastsThreeHundredBlendFramesAndOneWaitAtSixtyFrames) {
    testkit::DressedLineUp scene;
    MatScript& m = fader(scene);
    // Run to the start of a fresh target, then count the frames until the next one starts.
    float last = m.transitionRate;
    while (!(m.transitionRate < last)) {
        last = m.transitionRate;
        scene.frame();
    }
    int frames = 0;
    last = m.transitionRate;
    do {
        last = m.transitionRate;
        scene.frame();
        ++frames;
    } while (!(m.transitionRate < last));
    EXPECT_GE(frames, 301);
    EXPECT_LE(frames, 302);
}

TEST(MatScript, MovesTowardsTheTargetWithoutReachingItOutright) {
    testkit::DressedLineUp scene;
    MatScript& m = fader(scene);
    Material& own = m.thisRend->material();
    own.setColor({0.5f, 0.5f, 0.5f, 1});
    Color target = m.newColor;
    float rate = m.transitionRate;
    scene.frame();
    float t = (1.0f / 60) * rate;
    EXPECT_NEAR(own.color().r, 0.5f + (target.r - 0.5f) * t, 1e-6);
    EXPECT_NEAR(own.color().g, 0.5f + (target.g - 0.5f) * t, 1e-6);
}

}  // namespace
}  // namespace tarmac
