/*
 * Replaces the global operator new and delete so that heap requests can be counted between a start
 * and a stop call. The new operators below lead to allocate or allocate_aligned, which check one
 * shared switch, add to one shared counter and take memory from the C heap. Both are process-wide
 * atomics, so requests from other threads count as well.
 */
#include "bench/core/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace triform::bench {
namespace {

std::atomic<bool> g_counting{false};
std::atomic<std::size_t> g_allocations{0};

void* allocate(std::size_t size) {
    // Relaxed order is enough because the counter guards no other data. The request is counted
    // before malloc runs, so one that then fails is included.
    if (g_counting.load(std::memory_order_relaxed)) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
        allocation_seen(size);
    }
    // malloc may return null for size 0, which would look like a failure, so one byte is requested
    // instead.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}

void* allocate_aligned(std::size_t size, std::align_val_t alignment) {
    if (g_counting.load(std::memory_order_relaxed)) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
        allocation_seen(size);
    }
    const auto align = static_cast<std::size_t>(alignment);
    // The size is rounded up to a multiple of the alignment, as aligned_alloc expects: 20 bytes at
    // alignment 16 become 32.
    void* p = std::aligned_alloc(align, (size + align - 1) / align * align);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}

}  // namespace

// Kept out of line and observable so a breakpoint on it always hits.
__attribute__((noinline)) void allocation_seen(std::size_t size) {
    // The empty statement claims to read size, so the compiler cannot drop the call as having no
    // effect.
    asm volatile("" ::"r"(size));
}

void start_counting_allocations() {
    // Zeroed before the switch goes on, so no counted request is wiped out.
    g_allocations.store(0);
    g_counting.store(true);
}

std::size_t stop_counting_allocations() {
    g_counting.store(false);
    return g_allocations.load();
}

}  // namespace triform::bench

// The process-wide replacements; every operator new form goes through the counter.
void* operator new(std::size_t size) {
    return triform::bench::allocate(size);
}
void* operator new[](std::size_t size) {
    return triform::bench::allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // An exception leaving a noexcept function would end the process, so failure becomes null
    // here.
    try {
        return triform::bench::allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return triform::bench::allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return triform::bench::allocate_aligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return triform::bench::allocate_aligned(size, alignment);
}
// free releases memory from both malloc and aligned_alloc, so the delete forms ignore size and
// alignment.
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
