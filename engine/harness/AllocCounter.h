#pragma once

#include <cstdint>

namespace tw {

// Heap allocations made through operator new in this process so far. A binary linking alloc_counter
// has its global operator new replaced to count them; read the count before and after the work.
std::uint64_t allocationCount();

} // namespace tw
