#pragma once
// Counts calls of the global operator new while counting is switched on, so a benchmark can
// tell how many heap allocations a stretch of engine code makes.
#include <cstddef>

namespace triform::bench {

void start_counting_allocations();
// Stops counting and returns the allocations made since the start.
std::size_t stop_counting_allocations();

// Called on every counted allocation; a place for a debugger breakpoint
// (`break triform::bench::allocation_seen`) to find where the allocations come from.
void allocation_seen(std::size_t size);

}  // namespace triform::bench
