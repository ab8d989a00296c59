// The column update both plate solvers spend their time in: a column of the
// front (frontal solver) or of a front's block (sparse solve) takes the
// rank-one updates of the columns eliminated before it.
#pragma once

#include <cstddef>

// The routines of the sparse factorisation that run these updates are built
// twice on x86-64, for processors with 256-bit vector registers and for the
// baseline, the one to run chosen as the library loads: the wider registers
// take four rows of a column at a time in place of two. Every value takes
// the same multiplications and subtractions in the same order either way,
// and none is fused (the build contracts no multiply-add), so the factor is
// the same to the bit on any processor.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define KORVA_WIDE_KERNEL __attribute__((target_clones("avx2", "default")))
#else
#define KORVA_WIDE_KERNEL
#endif

namespace korva {

// The source columns of an update, column l at s[l] ...
struct ColumnPointers {
  const double* const* s;
  const double* operator()(int l) const { return s[l]; }
};

// ... or the columns of a block one after the other, column l at base + l * ld.
struct StridedColumns {
  const double* base;
  std::size_t ld;
  const double* operator()(int l) const { return base + static_cast<std::size_t>(l) * ld; }
};

// a[i] -= s(l)[i] * f[l] for i = 0..n-1 and l = 0..na-1, in the order of l:
// the same operations, in the same order, as na rank-one updates one after
// the other, with the column loaded and stored once per four of them.
template <class Columns>
inline void updateColumn(double* __restrict a, int n, Columns s, const double* f, int na) {
  int l = 0;
  for (; l + 4 <= na; l += 4) {
    const double* __restrict s0 = s(l);
    const double* __restrict s1 = s(l + 1);
    const double* __restrict s2 = s(l + 2);
    const double* __restrict s3 = s(l + 3);
    const double f0 = f[l], f1 = f[l + 1], f2 = f[l + 2], f3 = f[l + 3];
    for (int i = 0; i < n; ++i)
      a[i] = (((a[i] - s0[i] * f0) - s1[i] * f1) - s2[i] * f2) - s3[i] * f3;
  }
  for (; l + 2 <= na; l += 2) {
    const double* __restrict s0 = s(l);
    const double* __restrict s1 = s(l + 1);
    const double f0 = f[l], f1 = f[l + 1];
    for (int i = 0; i < n; ++i) a[i] = (a[i] - s0[i] * f0) - s1[i] * f1;
  }
  for (; l < na; ++l) {
    const double* __restrict s0 = s(l);
    const double f0 = f[l];
    for (int i = 0; i < n; ++i) a[i] -= s0[i] * f0;
  }
}

// The same for two columns a and b that take the same rows of the sources
// with their own factors f and g: each source value is loaded once for both.
template <class Columns>
inline void updateColumnPair(double* __restrict a, double* __restrict b, int n, Columns s,
                             const double* f, const double* g, int na) {
  int l = 0;
  for (; l + 4 <= na; l += 4) {
    const double* __restrict s0 = s(l);
    const double* __restrict s1 = s(l + 1);
    const double* __restrict s2 = s(l + 2);
    const double* __restrict s3 = s(l + 3);
    const double f0 = f[l], f1 = f[l + 1], f2 = f[l + 2], f3 = f[l + 3];
    const double g0 = g[l], g1 = g[l + 1], g2 = g[l + 2], g3 = g[l + 3];
    for (int i = 0; i < n; ++i) {
      a[i] = (((a[i] - s0[i] * f0) - s1[i] * f1) - s2[i] * f2) - s3[i] * f3;
      b[i] = (((b[i] - s0[i] * g0) - s1[i] * g1) - s2[i] * g2) - s3[i] * g3;
    }
  }
  for (; l < na; ++l) {
    const double* __restrict s0 = s(l);
    const double f0 = f[l], g0 = g[l];
    for (int i = 0; i < n; ++i) {
      a[i] -= s0[i] * f0;
      b[i] -= s0[i] * g0;
    }
  }
}

}  // namespace korva
