#include "model/table.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "model/forklocal.h"
#include "model/sizes.h"

#if defined(__unix__) || defined(__APPLE__)
#include <sys/mman.h>
#include <unistd.h>
#define KORVA_ZERO_PAGES 1
#endif

namespace korva {

namespace {

struct PileRegistry {
  std::mutex lock;
  std::array<std::pair<void*, PileResizeFn>, MXPILETABLES> tables{};
  int count = 0;
  int slots = 0;
};

PileRegistry& registry() {
  static PileRegistry r;
  return r;
}

#if defined(KORVA_ZERO_PAGES)
// Pages of large tables given back on a thread of their own: giving back the
// tables of a 2000-pile run (tens of megabytes written in its pile loops)
// costs milliseconds at the start of the next run, which then overlap the
// reading of its input instead of adding to it. The thread starts with the
// first such table and waits for the next one as long as the process lives.
constexpr std::size_t RELEASESLICE = 1 << 20;  // bytes

struct PageReleaser {
  std::mutex lock;
  std::condition_variable wake;
  std::vector<std::pair<void*, std::size_t>> pending;
  bool started = false;
};

// A forked child starts a releaser of its own at the first table it gives
// back (what was pending at the fork stays mapped).
PageReleaser& releaser() { return ForkLocal<PageReleaser>::get(); }

void releaseLoop(PageReleaser* r) {
  std::vector<std::pair<void*, std::size_t>> batch;
  for (;;) {
    {
      std::unique_lock<std::mutex> g(r->lock);
      r->wake.wait(g, [r] { return !r->pending.empty(); });
      batch.swap(r->pending);
    }
    // The pages go back a slice at a time, each under the address space's
    // shared lock only, so that the run's own mappings never wait for more
    // than one slice; the emptied mapping then goes at once.
    for (const auto& [p, bytes] : batch) {
      for (std::size_t at = 0; at < bytes; at += RELEASESLICE)
        madvise(static_cast<char*>(p) + at, std::min(RELEASESLICE, bytes - at), MADV_DONTNEED);
      munmap(p, bytes);
    }
    batch.clear();
  }
}

// Hands the pages to the releasing thread; false when no thread can take
// them, the caller then giving them back itself. Nothing may leave here, a
// table's destructor: the releaser, its thread or the thread's start may find
// no storage (a process at its memory limit, also while its tables go at the
// exit).
bool releaseLater(void* p, std::size_t bytes) {
  PageReleaser* rp = nullptr;
  try {
    rp = &releaser();
  } catch (...) {
    return false;
  }
  PageReleaser& r = *rp;
  std::lock_guard<std::mutex> g(r.lock);
  if (!r.started) {
    try {
      std::thread(releaseLoop, &r).detach();
    } catch (...) {
      return false;
    }
    r.started = true;
  }
  try {
    r.pending.emplace_back(p, bytes);
  } catch (const std::bad_alloc&) {
    return false;
  }
  r.wake.notify_one();
  return true;
}
#endif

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
    if (!releaseLater(p, bytes)) munmap(p, bytes);
    return;
  }
#endif
  std::free(p);
}

namespace {

constexpr std::size_t PAGE = 4096;  // bytes of a page of the tables
// One pass over the bytes, eight at a time, with no branch but the loop's.
bool allZero(const unsigned char* b, std::size_t n) {
  std::uint64_t any = 0;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, b + i, 8);
    any |= w;
  }
  for (; i < n; ++i) any |= b[i];
  return any == 0;
}

}  // namespace

void zeroWhereWritten(void* p, std::size_t bytes) {
  unsigned char* b = static_cast<unsigned char*>(p);
  for (std::size_t at = 0; at < bytes; at += PAGE) {
    const std::size_t n = std::min(PAGE, bytes - at);
    if (!allZero(b + at, n)) std::memset(b + at, 0, n);
  }
}

#if defined(KORVA_ZERO_PAGES)
namespace {

constexpr std::size_t KEEPPAGES = 64;                 // resident pages a table keeps over a reset
constexpr std::size_t MAXPAGES = ZEROINPLACE / PAGE;  // pages of the largest table zeroed so

// Zeroes a block of pages of its own by writing zeros over the few pages
// that hold values and giving back the pages that are not resident (one
// that went to swap reads as zero then): giving back a page that holds
// values and taking it again at the next write cost some 20 us each on a
// virtual machine, and a small run writes a few scattered pages of each
// input table (the nine values of a load lie 80 kB apart). A resident page
// of zeros (one the run only read) is left as it is. False when more pages
// hold values than a table keeps, or when the system cannot say: the block
// is then as it was.
bool zeroWrittenPages(void* p, std::size_t bytes) {
  const std::size_t npages = (bytes + PAGE - 1) / PAGE;
  if (npages > MAXPAGES || ::sysconf(_SC_PAGESIZE) != static_cast<long>(PAGE)) return false;
  unsigned char state[MAXPAGES];  // bit 0: resident (mincore); bit 1: holds values
  if (mincore(p, bytes, state) != 0) return false;
  unsigned char* base = static_cast<unsigned char*>(p);
  auto length = [&](std::size_t k, std::size_t end) {
    return std::min(end * PAGE, bytes) - k * PAGE;
  };
  std::size_t written = 0;
  for (std::size_t k = 0; k < npages; ++k) {
    state[k] &= 1;
    if (state[k] != 0 && !allZero(base + k * PAGE, length(k, k + 1))) {
      state[k] |= 2;
      if (++written > KEEPPAGES) return false;
    }
  }
  for (std::size_t k = 0; k < npages;) {
    std::size_t end = k + 1;
    while (end < npages && state[end] == state[k]) ++end;
    if (state[k] & 2)
      std::memset(base + k * PAGE, 0, length(k, end));
    else if (state[k] == 0 && madvise(base + k * PAGE, length(k, end), MADV_DONTNEED) != 0)
      std::memset(base + k * PAGE, 0, length(k, end));
    k = end;
  }
  return true;
}

}  // namespace
#endif

void zeroInPlace(void* p, std::size_t bytes) {
  if (!p) return;
#if defined(KORVA_ZERO_PAGES)
  if (bytes >= ZEROPAGES && zeroWrittenPages(p, bytes)) return;
  if (bytes >= ZEROPAGES && madvise(p, bytes, MADV_DONTNEED) == 0) return;
#endif
  std::memset(p, 0, bytes);
}

namespace {
// Fixed tables without storage, made while the library was loaded.
struct Deferred {
  void* table;
  StoreFn store;
};
Deferred gDeferred[MXUNSTORED];
int gNDeferred = 0;
bool gLoading = true;  // until the first run starts
}  // namespace

bool deferStorage(void* table, StoreFn store) {
  if (!gLoading || gNDeferred == MXUNSTORED) return false;
  gDeferred[gNDeferred++] = {table, store};
  return true;
}

void forgetDeferredTable(void* table) {
  for (int k = 0; k < gNDeferred; ++k)
    if (gDeferred[k].table == table) {
      gDeferred[k] = gDeferred[--gNDeferred];
      return;
    }
}

void storeFixedTables() {
  gLoading = false;
  for (; gNDeferred > 0; --gNDeferred)
    gDeferred[gNDeferred - 1].store(gDeferred[gNDeferred - 1].table);
}

void registerPileTable(void* table, PileResizeFn resize) {
  PileRegistry& r = registry();
  std::lock_guard<std::mutex> g(r.lock);
  if (r.count == MXPILETABLES) throw std::bad_alloc();
  r.tables[static_cast<std::size_t>(r.count++)] = {table, resize};
}

void unregisterPileTable(void* table) {
  PileRegistry& r = registry();
  std::lock_guard<std::mutex> g(r.lock);
  const auto end = r.tables.begin() + r.count;
  const auto at =
      std::find_if(r.tables.begin(), end, [table](const auto& e) { return e.first == table; });
  if (at == end) return;
  std::copy(at + 1, end, at);
  --r.count;
}

void sizePileTables(int npiles) {
  // The input reader refuses more than MXPILE pile rows; the bound keeps a
  // caller's bad count from asking for more than the largest project needs.
  const int slots = std::clamp(npiles, 0, MXPILE) + 1;
  PileRegistry& r = registry();
  std::lock_guard<std::mutex> g(r.lock);
  r.slots = slots;
  for (int k = 0; k < r.count; ++k) {
    const auto& [table, resize] = r.tables[static_cast<std::size_t>(k)];
    resize(table, slots);
  }
}

void clearPileTables() {
  PileRegistry& r = registry();
  std::lock_guard<std::mutex> g(r.lock);
  r.slots = 0;
  for (int k = 0; k < r.count; ++k) {
    const auto& [table, resize] = r.tables[static_cast<std::size_t>(k)];
    resize(table, 0);
  }
}

int pileSlots() {
  PileRegistry& r = registry();
  std::lock_guard<std::mutex> g(r.lock);
  return r.slots;
}

}  // namespace korva
