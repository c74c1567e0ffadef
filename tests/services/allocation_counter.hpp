#pragma once
/// Counts calls of the global operator new in this test program.
#include <cstddef>

namespace tarmac::test {

std::size_t allocationCount();

}  // namespace tarmac::test
