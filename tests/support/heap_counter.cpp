/*
 * Replaces the global new and delete so that tests can count heap use. The operators go through
 * allocate and release, which keep two atomic counters: one only grows, the other follows the
 * blocks not yet freed. Nothing resets them, so a caller compares two readings.
 */
#include "tests/support/heap_counter.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> allocations{0};
std::atomic<long> live{0};

void* allocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so a request for 0 bytes
    // asks for 1.
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        live.fetch_add(1, std::memory_order_relaxed);
        return block;
    }
    throw std::bad_alloc();
}

void release(void* block) noexcept {
    // Deleting null is legal and frees nothing, so it must not lower the count.
    if (block) live.fetch_sub(1, std::memory_order_relaxed);
    std::free(block);
}

}  // namespace

// The replacements pair malloc with free on purpose; GCC cannot see that they match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void operator delete(void* block) noexcept {
    release(block);
}
void operator delete[](void* block) noexcept {
    release(block);
}
void operator delete(void* block, std::size_t) noexcept {
    release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    release(block);
}

namespace tarmac::test {

long allocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

long liveBlocks() {
    return live.load(std::memory_order_relaxed);
}

// Adds to the allocation count but not to the live one, and returns null on failure instead of
// throwing.
void* countedMalloc(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}

}  // namespace tarmac::test
