// A steady frame of the dispatch scene allocates nothing: every buffer is sized by the first frames.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/support/dispatch_scene.hpp"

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

TEST(SteadyFrame, AllocatesNothing) {
    tarmac::testkit::DispatchScene scene(10000);
    allocations = 0;
    counting = true;
    for (int i = 0; i < 10; ++i)
        scene.frame();
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
}
