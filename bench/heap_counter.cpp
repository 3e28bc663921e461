/*
 * Replaces the global operator new and delete so that each allocation through them adds its
 * malloc_usable_size to a live count and each release subtracts it, with the highest live count
 * kept as the peak. The array and sized forms forward to the plain ones.
 */
#include "heap_counter.h"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {
std::size_t liveBytes = 0;
std::size_t peakBytes = 0;
}  // namespace

std::size_t LiveHeapBytes() {
    return liveBytes;
}

std::size_t PeakHeapBytes() {
    return peakBytes;
}

void RestartHeapPeak() {
    peakBytes = liveBytes;
}

void* operator new(std::size_t size) {
    void* block = std::malloc(size);
    if (!block) {
        throw std::bad_alloc();
    }
    // The usable size can exceed the request; counting it on both sides keeps the totals balanced.
    liveBytes += ::malloc_usable_size(block);
    peakBytes = std::max(peakBytes, liveBytes);
    return block;
}

void operator delete(void* block) noexcept {
    liveBytes -= ::malloc_usable_size(block);
    std::free(block);
}

void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete[](void* block) noexcept {
    operator delete(block);
}
void operator delete(void* block, std::size_t) noexcept {
    operator delete(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    operator delete(block);
}
