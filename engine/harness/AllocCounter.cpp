/*
 * Replaces the global operator new and delete with versions built on the C heap that count as they
 * go. The replaced operator new forms all end in one helper, which bumps a process-wide atomic
 * counter and then picks malloc or aligned_alloc. Both kinds of memory may be given to free, so
 * the delete forms can ignore size and alignment.
 */
#include "engine/harness/AllocCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Relaxed order is enough because the number is only a tally: no thread uses it to learn that
// other memory is ready.
std::atomic<std::uint64_t> allocations{0};

void* allocate(std::size_t size, std::align_val_t alignment) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(alignment);
    // malloc(0) may return null, which would read as out of memory below, so an empty request asks
    // for one byte. aligned_alloc gets a size rounded up to a multiple of the alignment: 40 bytes
    // at 32 become 64.
    void* p = align <= alignof(std::max_align_t)
                  ? std::malloc(size == 0 ? 1 : size)
                  : std::aligned_alloc(align, (size + align - 1) / align * align);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}

} // namespace

namespace tw {

std::uint64_t allocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

} // namespace tw

// Every form of the global operator new and delete, so that each allocation is counted once and
// every pointer goes back to the function that made it.
void* operator new(std::size_t size) {
    return allocate(size, std::align_val_t(alignof(std::max_align_t)));
}
void* operator new[](std::size_t size) {
    return allocate(size, std::align_val_t(alignof(std::max_align_t)));
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocate(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocate(size, alignment);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size, std::align_val_t(alignof(std::max_align_t)));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    // Counts once, since the call goes on to the single-object form.
    return operator new(size, std::nothrow);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
