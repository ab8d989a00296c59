#include "model/table.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "model/sizes.h"

#if defined(__unix__) || defined(__APPLE__)
#include <sys/mman.h>
#define KORVA_ZERO_PAGES 1
#endif

namespace korva {

namespace {

struct PileRegistry {
  std::mutex lock;
  std::vector<std::pair<void*, PileResizeFn>> tables;
  int slots = 0;
};

PileRegistry& registry() {
  static PileRegistry r;
  return r;
}

}  // namespace

#if defined(KORVA_ZERO_PAGES)
namespace {

// A table of many piles is filled first inside the parallel pile loops, where
// every small page costs a fault and the workers' faults contend in the
// kernel; on large pages one fault serves 512 small ones, and giving the
// storage back at the start of the next run frees a few hundred pages instead
// of tens of thousands. Where the system grants no large pages the advice is
// ignored and small pages serve as before. Smaller tables keep small pages,
// so that a small project's resident memory stays where its piles write.
constexpr std::size_t HUGEPAGE = 2u << 20;  // bytes

std::size_t mappedBytes(std::size_t bytes) {
  return bytes >= HUGEPAGE ? (bytes + HUGEPAGE - 1) / HUGEPAGE * HUGEPAGE : bytes;
}

// Fresh zero pages of mappedBytes(bytes), on a large-page boundary when large.
void* freshPages(std::size_t bytes) {
  const std::size_t n = mappedBytes(bytes);
  if (n == bytes) {
    void* p = mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    return p;
  }
  // Map one large page more than needed and give back the ends beyond the
  // aligned block.
  void* raw =
      mmap(nullptr, n + HUGEPAGE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const auto base = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t start = (base + HUGEPAGE - 1) / HUGEPAGE * HUGEPAGE;
  if (start > base) munmap(raw, start - base);
  const std::size_t tail = base + n + HUGEPAGE - (start + n);
  if (tail > 0) munmap(reinterpret_cast<void*>(start + n), tail);
  void* p = reinterpret_cast<void*>(start);
#if defined(MADV_HUGEPAGE)
  madvise(p, n, MADV_HUGEPAGE);
#endif
  return p;
}

}  // namespace
#endif

void* zeroedStorage(std::size_t bytes) {
  if (bytes == 0) return nullptr;
#if defined(KORVA_ZERO_PAGES)
  if (bytes >= ZEROPAGES) return freshPages(bytes);
#endif
  const std::size_t rounded = (bytes + CACHELINE - 1) / CACHELINE * CACHELINE;
  void* p = std::aligned_alloc(CACHELINE, rounded);
  if (!p) throw std::bad_alloc();
  std::memset(p, 0, rounded);
  return p;
}

void releaseStorage(void* p, std::size_t bytes) {
  if (!p) return;
#if defined(KORVA_ZERO_PAGES)
  if (bytes >= ZEROPAGES) {
    munmap(p, mappedBytes(bytes));
    return;
  }
#endif
  std::free(p);
}

void registerPileTable(void* table, PileResizeFn resize) {
  PileRegistry& r = registry();
  std::lock_guard<std::mutex> g(r.lock);
  r.tables.emplace_back(table, resize);
}

void unregisterPileTable(void* table) {
  PileRegistry& r = registry();
  std::lock_guard<std::mutex> g(r.lock);
  std::erase_if(r.tables, [table](const auto& e) { return e.first == table; });
}

void sizePileTables(int npiles) {
  // The input reader refuses more than MXPILE pile rows; the bound keeps a
  // caller's bad count from asking for more than the largest project needs.
  const int slots = std::clamp(npiles, 0, MXPILE) + 1;
  PileRegistry& r = registry();
  std::lock_guard<std::mutex> g(r.lock);
  r.slots = slots;
  for (auto& [table, resize] : r.tables) resize(table, slots);
}

void clearPileTables() {
  PileRegistry& r = registry();
  std::lock_guard<std::mutex> g(r.lock);
  r.slots = 0;
  for (auto& [table, resize] : r.tables) resize(table, 0);
}

int pileSlots() {
  PileRegistry& r = registry();
  std::lock_guard<std::mutex> g(r.lock);
  return r.slots;
}

}  // namespace korva
