// The column update both plate solvers spend their time in: a column of the
// front (frontal solver) or of a front's block (sparse solve) takes the
// rank-one updates of the columns eliminated before it.
#pragma once

namespace korva {

// a[i] -= s[l][i] * f[l] for i = 0..n-1 and l = 0..na-1, in the order of l:
// the same operations, in the same order, as na rank-one updates one after
// the other, with the column loaded and stored once per four of them.
inline void updateColumn(double* __restrict a, int n, const double* const* s, const double* f,
                         int na) {
  int l = 0;
  for (; l + 4 <= na; l += 4) {
    const double* __restrict s0 = s[l];
    const double* __restrict s1 = s[l + 1];
    const double* __restrict s2 = s[l + 2];
    const double* __restrict s3 = s[l + 3];
    const double f0 = f[l], f1 = f[l + 1], f2 = f[l + 2], f3 = f[l + 3];
    for (int i = 0; i < n; ++i)
      a[i] = (((a[i] - s0[i] * f0) - s1[i] * f1) - s2[i] * f2) - s3[i] * f3;
  }
  for (; l + 2 <= na; l += 2) {
    const double* __restrict s0 = s[l];
    const double* __restrict s1 = s[l + 1];
    const double f0 = f[l], f1 = f[l + 1];
    for (int i = 0; i < n; ++i) a[i] = (a[i] - s0[i] * f0) - s1[i] * f1;
  }
  for (; l < na; ++l) {
    const double* __restrict s0 = s[l];
    const double f0 = f[l];
    for (int i = 0; i < n; ++i) a[i] -= s0[i] * f0;
  }
}

}  // namespace korva
