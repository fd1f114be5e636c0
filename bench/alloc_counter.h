// Heap allocations made by this benchmark program so far (a counting operator new replaces the global one).
#pragma once

#include <cstdint>

namespace BenchSupport {
std::uint64_t AllocationCount();
}  // namespace BenchSupport
