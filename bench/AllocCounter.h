#pragma once

#include <cstdint>

namespace tw::bench {

// Heap allocations made through operator new in this process so far. The benchmark binary
// replaces the global operator new to count them; read the count before and after the work.
std::uint64_t allocationCount();

} // namespace tw::bench
