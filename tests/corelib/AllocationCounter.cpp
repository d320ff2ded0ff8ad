// The global operator new of the corelib test binary, counting allocations for the steady-state checks.
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {

// Per thread, so allocations on other threads do not disturb a count and no lock is needed.
thread_local bool gCounting = false;
thread_local std::size_t gCount = 0;

// A size of 0 becomes 1 because malloc(0) may return null, which would be taken for a failure
// here. The count goes up before the attempt, so a failed allocation counts too.
void* Allocate(std::size_t size) {
    if (gCounting) ++gCount;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    if (gCounting) ++gCount;
    const std::size_t alignment = static_cast<std::size_t>(align);
    // aligned_alloc wants a size that is a multiple of the alignment: 40 bytes at alignment 32
    // give (40 + 31) / 32 * 32 = 64. A size of 0 rounds to 0 and is replaced by one whole
    // alignment unit below.
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    if (void* p = std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
// The no-throw forms too: left to the runtime, they would allocate with its own operator new and
// free with the delete below (std::stable_sort's buffer does), which a sanitizer reports.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // Counts for itself, since it bypasses Allocate to return null instead of throwing.
    if (gCounting) ++gCount;
    return std::malloc(size == 0 ? 1 : size);
}
// Forwards to the single-object form, which does the counting, so an array counts once.
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    // An exception leaving a noexcept function would end the program, so the failure becomes null
    // here.
    try {
        return AllocateAligned(size, align);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t& tag) noexcept {
    return operator new(size, align, tag);
}
// Each form of delete ends in free, which takes memory from both malloc and aligned_alloc and
// ignores null. Frees are not counted.
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace com::vellum::testing {

// Starting again while counting drops the count so far; nested counts are not supported.
void StartCountingAllocations() {
    gCount = 0;
    gCounting = true;
}

// The count stays until the next start, so a second stop returns the same number.
std::size_t StopCountingAllocations() {
    gCounting = false;
    return gCount;
}

}  // namespace com::vellum::testing
