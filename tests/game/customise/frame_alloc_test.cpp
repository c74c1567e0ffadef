// A steady garage frame with all 37 cars dressed allocates nothing: part colours, headlight and wheel
// controllers and the fader.
#include <gtest/gtest.h>

#include "tests/support/dressed_line_up.hpp"
#include "tests/support/heap_counter.hpp"

TEST(DressedGarageFrame, AllocatesNothing) {
    tarmac::testkit::DressedLineUp scene;
    // Fourteen part colours on each car, and the rim colour again on the face of each of its twelve wheels.
    ASSERT_EQ(scene.partColours.size(), 37u * (14 + 12));
    ASSERT_EQ(scene.headlights.size(), 185u);
    // Colours that change every frame: each assignment swaps a material, not only compares it.
    auto& state = scene.state();
    const long before = tarmac::test::allocationCount();
    for (int i = 0; i < 20; ++i) {
        state.BodyColor.BDcolor = i % 12;
        state.RoughBlackColor.x = i % 28;
        scene.frame();
    }
    EXPECT_EQ(tarmac::test::allocationCount() - before, 0);
    EXPECT_TRUE(scene.engine().hostErrors().empty());
}
