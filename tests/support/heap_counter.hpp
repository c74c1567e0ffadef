#pragma once
/// Counts the heap's use in the test program that links it: it replaces the global operator new and delete.
/// Sanitizer builds bring allocators of their own, so tests that link this stay out of them.
#include <cstddef>

namespace tarmac::test {

/// Calls of operator new, and of `countedMalloc`, since the program started.
long allocationCount();
/// Blocks from operator new not deleted yet.
long liveBlocks();
/// malloc that counts as an allocation, for a library's own allocator hook (Bullet's
/// btAlignedAllocSetCustom).
void* countedMalloc(std::size_t size);

}  // namespace tarmac::test
