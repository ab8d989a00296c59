// Heap allocation counter of the benchmarks that report the allocations made
// inside their timed loops (goal: none). The header replaces the global
// operator new and delete, so a benchmark program includes it in its one
// source file only.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace korva::bench {

inline std::atomic<long> allocations{0};

}  // namespace korva::bench

void* operator new(std::size_t n) {
  korva::bench::allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
