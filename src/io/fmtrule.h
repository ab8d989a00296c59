// The number rule of the report cells (WRREAL and LNREAL) as the formatting
// layer works it out: the exact powers of ten, the decade tables and the
// bounds of the fixed-form band. Internal to the formatting layer: shared
// by the cell-by-cell path (io/fmt.cpp) and the rows of eight cells at a
// time (io/fmtwide.cpp), so that both take the same values.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "io/fmt.h"

namespace korva {

// Powers of ten that are exact doubles, and as integers.
inline constexpr const double* kPow10 = kExactTen;
inline constexpr std::uint64_t kPow10i[17] = {1ULL,
                                              10ULL,
                                              100ULL,
                                              1000ULL,
                                              10000ULL,
                                              100000ULL,
                                              1000000ULL,
                                              10000000ULL,
                                              100000000ULL,
                                              1000000000ULL,
                                              10000000000ULL,
                                              100000000000ULL,
                                              1000000000000ULL,
                                              10000000000000ULL,
                                              100000000000000ULL,
                                              1000000000000000ULL,
                                              10000000000000000ULL};

// 10.0 raised to an integer power in single precision, by repeated squaring as
// the run-time library of the original method evaluates a real to an integer
// power; the bounds of the fixed-form band are these float values widened.
constexpr float tenToThe(int m) {
  unsigned n = m < 0 ? 0u - static_cast<unsigned>(m) : static_cast<unsigned>(m);
  float x = 10.0f;
  float y = (n % 2) ? x : 1.0f;
  while (n >>= 1) {
    x = x * x;
    if (n % 2) y = y * x;
  }
  return m < 0 ? 1.0f / y : y;
}

// The same powers for the exponents the cells use, worked out by the
// compiler and widened once.
inline constexpr int kTenSpan = 30;
inline constexpr std::array<double, 2 * kTenSpan + 1> kTenToThe = [] {
  std::array<double, 2 * kTenSpan + 1> t{};
  for (int k = -kTenSpan; k <= kTenSpan; ++k)
    t[static_cast<std::size_t>(k + kTenSpan)] = static_cast<double>(tenToThe(k));
  return t;
}();

inline double tenToTheOnce(int m) {
  return m >= -kTenSpan && m <= kTenSpan ? kTenToThe[static_cast<std::size_t>(m + kTenSpan)]
                                         : static_cast<double>(tenToThe(m));
}

// Powers of ten 10^-20 .. 10^22 (kTen[j - kDecadeLow] = 10^j), and each
// decade [10^j, 10^(j+1)) less the relative 1E-12 at either end.
inline constexpr int kDecadeLow = -20;
inline constexpr int kDecades = 43;
inline constexpr double kTen[kDecades] = {
    1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10,
    1e-9,  1e-8,  1e-7,  1e-6,  1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,
    1e2,   1e3,   1e4,   1e5,   1e6,   1e7,   1e8,   1e9,   1e10,  1e11,  1e12,
    1e13,  1e14,  1e15,  1e16,  1e17,  1e18,  1e19,  1e20,  1e21,  1e22};
struct Clear {
  double above, below;
};
inline constexpr auto kClear = [] {
  constexpr double kNear = 1.0E-12;
  std::array<Clear, kDecades - 1> t{};
  for (int j = 0; j + 1 < kDecades; ++j)
    t[static_cast<std::size_t>(j)] = {kTen[j] * (1.0 + kNear), kTen[j + 1] * (1.0 - kNear)};
  return t;
}();

// The layout of the cells of a row and the bounds of its fixed-form band.
struct RealRule {
  int iw, id;
  double low, high;
  RealRule(int w, int d) : iw(w), id(d), low(tenToTheOnce(3 - d)), high(tenToTheOnce(d)) {}
};

}  // namespace korva
