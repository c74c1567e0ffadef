/*
 * Counts heap allocations by replacing the global new and delete operators, so a caller can read
 * the count before and after some code and compare.
 */
#include "allocation_counter.hpp"

#include <cstdlib>
#include <new>

namespace {

std::size_t count = 0;

void* allocate(std::size_t size) {
    ++count;
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}

namespace tarmac::test {

std::size_t allocationCount() {
    return count;
}

}  // namespace tarmac::test
