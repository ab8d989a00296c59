// Program-wide tables: fixed-size arrays on the heap, indexed from their
// documented lower bound (1 unless stated), first index fastest in memory,
// so that PNVAL(i, k, q) in code means what it means on paper.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace korva {

#if defined(KORVA_CHECKS)
[[noreturn]] inline void tableIndexFault(int dim, int idx, int lo, int hi) {
  std::fprintf(stderr, "korva: table index %d out of range %d..%d in dimension %d\n", idx, lo, hi,
               dim + 1);
  std::abort();
}
#endif

template <class T, int R> class Table {
 public:
  static_assert(R >= 1 && R <= 5, "tables have one to five dimensions");

  // Extents with lower bound 1 in every dimension.
  explicit Table(std::array<int, R> hi) {
    std::array<int, R> lo;
    lo.fill(1);
    shape(lo, hi);
  }
  // Explicit lower and upper bounds per dimension.
  Table(std::array<int, R> lo, std::array<int, R> hi) { shape(lo, hi); }

  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  template <class... I> T& operator()(I... idx) { return d_[offset(idx...)]; }
  template <class... I> const T& operator()(I... idx) const { return d_[offset(idx...)]; }

  void fill(const T& v) { std::fill(d_.begin(), d_.end(), v); }
  T* data() { return d_.data(); }
  const T* data() const { return d_.data(); }
  // Address of an element, for routines that take a column as a plain array.
  template <class... I> T* at(I... idx) { return &d_[offset(idx...)]; }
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
      n *= static_cast<std::size_t>(hi[k] - lo[k] + 1);
    }
    d_.assign(n, T{});
  }
  template <class... I> std::size_t offset(I... idx) const {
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

  std::vector<T> d_;
  std::array<int, R> lo_{}, hi_{};
  std::array<std::size_t, R> stride_{};
};

template <class T> using Tab1 = Table<T, 1>;
template <class T> using Tab2 = Table<T, 2>;
template <class T> using Tab3 = Table<T, 3>;
template <class T> using Tab4 = Table<T, 4>;

// A CHARACTER*N text: always N characters, blank padded, longer input cut.
template <int N> struct Text {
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
