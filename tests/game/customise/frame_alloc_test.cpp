// A steady garage frame with all 37 cars dressed allocates nothing: part colours, headlight and wheel
// controllers and the fader.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/support/dressed_line_up.hpp"

namespace {
std::atomic<long> allocations{0};
std::atomic<bool> counting{false};
}  // namespace

// The replacement pair below is malloc/free on purpose; GCC cannot see that they match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

TEST(DressedGarageFrame, AllocatesNothing) {
    tarmac::testkit::DressedLineUp scene;
    ASSERT_EQ(scene.partColours.size(), 518u);
    ASSERT_EQ(scene.headlights.size(), 185u);
    // Colours that change every frame: each assignment swaps a material, not only compares it.
    auto& state = scene.state();
    allocations = 0;
    counting = true;
    for (int i = 0; i < 20; ++i) {
        state.BodyColor.BDcolor = i % 12;
        state.RoughBlackColor.x = i % 28;
        scene.frame();
    }
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_TRUE(scene.engine().hostErrors().empty());
}
