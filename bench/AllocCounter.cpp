// The bench binary's replacement of global operator new/delete: plain malloc/free,
// counting each allocation while an AllocScope is open.
#include "AllocCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Both allocation helpers feed one counter, and the global operator new forms differ only in which
// helper they call and how they report a null result. An AllocScope resets the counter and raises
// the flag, and Stop lowers the flag and reads the total. Flag and counter belong to the whole
// process, so allocations from other threads are counted too, and a second scope opened early
// would wipe the first one's count. Frees are not counted.
std::atomic<bool> gCounting{false};
std::atomic<std::uint64_t> gAllocations{0};

void* Allocate(std::size_t size) {
    // Relaxed order is enough because no other data is published through these atomics; fetch_add
    // still loses no count when threads allocate together.
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which the throwing forms would take for exhausted memory, so an
    // empty request asks for one byte.
    return std::malloc(size == 0 ? 1 : size);
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    const auto a = static_cast<std::size_t>(align);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (size + a - 1) / a * a;
    // With alignment 16, a size of 20 rounds up to 32; a size of 0 stays 0 and is raised to 16.
    return std::aligned_alloc(a, rounded == 0 ? a : rounded);
}

}  // namespace

namespace bopper::bench {

AllocScope::AllocScope() {
    gAllocations.store(0, std::memory_order_relaxed);
    gCounting.store(true, std::memory_order_relaxed);
}

AllocScope::~AllocScope() {
    // After an explicit Stop the destructor must leave the flag alone, since a later scope may
    // already be counting.
    if (_open) Stop();
}

std::uint64_t AllocScope::Stop() {
    gCounting.store(false, std::memory_order_relaxed);
    _open = false;
    return gAllocations.load(std::memory_order_relaxed);
}

}  // namespace bopper::bench

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) {
    if (void* p = AllocateAligned(size, align)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    if (void* p = AllocateAligned(size, align)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, align);
}

// free releases blocks from both malloc and aligned_alloc, so each delete form can ignore its size
// and alignment arguments.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
