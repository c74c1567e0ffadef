// A steady frame of the dispatch scene allocates nothing: every buffer is sized by the first frames.
#include <gtest/gtest.h>

#include "tests/support/dispatch_scene.hpp"
#include "tests/support/heap_counter.hpp"

TEST(SteadyFrame, AllocatesNothing) {
    tarmac::testkit::DispatchScene scene(10000);
    const long before = tarmac::test::allocationCount();
    for (int i = 0; i < 10; ++i)
        scene.frame();
    EXPECT_EQ(tarmac::test::allocationCount() - before, 0);
}
