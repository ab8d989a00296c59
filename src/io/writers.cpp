#include "io/writers.h"

#include <array>
#include <cmath>

#include "io/files.h"
#include "io/fmt.h"
#include "model/input.h"

namespace korva {

namespace {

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
constexpr int kTenSpan = 30;
constexpr std::array<double, 2 * kTenSpan + 1> kTenToThe = [] {
  std::array<double, 2 * kTenSpan + 1> t{};
  for (int k = -kTenSpan; k <= kTenSpan; ++k)
    t[static_cast<std::size_t>(k + kTenSpan)] = static_cast<double>(tenToThe(k));
  return t;
}();

inline double tenToTheOnce(int m) {
  return m >= -kTenSpan && m <= kTenSpan ? kTenToThe[static_cast<std::size_t>(m + kTenSpan)]
                                         : static_cast<double>(tenToThe(m));
}

// The exponent K of the number rule: the common logarithm truncated toward
// zero, one lower when negative. Clear of a power of ten the logarithm is no
// integer and K follows from the decade of the value alone; within a
// relative 1E-12 of one (where the logarithm may round onto the integer) it
// is taken from the logarithm itself.
int cellExponent(double a) {
  static constexpr double kTen[] = {1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12,
                                    1e-11, 1e-10, 1e-9,  1e-8,  1e-7,  1e-6,  1e-5,  1e-4,  1e-3,
                                    1e-2,  1e-1,  1e0,   1e1,   1e2,   1e3,   1e4,   1e5,   1e6,
                                    1e7,   1e8,   1e9,   1e10,  1e11,  1e12,  1e13,  1e14,  1e15,
                                    1e16,  1e17,  1e18,  1e19,  1e20,  1e21,  1e22};
  constexpr int kLow = -20;  // exponent of kTen[0]
  constexpr double kNear = 1.0E-12;
  if (a > 1e-20 && a < 1e22) {
    // From the binary exponent: the decade or the one below it.
    int j = decadeOfBinary(a);
    if (j < kLow) j = kLow;
    if (a >= kTen[j + 1 - kLow]) ++j;
    if (a > kTen[j - kLow] * (1.0 + kNear) && a < kTen[j + 1 - kLow] * (1.0 - kNear))
      return j == -1 ? 0 : j;
  }
  int k = static_cast<int>(std::log10(a));
  if (k < 0) k = k - 1;
  return k;
}

}  // namespace

void putRealCell(char* cell, int iw, int id, double x) {
  const double a = std::fabs(x);
  if (x == 0.0 || a < 1.0E-50) {
    putF(cell, 0.0, iw, id);
    return;
  }
  const double low = tenToTheOnce(3 - id);
  const double high = tenToTheOnce(id);
  if (low < a && a < high) {
    // Truncation toward zero first, then one down for negative logarithms: a
    // value between 0.1 and 1 keeps ID decimals, one between 0.01 and 0.1 gets
    // ID + 2, and an exact power of ten below 1 counts one lower still.
    const int dec = id - cellExponent(a);
    if (dec <= id + 2) {
      putF(cell, x, iw, dec);
      return;
    }
  }
  putE(cell, x, iw, id, 1);
}

void appendRealCell(std::string& out, int iw, int id, double x) {
  if (iw < 1) return;
  const std::size_t at = out.size();
  out.resize(at + static_cast<std::size_t>(iw));
  putRealCell(out.data() + at, iw, id, x);
}

std::string realCell(int iw, int id, double x) {
  std::string s;
  appendRealCell(s, iw, id, x);
  return s;
}

void WRREAL(int iu, int iw, int id, double x) { putText(iu, realCell(iw, id, x)); }

void WRINT(int iu, int iw, int i) { putText(iu, fI(i, iw)); }

void WRBLNK(int iu, int n) {
  for (int k = 0; k < n; ++k) putText(iu, " ");
}

void WRA10(int iu, std::string_view text) {
  putText(iu, " ");
  putText(iu, fA(text, 10));
  putText(iu, " ");
}

void WRA6(int iu, std::string_view text) {
  putText(iu, " ");
  putText(iu, fA(text, 6));
  putText(iu, " ");
}

void WRA1(int iu, std::string_view text) { putText(iu, fA(text, 1)); }
void WRA2(int iu, std::string_view text) { putText(iu, fA(text, 2)); }
void WRA3(int iu, std::string_view text) { putText(iu, fA(text, 3)); }

void WREOL(int iu) {
  putText(iu, " ");
  endLine(iu);
}

namespace {
// Places a cell at positions icur + 1 .. icur + width of the buffer, widening
// the buffer with blanks when it is shorter.
void placeCell(std::string& line, const std::string& cell, int& icur) {
  if (icur < 0) icur = 0;
  const std::size_t end = static_cast<std::size_t>(icur) + cell.size();
  if (line.size() < end) line.resize(end, ' ');
  line.replace(static_cast<std::size_t>(icur), cell.size(), cell);
  icur += static_cast<int>(cell.size());
}
}  // namespace

void LNREAL(std::string& line, int iw, int id, double x, int& icur) {
  if (iw < 1) return;
  if (icur >= 0 && static_cast<std::size_t>(icur) + static_cast<std::size_t>(iw) <= line.size()) {
    // A line laid out in advance: the cell formatted in its place.
    putRealCell(line.data() + icur, iw, id, x);
    icur += iw;
    return;
  }
  if (icur >= 0 && static_cast<std::size_t>(icur) == line.size()) {
    // A cell after the last: formatted in place.
    appendRealCell(line, iw, id, x);
    icur = static_cast<int>(line.size());
    return;
  }
  placeCell(line, realCell(iw, id, x), icur);
}

void LNBLNK(std::string& line, int n, int& icur) {
  if (n < 1) return;
  placeCell(line, std::string(static_cast<std::size_t>(n), ' '), icur);
}

// Display conversions: successive multiplications, in double precision.
double CVFT(double x) { return IUNITS == 2 ? x : x / 12.0; }
double CVPSF(double x) { return IUNITS == 2 ? x : x * 12.0 * 12.0; }
double CVPCF(double x) { return IUNITS == 2 ? x : x * 12.0 * 12.0 * 12.0; }
double CVMM(double x) { return IUNITS == 2 ? x * 1000.0 : x; }
double CVMM2(double x) { return IUNITS == 2 ? x * 1000.0 * 1000.0 : x; }
double CVMM4(double x) { return IUNITS == 2 ? x * 1000.0 * 1000.0 * 1000.0 * 1000.0 : x; }

}  // namespace korva
