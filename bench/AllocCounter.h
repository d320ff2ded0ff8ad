// AllocCounter: counts heap allocations made through global operator new while a
// scope is open, so a benchmark can report allocations per operation.
#pragma once

#include <cstdint>

namespace bopper::bench {

// Counts allocations from construction until Stop() (or destruction). Scopes do not nest.
class AllocScope {
public:
    AllocScope();
    ~AllocScope();
    AllocScope(const AllocScope&) = delete;
    AllocScope& operator=(const AllocScope&) = delete;

    // Stops counting and returns the allocations seen.
    std::uint64_t Stop();

private:
    bool _open = true;
};

}  // namespace bopper::bench
