/*
 * Replaces the program's global operator new and delete, so each call of this operator new is
 * counted before malloc serves it.
 */
#include "bench/common/HeapCount.h"

#include <cstdlib>
#include <new>

namespace {
long long allocations = 0;
}

long long heapAllocations() {
    return allocations;
}

void* operator new(std::size_t size) {
    ++allocations;
    // malloc(0) may return null, which would look like running out of memory, so one byte is
    // requested instead.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
