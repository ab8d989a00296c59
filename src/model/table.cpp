#include "model/table.h"

#include <algorithm>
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

void* zeroedStorage(std::size_t bytes) {
  if (bytes == 0) return nullptr;
#if defined(KORVA_ZERO_PAGES)
  if (bytes >= ZEROPAGES) {
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    return p;
  }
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
    munmap(p, bytes);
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
