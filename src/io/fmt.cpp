#include "io/fmt.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "io/fmtrule.h"
#include "io/fmtwide.h"
#include "io/perthread.h"

namespace korva {

namespace {

// Room for the general conversion of one number: on the stack for the field
// sizes reports use, on the heap only for the rare field asking for more.
struct ConversionBuffer {
  char small[720];
  std::string large;
  char* buf = small;
  std::size_t cap = sizeof small;
  explicit ConversionBuffer(std::size_t need) {
    if (need > cap) {
      large.resize(need);
      buf = large.data();
      cap = large.size();
    }
  }
  ConversionBuffer(const ConversionBuffer&) = delete;
  ConversionBuffer& operator=(const ConversionBuffer&) = delete;
};

std::string stars(int w) { return std::string(w > 0 ? w : 0, '*'); }

std::string rightJustify(const std::string& s, int w) {
  if (static_cast<int>(s.size()) > w) return stars(w);
  return std::string(w - s.size(), ' ') + s;
}

// Infinity and NaN in a numeric field: "Infinity" when the field holds it,
// else "Inf"; a minus sign in front of a negative infinity; asterisks when
// even the short form does not fit.
std::string infNan(double v, int w) {
  if (std::isnan(v)) return w < 3 ? stars(w) : rightJustify("NaN", w);
  const std::string sign = v < 0 ? "-" : "";
  const int ns = static_cast<int>(sign.size());
  if (w >= 8 + ns) return rightJustify(sign + "Infinity", w);
  if (w >= 3 + ns) return rightJustify(sign + "Inf", w);
  return stars(w);
}

// a x 10^s (a >= 0) rounded to the nearest integer, ties to even, decided on
// the exact product. False, for the general conversion to take over, where
// 10^s is not an exact double (s outside 0 .. 22) or the product reaches
// 2^52. Below 2^52 the rounded product hi is within half a unit of the exact
// one and its fraction a whole number of units (1/2 among them), so the
// nearest whole number to hi is the one of the exact product, save where
// hi lies halfway: there only the exact error of the product (a fused
// multiply-add) breaks the tie.
inline bool scaledRound(double a, int s, std::uint64_t& n) {
  constexpr double kTwo52 = 4503599627370496.0;
  if (s < 0 || s > 22) return false;
  const double p = kPow10[s];
  const double hi = a * p;
  if (!(hi < kTwo52)) return false;
  // Added to 2^52, hi is rounded to a whole number (to nearest, ties to
  // even) that is the significand field of the sum: no conversion on the
  // way from the product to its digits.
  const double t = hi + kTwo52;
  std::uint64_t bits = 0;
  std::memcpy(&bits, &t, sizeof bits);
  n = bits & 0x000FFFFFFFFFFFFFULL;
  if (std::fabs((t - kTwo52) - hi) == 0.5) {
    const double lo = std::fma(a, p, -hi);
    const auto below = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi));
    n = below + (lo > 0.0 || (lo == 0.0 && (below & 1U)) ? 1U : 0U);
  }
  return true;
}

// The two digits of 0 .. 99, in order.
constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Decimal digits of n, at least m of them (zeros in front), written so that
// they end just before end; their first. Two digits a division, from the last.
char* digitsBefore(char* end, std::uint64_t n, int m) {
  char* k = end;
  while (n >= 100) {
    const unsigned q = static_cast<unsigned>(n % 100) * 2;
    n /= 100;
    k -= 2;
    std::memcpy(k, kPairs + q, 2);
  }
  if (n >= 10) {
    k -= 2;
    std::memcpy(k, kPairs + static_cast<unsigned>(n) * 2, 2);
  } else {
    *--k = static_cast<char>('0' + n);
  }
  while (end - k < m) *--k = '0';
  return k;
}

// The same digits at the start of d (room for 23), and their count.
int decimalDigits(std::uint64_t n, int m, char* d) {
  char r[24];
  const char* k = digitsBefore(r + 24, n, m < 23 ? m : 23);
  const int count = static_cast<int>(r + 24 - k);
  std::memcpy(d, k, static_cast<std::size_t>(count));
  return count;
}

// Exactly 8 digits of v < 10^8, zeros in front, as the characters of a word
// in the order of a little-endian machine's memory (the first digit in the
// lowest byte), all eight at once: the two 4-digit halves in 32-bit lanes,
// each split into 2-digit quarters in 16-bit lanes, each of those into
// digits in bytes (the multiply-shift quotients are exact below 10^4 and
// 10^2; checked on every v below 10^8).
inline std::uint64_t eightDigitWord(std::uint32_t v) {
  std::uint64_t y = (v / 10000) | (static_cast<std::uint64_t>(v % 10000) << 32);
  std::uint64_t z = ((y * 10486) >> 20) & 0x0000007F0000007FULL;
  y = z | ((y - 100 * z) << 16);
  z = ((y * 103) >> 10) & 0x000F000F000F000FULL;
  y = z | ((y - 10 * z) << 8);
  return y + 0x3030303030303030ULL;
}

// The same 8 digits at p.
inline void eightDigits(char* p, std::uint32_t v) {
  if constexpr (std::endian::native == std::endian::little) {
    const std::uint64_t y = eightDigitWord(v);
    std::memcpy(p, &y, sizeof y);
  } else {
    const std::uint32_t a = v / 10000, b = v % 10000;
    std::memcpy(p, kPairs + (a / 100) * 2, 2);
    std::memcpy(p + 2, kPairs + (a % 100) * 2, 2);
    std::memcpy(p + 4, kPairs + (b / 100) * 2, 2);
    std::memcpy(p + 6, kPairs + (b % 100) * 2, 2);
  }
}

// Exactly 16 digits of v < 10^16 at p, zeros in front.
inline void sixteenDigits(char* p, std::uint64_t v) {
  eightDigits(p, static_cast<std::uint32_t>(v / 100000000));
  eightDigits(p + 8, static_cast<std::uint32_t>(v % 100000000));
}

// Number of decimal digits of v (v >= 1, below 10^16).
int digitCount(std::uint64_t v) {
  const int t = (std::bit_width(v) * 1233) >> 12;
  return t + (v >= kPow10i[t] ? 1 : 0);
}

// floor(log10(2^e)) for a binary exponent e: 78913 / 2^18 is log10(2) to
// eight digits, exact for |e| below 2^11.
inline int decadeOfExponent(int e) { return (e * 78913) >> 18; }

// The same for the binary exponent of a (a != 0): the decimal exponent of a
// or one less; no library call for a normal number.
inline int decadeOfBinary(double a) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &a, sizeof bits);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  return decadeOfExponent(biased == 0 || biased == 0x7FF ? std::ilogb(a) : biased - 1023);
}

// The same for a normal a > 0, from its exponent field alone.
inline int decadeOfNormal(double a) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &a, sizeof bits);
  return decadeOfExponent(static_cast<int>(bits >> 52) - 1023);
}

// |a| (finite, not zero) rounded to n <= 15 significant digits as the
// integer m (10^(n-1) <= m < 10^n) and the decimal exponent e10 of its first
// digit, from an exact scaled product; false where none serves.
bool scaledDigits(double a, int n, std::uint64_t& m, int& e10) {
  // The exponent from the binary one is at most one too low; a rounded
  // value of n + 1 digits says so, one of exactly 10^n is the carry of
  // 9.99.. into 1.00.. of the next exponent either way.
  int e = decadeOfBinary(a);
  for (int tries = 0; tries < 3; ++tries) {
    if (!scaledRound(a, n - 1 - e, m)) return false;
    if (m > kPow10i[n]) {
      ++e;
      continue;
    }
    if (m < kPow10i[n - 1]) {
      --e;
      continue;
    }
    if (m == kPow10i[n]) {
      m = kPow10i[n - 1];
      ++e;
    }
    e10 = e;
    return true;
  }
  return false;
}

// Digits of |v| rounded to n significant digits (the run-time library rounds
// the exact binary value to nearest, ties to even) and the decimal exponent
// of the first digit: |v| ~ d1.d2d3... x 10^e10.
void sigDigits(double v, int n, std::string& digits, int& e10) {
  digits.clear();
  e10 = 0;
  if (n < 1) n = 1;
  if (v == 0.0) {
    digits.assign(static_cast<std::size_t>(n), '0');
    return;
  }
  const double a = std::fabs(v);
  std::uint64_t m = 0;
  if (n <= 15 && std::isfinite(a) && scaledDigits(a, n, m, e10)) {
    char d[24];
    digits.assign(d, static_cast<std::size_t>(decimalDigits(m, n, d)));
    return;
  }
  // The text printf's %.*e gives, without its cost: d.ddde+XX.
  ConversionBuffer b(static_cast<std::size_t>(n) + 32);
  const std::to_chars_result r =
      std::to_chars(b.buf, b.buf + b.cap - 1, a, std::chars_format::scientific, n - 1);
  *r.ptr = '\0';
  const char* buf = b.buf;
  const char* epos = std::strchr(buf, 'e');
  e10 = std::atoi(epos + 1);
  for (const char* c = buf; c < epos; ++c)
    if (*c != '.') digits.push_back(*c);
}

// Appends s right-justified in w columns, or w asterisks when it does not fit.
void appendJustified(std::string& out, const char* s, std::size_t n, int w) {
  if (w < 0) w = 0;
  const std::size_t uw = static_cast<std::size_t>(w);
  if (n > uw) {
    out.append(uw, '*');
    return;
  }
  out.append(uw - n, ' ');
  out.append(s, n);
}

// The widest field the fast paths build.
constexpr int kCellMax = 32;

// The fast paths lay a field out in whole blocks ending at its end, and may
// write anything over the kScratch - w characters in front of it: room a
// caller gives them (a buffer of its own, or cells it fills afterwards).
constexpr int kScratch = 64;

constexpr char kBlank16[17] = "                ";

// The digits of n (below 10^16) as a number with d decimals (0 <= d <= 15)
// and ilen digits before the point (0 <= ilen <= 16 - d, the leading ones
// zeros where n is short of them), a minus sign in front when neg,
// right-aligned at end and blanks in front of them to end - 32; written in
// whole 16-byte blocks within [end - 48, end). The 16 digits of n, zeros in
// front, go down at the end, where their last d are the decimals; then, one
// place further left, the same block with its decimals moved along by one,
// so that the integer part ends before the point, and blanks over the zeros
// in front of it.
inline void placeFixed(char* end, std::uint64_t n, int d, int ilen, bool neg) {
  std::memcpy(end - 32, kBlank16, 16);
  if constexpr (std::endian::native == std::endian::little) {
    // In registers, as two words (the first digit in the lowest byte of the
    // first): a block read back from memory just written would wait for the
    // stores of its parts.
    constexpr std::uint64_t kBlanks = 0x2020202020202020ULL;
    // The lowest c bytes of the block (0 <= c <= 16), word by word.
    struct Words {
      std::uint64_t w0, w1;
    };
    static constexpr auto kLow = [] {
      const auto low = [](int c) { return c >= 8 ? ~0ULL : (1ULL << (8 * c)) - 1; };
      std::array<Words, 17> t{};
      for (int c = 0; c <= 16; ++c)
        t[static_cast<std::size_t>(c)] = {low(c < 8 ? c : 8), low(c > 8 ? c - 8 : 0)};
      return t;
    }();
    // The first eight digits are zeros but the last where n is below 10^9,
    // as in every cell of up to eight decimals.
    const auto top = static_cast<std::uint32_t>(n / 100000000);
    const std::uint64_t first =
        top < 10 ? 0x3030303030303030ULL + (std::uint64_t{top} << 56) : eightDigitWord(top);
    const std::uint64_t last = eightDigitWord(static_cast<std::uint32_t>(n % 100000000));
    // The block one place further left: the integer part as it stands, the
    // d decimals moved along by one, then blanks over the zeros in front of
    // the integer part.
    const Words& whole = kLow[static_cast<std::size_t>(16 - d)];
    const Words& zeros = kLow[static_cast<std::size_t>(16 - d - ilen)];
    std::uint64_t y0 = first ^ ((first ^ (first << 8)) & ~whole.w0);
    std::uint64_t y1 = last ^ ((last ^ ((last << 8) | (first >> 56))) & ~whole.w1);
    y0 ^= (y0 ^ kBlanks) & zeros.w0;
    y1 ^= (y1 ^ kBlanks) & zeros.w1;
    std::memcpy(end - 16, &first, 8);
    std::memcpy(end - 8, &last, 8);
    std::memcpy(end - 17, &y0, 8);
    std::memcpy(end - 9, &y1, 8);
    end[-1 - d] = '.';
    if (neg) end[-2 - d - ilen] = '-';
    return;
  }
  // Elsewhere through a buffer of the digits.
  char dg[32];
  std::memcpy(dg, kBlank16, 16);
  sixteenDigits(dg + 16, n);
  std::memcpy(end - 16, dg + 16, 16);
  std::memcpy(end - 17 - d, dg + 16 - d, 16);
  std::memcpy(end - 17 - d - ilen, kBlank16, 16);
  end[-1 - d] = '.';
  if (neg) end[-2 - d - ilen] = '-';
}

// A field of the fast paths ready to be laid out: the digits n (below
// 10^16) with d decimals and ilen digits before the point, a minus sign in
// front when neg, and in the exponent form (elen > 0 characters) the edig
// digits of ae after its sign (minus when eneg) and an E when eletter; or a
// field of asterisks. Working out every field of a row before laying any out
// keeps the long chain of each (scaled product, digits) short enough for
// the processor to work on several fields at once.
struct FieldPlan {
  std::uint64_t n;
  int d, ilen;
  int elen, edig, ae;
  bool neg, eneg, eletter, stars;
};

// Fw.d (0 <= d <= 15, 1 <= w <= kCellMax) of a finite v, from the exact
// scaled product; false where that does not serve (the general conversion
// then takes over). The rounded value n = |v| x 10^d is below 2^52, so its
// 16 digits, zeros in front, hold the integer part and the d decimals.
inline bool planFixed(double v, int w, int d, FieldPlan& f) {
  if (w < 1 || w > kCellMax || d > 15 || !std::isfinite(v)) return false;
  if (!scaledRound(std::fabs(v), d, f.n)) return false;
  // Digits shown: all of n, and at least the zero before the point.
  const int nd = f.n == 0 ? 1 : digitCount(f.n);
  f.d = d;
  f.ilen = (nd > d ? nd : d + 1) - d;
  f.neg = std::signbit(v);
  f.elen = 0;
  // The zero before the point is optional: it goes when the field is tight,
  // but at least one digit must remain.
  if (f.neg + f.ilen + 1 + d > w && nd <= d && d > 0) f.ilen = 0;
  f.stars = f.neg + f.ilen + 1 + d > w;
  return true;
}

// Ew.d with the scale factor p (Ew.dEe when e > 0) of a finite v
// (1 <= w <= kCellMax), from the exact scaled product of its at most 15
// significant digits; false where that does not serve.
bool planExponent(double v, int w, int d, int p, int e, FieldPlan& f) {
  if (w < 1 || w > kCellMax || !std::isfinite(v) || e > 8) return false;
  // Scale factor k = p: k <= 0 gives 0.(|k| zeros)(d + k digits), 0 < k < d + 2
  // gives k digits before the point and d - k + 1 after it.
  if (p <= -d || p >= d + 2) return false;
  const int ndig = p > 0 ? d + 1 : d + p;
  if (ndig > 15 || (p <= 0 && d > 15)) return false;
  std::uint64_t m = 0;
  int e10 = 0;
  if (v != 0.0 && !scaledDigits(std::fabs(v), ndig, m, e10)) return false;
  const int ex = v == 0.0 ? 0 : e10 + 1 - p;
  const int ae = std::abs(ex);
  // Exponent: Ee digits after E and the sign; else two after E, or three
  // after the sign alone.
  int edig = 2;
  bool eletter = true;
  bool fits = true;
  if (e > 0) {
    fits = ae < static_cast<int>(kPow10i[e]);
    edig = e;
  } else if (ae > 999) {
    fits = false;
  } else if (ae > 99) {
    edig = 3;
    eletter = false;
  }
  const bool neg = std::signbit(v);
  // Mantissa d.ddd (p > 0) or 0.(zeros)ddd; only the zero of the 0.ddd form
  // is optional, with a positive scale factor the digit before the point is
  // part of the value.
  const int mlen = p > 0 ? ndig + 1 : 2 - p + ndig;
  const int elen = (eletter ? 2 : 1) + edig;
  bool zero = p <= 0;
  if (neg + mlen + elen > w && zero && mlen > 2) zero = false;
  const int len = neg + mlen - (p <= 0 && !zero ? 1 : 0) + elen;
  f.stars = !fits || len > w;
  // The mantissa is the fixed form of the ndig digits: p of them before the
  // point, or none but the optional zero and the |p| zeros after it (the
  // digits of m have zeros in front).
  f.n = m;
  f.d = p > 0 ? ndig - p : d;
  f.ilen = p > 0 ? p : (zero ? 1 : 0);
  f.neg = neg;
  f.elen = elen;
  f.edig = edig;
  f.ae = ae;
  f.eneg = ex < 0;
  f.eletter = eletter;
  return true;
}

// The planned field as the w characters before end (1 <= w <= kCellMax),
// written within [end - kScratch, end). The exponent's digits go down
// first, eight of them; the mantissa, laid out after them, covers whatever
// of those is not part of the exponent.
inline void layField(char* end, int w, const FieldPlan& f) {
  if (f.stars) {
    std::memset(end - w, '*', static_cast<std::size_t>(w));
    return;
  }
  if (f.elen > 0) {
    eightDigits(end - 8, static_cast<std::uint32_t>(f.ae));
    end[-f.edig - 1] = f.eneg ? '-' : '+';
    if (f.eletter) end[-f.edig - 2] = 'E';
  }
  placeFixed(end - f.elen, f.n, f.d, f.ilen, f.neg);
}

// Fw.d and Ew.d as the w characters before end, written within
// [end - kScratch, end); false where the general conversion must take over.
inline bool fixedCellBefore(char* end, double v, int w, int d) {
  FieldPlan f;
  if (!planFixed(v, w, d, f)) return false;
  layField(end, w, f);
  return true;
}

bool exponentCellBefore(char* end, double v, int w, int d, int p, int e) {
  FieldPlan f;
  if (!planExponent(v, w, d, p, e, f)) return false;
  layField(end, w, f);
  return true;
}

// The same fields over exactly the w characters at cell.
inline bool fixedCell(char* cell, double v, int w, int d) {
  char t[kScratch];
  if (!fixedCellBefore(t + kScratch, v, w, d)) return false;
  std::memcpy(cell, t + kScratch - w, static_cast<std::size_t>(w));
  return true;
}

bool exponentCell(char* cell, double v, int w, int d, int p, int e) {
  char t[kScratch];
  if (!exponentCellBefore(t + kScratch, v, w, d, p, e)) return false;
  std::memcpy(cell, t + kScratch - w, static_cast<std::size_t>(w));
  return true;
}

}  // namespace

std::string fI(long long v, int w, int m) {
  const unsigned long long mag =
      v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  // Iw.0 prints a zero as blanks only; Iw.m pads the digits with zeros to m.
  std::string digits = (m == 0 && v == 0) ? std::string() : std::to_string(mag);
  if (m > 0 && static_cast<int>(digits.size()) < m) digits.insert(0, m - digits.size(), '0');
  return rightJustify(v < 0 ? "-" + digits : digits, w);
}

void appendF(std::string& out, double v, int w, int d) {
  if (d < 0) d = 0;
  char field[kScratch];
  if (fixedCellBefore(field + kScratch, v, w, d)) {
    out.append(field + kScratch - w, static_cast<std::size_t>(w));
    return;
  }
  if (!std::isfinite(v)) {
    out += infNan(v, w);
    return;
  }
  const bool neg = std::signbit(v);
  // The text printf's %.*f gives (the exact binary value rounded to nearest,
  // ties to even), without its cost.
  ConversionBuffer b(static_cast<std::size_t>(d) + 340);
  const std::to_chars_result r =
      std::to_chars(b.buf, b.buf + b.cap, std::fabs(v), std::chars_format::fixed, d);
  std::string body(b.buf, r.ptr);
  if (d == 0) body.push_back('.');
  // A value that rounds to zero keeps its minus sign, as the run-time library prints it.
  const std::string sign = neg ? "-" : "";
  if (static_cast<int>(sign.size() + body.size()) > w && body.size() > 2 && body[0] == '0' &&
      body[1] == '.')
    body.erase(0, 1);
  const std::string t = sign + body;
  appendJustified(out, t.data(), t.size(), w);
}

namespace {
// Kept from one field to the next on each thread: the long report loops
// allocate nothing.
PerThread<std::string> gCellText, gDigits, gMantissa;
}  // namespace

void putF(char* cell, double v, int w, int d) {
  if (fixedCell(cell, v, w, d < 0 ? 0 : d)) return;
  std::string& s = gCellText.mine();
  s.clear();
  appendF(s, v, w, d);
  std::memcpy(cell, s.data(), s.size());
}

std::string fF(double v, int w, int d) {
  std::string s;
  appendF(s, v, w, d);
  return s;
}

void appendE(std::string& out, double v, int w, int d, int p, int e) {
  char field[kScratch];
  if (exponentCellBefore(field + kScratch, v, w, d < 0 ? 0 : d, p, e)) {
    out.append(field + kScratch - w, static_cast<std::size_t>(w));
    return;
  }
  if (!std::isfinite(v)) {
    out += infNan(v, w);
    return;
  }
  if (d < 0) d = 0;
  // Scale factor k = p: k <= 0 gives 0.(|k| zeros)(d + k digits), 0 < k < d + 2
  // gives k digits before the point and d - k + 1 after it.
  if (p <= -d || p >= d + 2) {
    out += stars(w);
    return;
  }
  const int ndig = p > 0 ? d + 1 : d + p;
  std::string& digits = gDigits.mine();
  std::string& t = gMantissa.mine();
  int e10 = 0;
  // The ndig digits at dig: straight from the scaled product where it serves.
  char scaled[16];
  const char* dig = scaled + 16 - ndig;
  std::uint64_t m = 0;
  if (!(v != 0.0 && ndig <= 15 && scaledDigits(std::fabs(v), ndig, m, e10))) {
    sigDigits(v, ndig, digits, e10);
    dig = digits.data();
  } else {
    sixteenDigits(scaled, m);
  }
  const std::size_t nd = static_cast<std::size_t>(ndig);
  const int ex = v == 0.0 ? 0 : e10 + 1 - p;
  const int ae = std::abs(ex);
  const char esign = ex < 0 ? '-' : '+';
  // Exponent: Ee digits after E and the sign; else two after E, or three
  // after the sign alone.
  int edig = 2;
  bool eletter = true;
  if (e > 0) {
    long long lim = 1;
    for (int i = 0; i < e; ++i) lim *= 10;
    if (ae >= lim) {
      out += stars(w);
      return;
    }
    edig = e;
  } else if (ae > 999) {
    out += stars(w);
    return;
  } else if (ae > 99) {
    edig = 3;
    eletter = false;
  }
  t.clear();
  if (std::signbit(v)) t.push_back('-');
  const std::size_t m0 = t.size();  // start of the mantissa
  if (p > 0) {
    const std::size_t up = static_cast<std::size_t>(p);
    t.append(dig, up);
    t.push_back('.');
    t.append(dig + up, nd - up);
  } else {
    t += "0.";
    t.append(static_cast<std::size_t>(-p), '0');
    t.append(dig, nd);
  }
  const std::size_t mlen = t.size() - m0;
  if (eletter) t.push_back('E');
  t.push_back(esign);
  char ed[24];
  t.append(ed, static_cast<std::size_t>(decimalDigits(static_cast<std::uint64_t>(ae), edig, ed)));
  // Only the zero of the 0.ddd form is optional; with a positive scale factor
  // the digit before the point is part of the value.
  if (static_cast<int>(t.size()) > w && p <= 0 && t[m0] == '0' && mlen > 2) t.erase(m0, 1);
  appendJustified(out, t.data(), t.size(), w);
}

void putE(char* cell, double v, int w, int d, int p, int e) {
  if (exponentCell(cell, v, w, d < 0 ? 0 : d, p, e)) return;
  std::string& s = gCellText.mine();
  s.clear();
  appendE(s, v, w, d, p, e);
  std::memcpy(cell, s.data(), s.size());
}

std::string fE(double v, int w, int d, int p, int e) {
  std::string s;
  appendE(s, v, w, d, p, e);
  return s;
}

void textsApart(double a, double b, int digits, std::string (*text)(double, int), std::string& ta,
                std::string& tb) {
  constexpr int kAllDigits = 17;  // any two doubles that differ do in as many
  for (int d = digits;; ++d) {
    ta = text(a, d);
    tb = text(b, d);
    if (ta != tb || d >= kAllDigits) return;
  }
}

std::string fG(double v, int w, int d, int p, int e) {
  if (!std::isfinite(v)) return infNan(v, w);
  // Fixed form, followed by n blanks, when the value rounded to d significant
  // digits lies in [0.1, 10^d); the scale factor then does not apply.
  const int n = e > 0 ? e + 2 : 4;
  auto fixed = [&](int decimals) {
    const std::string f = fF(v, w - n, decimals);
    if (w - n < 1 || f.find('*') != std::string::npos) return stars(w);
    return f + std::string(static_cast<std::size_t>(n), ' ');
  };
  if (d < 1) return fE(v, w, d, p, e);
  if (v == 0.0) return fixed(d - 1);
  std::string digits;
  int e10 = 0;
  sigDigits(v, d, digits, e10);
  if (e10 >= -1 && e10 <= d - 1) return fixed(d - (e10 + 1));
  return fE(v, w, d, p, e);
}

std::string fA(std::string_view s, int w) {
  if (w < 1) return {};
  if (static_cast<int>(s.size()) >= w) return std::string(s.substr(0, static_cast<std::size_t>(w)));
  return std::string(w - s.size(), ' ') + std::string(s);
}

std::string fX(int n) { return std::string(n > 0 ? n : 0, ' '); }

void pileNumberLines(std::vector<std::string>& lines, std::string_view lead, std::string_view label,
                     const std::vector<int>& piles) {
  constexpr std::size_t kPerLine = 12;
  for (std::size_t k = 0; k < piles.size(); k += kPerLine) {
    std::string line(lead);
    if (k == 0)
      line += label;
    else
      line.append(label.size(), ' ');
    for (std::size_t j = k; j < piles.size() && j < k + kPerLine; ++j) line += fI(piles[j], 5);
    lines.push_back(line);
  }
}

std::string ldText(std::string_view s) {
  std::string r(1, ' ');
  r.append(s);
  return r;
}

std::string ldInt(long long v) { return ldText(fI(v, 11)); }

std::string ldReal(double v) {
  // 17 significant digits either way: G25.17 in the fixed range, else 1PE25.16E3.
  const std::string g = fG(v, 25, 17, 1, 3);
  return ldText(std::isfinite(v) && g.find('E') != std::string::npos ? fE(v, 25, 16, 1, 3) : g);
}

// ---- The number rule of the report cells. ---------------------------------

namespace {

// The exponent K of the number rule: the common logarithm truncated toward
// zero, one lower when negative. Clear of a power of ten the logarithm is no
// integer and K follows from the decade of the value alone; within a
// relative 1E-12 of one (where the logarithm may round onto the integer) it
// is taken from the logarithm itself.
inline int cellExponent(double a) {
  if (a > 1e-20 && a < 1e22) {
    // From the binary exponent: the decade or the one below it.
    int j = decadeOfNormal(a);
    if (j < kDecadeLow) j = kDecadeLow;
    if (a >= kTen[j + 1 - kDecadeLow]) ++j;
    const Clear& c = kClear[static_cast<std::size_t>(j - kDecadeLow)];
    if (a > c.above && a < c.below) return j == -1 ? 0 : j;
  }
  int k = static_cast<int>(std::log10(a));
  if (k < 0) k = k - 1;
  return k;
}

// A cell of the number rule: the field of the fast paths, or the general
// conversion that takes over (Fw.d of v with d decimals, or 1PEw.ID of v).
struct RealCellPlan {
  enum Way { Laid, GeneralFixed, GeneralExponent } way;
  FieldPlan field;
  double v;
  int d;
};

void planRealCell(const RealRule& r, double x, RealCellPlan& c) {
  const int iw = r.iw, id = r.id;
  const double a = std::fabs(x);
  if (x == 0.0 || a < 1.0E-50) {
    c.way = planFixed(0.0, iw, id < 0 ? 0 : id, c.field) ? RealCellPlan::Laid
                                                         : RealCellPlan::GeneralFixed;
    c.v = 0.0;
    c.d = id;
    return;
  }
  c.v = x;
  if (r.low < a && a < r.high) {
    // Truncation toward zero first, then one down for negative logarithms: a
    // value between 0.1 and 1 keeps ID decimals, one between 0.01 and 0.1 gets
    // ID + 2, and an exact power of ten below 1 counts one lower still.
    const int dec = id - cellExponent(a);
    if (dec <= id + 2) {
      c.way = planFixed(x, iw, dec < 0 ? 0 : dec, c.field) ? RealCellPlan::Laid
                                                           : RealCellPlan::GeneralFixed;
      c.d = dec;
      return;
    }
  }
  c.way = planExponent(x, iw, id < 0 ? 0 : id, 1, 0, c.field) ? RealCellPlan::Laid
                                                              : RealCellPlan::GeneralExponent;
}

// The planned cell as the iw characters before end: the fast paths may write
// over the kScratch - iw characters in front of it, the general conversions
// write the cell alone.
void layRealCell(char* end, int iw, int id, const RealCellPlan& c) {
  switch (c.way) {
    case RealCellPlan::Laid:
      layField(end, iw, c.field);
      break;
    case RealCellPlan::GeneralFixed:
      putF(end - iw, c.v, iw, c.d);
      break;
    case RealCellPlan::GeneralExponent:
      putE(end - iw, c.v, iw, id, 1);
      break;
  }
}

}  // namespace

void putRealCell(char* cell, int iw, int id, double x) {
  if (iw < 1) return;
  RealCellPlan c;
  planRealCell(RealRule(iw, id), x, c);
  // Beyond the widest field of the fast paths only the general conversions
  // serve, and they write the cell alone.
  if (iw > kCellMax) return layRealCell(cell + iw, iw, id, c);
  char t[kScratch];
  layRealCell(t + kScratch, iw, id, c);
  std::memcpy(cell, t + kScratch - iw, static_cast<std::size_t>(iw));
}

void putRealCells(char* cells, int iw, int id, const double* x, int n) {
#if KORVA_WIDE_CELLS
  if (n >= 1 && wideRule(iw, id)) return wideRow(cells, iw, id, x, n);
#endif
  // A batch of cells at a time, from the last back: every cell of the batch
  // planned, then laid out from its last cell back, so that what the fast
  // paths write in front of a cell lands on cells still to be written. The
  // first cells of the row, with too little room in front of them, are laid
  // out in a buffer of their own and copied over together.
  if (iw < 1 || n < 1) return;
  const RealRule rule(iw, id);
  const int direct = iw > kCellMax ? 0 : kScratch / iw;  // cells laid out aside
  char head[2 * kScratch];
  constexpr int kBatch = 32;
  RealCellPlan plan[kBatch];
  for (int stop = n; stop > 0; stop -= kBatch) {
    const int start = stop > kBatch ? stop - kBatch : 0;
    for (int k = start; k < stop; ++k) planRealCell(rule, x[k], plan[k - start]);
    for (int k = stop - 1; k >= start; --k) {
      const int to = (k + 1) * iw;
      layRealCell(k >= direct ? cells + to : head + kScratch + to, iw, id, plan[k - start]);
    }
  }
  const int aside = n < direct ? n : direct;
  std::memcpy(cells, head + kScratch, static_cast<std::size_t>(aside * iw));
}

std::string realCell(int iw, int id, double x) {
  if (iw < 1) return {};
  std::string s(static_cast<std::size_t>(iw), ' ');
  putRealCell(s.data(), iw, id, x);
  return s;
}

}  // namespace korva
