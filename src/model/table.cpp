#include "model/table.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "model/sizes.h"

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
