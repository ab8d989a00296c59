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

// Out of line, so that no caller sees the pair and its free() inlined (GCC
// would take that for a mismatched new and free). The aligned forms serve the
// tables, whose storage starts on a cache line.
[[gnu::noinline]] void* operator new(std::size_t n) {
  korva::bench::allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new(std::size_t n, std::align_val_t a) {
  korva::bench::allocations.fetch_add(1, std::memory_order_relaxed);
  const std::size_t al = static_cast<std::size_t>(a);
  if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
