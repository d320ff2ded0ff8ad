// Counts the heap allocations made on the calling thread while counting is on, through the test
// binary's replacement of the global operator new.
#pragma once

#include <cstddef>

namespace com::vellum::testing {

void StartCountingAllocations();
// Stops counting and gives the number of allocations since the start.
std::size_t StopCountingAllocations();

}  // namespace com::vellum::testing
