// Program-wide tables: arrays on the heap indexed from their documented lower
// bound (1 unless stated), so that PNVAL(i, k, q) in code means what it means
// on paper.
//
// Two kinds, one type:
// - A fixed table has the extents it is declared with, first index fastest
//   in memory:             Tab2<double> LCRCTL({MXLCASE, 4});
// - A per-pile table has one pile subscript, first or last, whose extent is
//   the pile slots of the run (the piles and, after the last, the embedded
//   cap): declared with PILES in its place,
//                          Tab3<double> PNVAL(PILES, {MXNODE, NQUANT});
//                          Tab2<double> ULTACC({MXSLAY}, PILES);
//                          Tab1<double> CorX(PILES);
//   it holds no slot until sizePileTables gives it the run's pile count, and
//   loses them again at the start of every run: a small project neither
//   touches nor zero-fills the storage of 2000 piles, and a later, larger run
//   grows it. In memory each pile's values are one block, the other
//   subscripts first-fastest inside it, and every block starts on a cache
//   line of its own, so the workers of a parallel pile loop writing their
//   piles never share a line. (A slot struct larger than a line gets
//   alignas(64) to keep that.) Only the storage order differs from a fixed
//   table: the subscripts are the same.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace korva {

#if defined(KORVA_CHECKS)
[[noreturn]] inline void tableIndexFault(int dim, int idx, int lo, int hi) {
  std::fprintf(stderr, "korva: table index %d out of range %d..%d in dimension %d\n", idx, lo, hi,
               dim + 1);
  std::abort();
}
#endif

constexpr std::size_t CACHELINE = 64;  // bytes

// The extent of a pile subscript: the pile slots of the run.
struct PileSlots {};
inline constexpr PileSlots PILES{};

// Sizes every per-pile table to npiles piles plus the embedded cap's slot
// (npiles + 1 slots): slots that stay keep their values, new slots are zero.
// Storage that a larger earlier run left is reused, not returned. The reader
// sizes them for the run's pile rows; a test that sets up piles without the
// reader calls it after setting NPILES.
void sizePileTables(int npiles);
// Every per-pile table without a slot, as at the start of a run.
void clearPileTables();
// Pile slots of the per-pile tables now (0 before the first sizing).
int pileSlots();

// The registry of per-pile tables behind sizePileTables, in static storage
// with room for MXPILETABLES tables, so that loading the library, which makes
// the tables, takes no memory for it. A table beyond that room is refused
// with std::bad_alloc.
constexpr int MXPILETABLES = 512;
using PileResizeFn = void (*)(void* table, int nslots);
void registerPileTable(void* table, PileResizeFn resize);
void unregisterPileTable(void* table);

// A fixed table takes its storage when it is made, as the library is
// loaded. In a process at its memory limit it may find none: it is then
// made without storage and kept on a list (in static storage, room for
// MXUNSTORED tables), and storeFixedTables gives it its storage at the start
// of the next run (RUNMAIN), which ends with the engine's failure status
// when that fails too: loading never fails for want of memory. From the
// first run on, a table made without storage fails as any allocation does.
constexpr int MXUNSTORED = 1024;
using StoreFn = void (*)(void* table);  // gives the table its storage; throws std::bad_alloc
// True when the table is kept on the list; false when it must fail instead.
bool deferStorage(void* table, StoreFn store);
// The list without the table (one that goes before it took its storage).
void forgetDeferredTable(void* table);
// Gives every table on the list its storage; throws std::bad_alloc when one
// cannot have it (it stays on the list).
void storeFixedTables();

// From this size on (bytes) a table's storage is pages of its own.
constexpr std::size_t ZEROPAGES = 64 * 1024;
// Up to this size (bytes) such a table is zeroed by giving its pages back
// where they are, on the calling thread; a larger one takes fresh pages.
constexpr std::size_t ZEROINPLACE = 2 * 1024 * 1024;

// Zeroed storage of `bytes` bytes starting on a cache line, nullptr for 0.
// A large block is fresh anonymous memory, zero without being touched: a
// table holds resident memory only where a run writes into it. Throws
// std::bad_alloc when no memory is left.
void* zeroedStorage(std::size_t bytes);
// Returns storage of zeroedStorage with the size it was asked for.
void releaseStorage(void* p, std::size_t bytes);
// Sets storage of zeroedStorage to zero where it is: a large block gives its
// pages back (they read as zero again), which takes no memory.
void zeroInPlace(void* p, std::size_t bytes);
// Sets bytes to zero where they are not zero already, a page at a time: a
// table that a run left as it found it is only read, so its pages stay
// shared with the process it was forked from (or the zero page).
void zeroWhereWritten(void* p, std::size_t bytes);

// Values of an arithmetic table (zero bytes are the value 0).
template <class T>
class ZeroStore {
 public:
  ZeroStore() = default;
  ~ZeroStore() { releaseStorage(p_, cap_ * sizeof(T)); }
  ZeroStore(const ZeroStore&) = delete;
  ZeroStore& operator=(const ZeroStore&) = delete;

  T* data() { return p_; }
  const T* data() const { return p_; }
  std::size_t size() const { return n_; }
  T& operator[](std::size_t i) { return p_[i]; }
  const T& operator[](std::size_t i) const { return p_[i]; }

  // n zero values on fresh storage.
  void assignZero(std::size_t n) {
    T* q = static_cast<T*>(zeroedStorage(n * sizeof(T)));
    releaseStorage(p_, cap_ * sizeof(T));
    p_ = q;
    n_ = cap_ = n;
  }
  // n values: those that stay keep theirs, new ones are zero.
  void resize(std::size_t n) {
    if (n > cap_) {
      T* q = static_cast<T*>(zeroedStorage(n * sizeof(T)));
      if (n_ > 0) std::memcpy(q, p_, n_ * sizeof(T));
      releaseStorage(p_, cap_ * sizeof(T));
      p_ = q;
      cap_ = n;
    } else if (n > n_) {
      std::memset(static_cast<void*>(p_ + n_), 0, (n - n_) * sizeof(T));
    }
    n_ = n;
  }
  // No value, no storage.
  void release() {
    releaseStorage(p_, cap_ * sizeof(T));
    p_ = nullptr;
    n_ = cap_ = 0;
  }
  // Zeroing a large table gives its pages back instead of writing every
  // one. Up to ZEROINPLACE bytes (the input tables, a small run's per-pile
  // tables) where they are: a table that the last run hardly touched costs
  // one call, and keeps its mapping, so the pages the next run writes need
  // no new page tables. A larger one takes fresh pages and gives the old
  // ones back behind the run (the tens of megabytes of a 2000-pile run cost
  // milliseconds to give back); without room for fresh pages beside the old
  // ones (a process at its memory limit), the old ones are zeroed where they
  // are.
  void fill(const T& v) {
    if (v == T{} && n_ * sizeof(T) >= ZEROPAGES) {
      if (cap_ * sizeof(T) <= ZEROINPLACE) {
        zeroInPlace(p_, cap_ * sizeof(T));
        return;
      }
      try {
        assignZero(n_);
      } catch (const std::bad_alloc&) {
        zeroInPlace(p_, cap_ * sizeof(T));
      }
    } else if (v == T{}) {
      zeroWhereWritten(p_, n_ * sizeof(T));
    } else {
      std::fill_n(p_, n_, v);
    }
  }

 private:
  T* p_ = nullptr;
  std::size_t n_ = 0, cap_ = 0;
};

// Storage starting on a cache line.
template <class T>
struct LineAllocator {
  using value_type = T;
  LineAllocator() = default;
  template <class U>
  LineAllocator(const LineAllocator<U>&) {}
  T* allocate(std::size_t n) {
    return static_cast<T*>(::operator new (n * sizeof(T), std::align_val_t{CACHELINE}));
  }
  void deallocate(T* p, std::size_t) { ::operator delete (p, std::align_val_t{CACHELINE}); }
  bool operator==(const LineAllocator&) const { return true; }
};

// Values of any other table (texts, slot structs): value-initialised.
template <class T>
class VectorStore {
 public:
  T* data() { return v_.data(); }
  const T* data() const { return v_.data(); }
  std::size_t size() const { return v_.size(); }
  T& operator[](std::size_t i) { return v_[i]; }
  const T& operator[](std::size_t i) const { return v_[i]; }
  void assignZero(std::size_t n) { v_.assign(n, T{}); }
  void resize(std::size_t n) { v_.resize(n, T{}); }
  void release() { v_.clear(); }
  void fill(const T& v) { std::fill(v_.begin(), v_.end(), v); }

 private:
  std::vector<T, LineAllocator<T>> v_;
};

template <class T, int R>
class Table {
 public:
  static_assert(R >= 1 && R <= 5, "tables have one to five dimensions");

  // Fixed table, extents with lower bound 1 in every dimension.
  explicit Table(std::array<int, R> hi) {
    std::array<int, R> lo;
    lo.fill(1);
    shape(lo, hi);
  }
  // Fixed table, explicit lower and upper bounds per dimension.
  Table(std::array<int, R> lo, std::array<int, R> hi) { shape(lo, hi); }
  // Per-pile table, pile subscript first: PNVAL(PILES, {MXNODE, NQUANT}).
  Table(PileSlots, std::array<int, R - 1> rest) requires(R >= 2) { perPile(0, rest); }
  // Per-pile table, pile subscript last: ULTACC({MXSLAY}, PILES).
  Table(std::array<int, R - 1> rest, PileSlots) requires(R >= 2) { perPile(R - 1, rest); }
  // Per-pile list: CorX(PILES).
  explicit Table(PileSlots) requires(R == 1) { perPile(0, {}); }

  ~Table() {
    if (pileDim_ >= 0)
      unregisterPileTable(this);
    else if (!d_.data())
      forgetDeferredTable(this);
  }
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  template <class... I>
  T& operator()(I... idx) {
    return d_[offset(idx...)];
  }
  template <class... I>
  const T& operator()(I... idx) const {
    return d_[offset(idx...)];
  }

  void fill(const T& v) { d_.fill(v); }
  // Per-pile table: every value of pile p (its block).
  void fillPile(int p, const T& v) {
#if defined(KORVA_CHECKS)
    if (pileDim_ < 0 || p < 1 || p > hi_[pileDim_])
      tableIndexFault(pileDim_, p, 1, pileDim_ < 0 ? 0 : hi_[pileDim_]);
#endif
    const std::size_t block = stride_[pileDim_];
    std::fill_n(d_.data() + (p - 1) * block, block, v);
  }
  T* data() { return d_.data(); }
  const T* data() const { return d_.data(); }
  // Address of an element, for routines that take a column as a plain array
  // (in a per-pile table, a run within one pile's block).
  template <class... I>
  T* at(I... idx) {
    return &d_[offset(idx...)];
  }
  std::size_t size() const { return d_.size(); }
  int lo(int dim) const { return lo_[dim - 1]; }
  int hi(int dim) const { return hi_[dim - 1]; }

 private:
  void shape(std::array<int, R> lo, std::array<int, R> hi) {
    lo_ = lo;
    hi_ = hi;
    std::size_t n = 1;
    for (int k = 0; k < R; ++k) {
      stride_[k] = n;
      n *= extent(k);
    }
    try {
      d_.assignZero(n);
    } catch (const std::bad_alloc&) {
      if (!deferStorage(this, &storeThunk)) throw;
    }
  }

  static void storeThunk(void* t) {
    Table& table = *static_cast<Table*>(t);
    std::size_t n = 1;
    for (int k = 0; k < R; ++k) n *= table.extent(k);
    table.d_.assignZero(n);
  }

  void perPile(int dim, const std::array<int, R - 1>& rest) {
    pileDim_ = dim;
    lo_.fill(1);
    for (int k = 0, r = 0; k < R; ++k) hi_[k] = k == dim ? 0 : rest[r++];
    registerPileTable(this, &resizeThunk);
    const int now = pileSlots();
    if (now > 0) sizePiles(now);
  }

  // The pile's block: the other subscripts first-fastest, padded to whole
  // cache lines where the element size allows. The piles are the slowest
  // subscript, so the slots that stay keep their place and values.
  void sizePiles(int nslots) {
    hi_[pileDim_] = nslots;
    std::size_t n = 1;
    for (int k = 0; k < R; ++k)
      if (k != pileDim_) {
        stride_[k] = n;
        n *= extent(k);
      }
    if (CACHELINE % sizeof(T) == 0) {
      const std::size_t perLine = CACHELINE / sizeof(T);
      n = (n + perLine - 1) / perLine * perLine;
    }
    stride_[pileDim_] = n;
    // No slot: the storage goes back, so that a small run after a large one
    // does not hold the large one's memory.
    if (nslots == 0)
      d_.release();
    else
      d_.resize(n * static_cast<std::size_t>(nslots));
  }

  static void resizeThunk(void* t, int nslots) { static_cast<Table*>(t)->sizePiles(nslots); }

  std::size_t extent(int k) const {
    return hi_[k] >= lo_[k] ? static_cast<std::size_t>(hi_[k] - lo_[k] + 1) : 0;
  }

  template <class... I>
  std::size_t offset(I... idx) const {
    static_assert(sizeof...(I) == R, "wrong number of indices");
    const int ix[R] = {static_cast<int>(idx)...};
    std::size_t off = 0;
    for (int k = 0; k < R; ++k) {
#if defined(KORVA_CHECKS)
      if (ix[k] < lo_[k] || ix[k] > hi_[k]) tableIndexFault(k, ix[k], lo_[k], hi_[k]);
#endif
      off += static_cast<std::size_t>(ix[k] - lo_[k]) * stride_[k];
    }
    return off;
  }

  std::conditional_t<std::is_arithmetic_v<T>, ZeroStore<T>, VectorStore<T>> d_;
  std::array<int, R> lo_{}, hi_{};
  std::array<std::size_t, R> stride_{};
  int pileDim_ = -1;  // the pile subscript (0-based), -1 in a fixed table
};

template <class T>
using Tab1 = Table<T, 1>;
template <class T>
using Tab2 = Table<T, 2>;
template <class T>
using Tab3 = Table<T, 3>;
template <class T>
using Tab4 = Table<T, 4>;
template <class T>
using Tab5 = Table<T, 5>;

// A CHARACTER*N text: always N characters, blank padded, longer input cut.
template <int N>
struct Text {
  std::array<char, N> c;
  Text() { c.fill(' '); }
  Text(std::string_view s) { set(s); }
  void set(std::string_view s) {
    c.fill(' ');
    std::copy_n(s.begin(), std::min<std::size_t>(s.size(), N), c.begin());
  }
  std::string_view view() const { return std::string_view(c.data(), N); }
  // The text without its trailing blanks.
  std::string_view trimmed() const {
    std::size_t n = N;
    while (n > 0 && c[n - 1] == ' ') --n;
    return std::string_view(c.data(), n);
  }
  bool operator==(const Text& o) const { return c == o.c; }
};

}  // namespace korva
