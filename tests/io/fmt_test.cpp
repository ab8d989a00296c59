// Edit descriptors of the reports. Every expected field below was printed by
// gfortran with the same descriptor and value (checked by hand once; the
// rounding is to nearest on the exact binary value, ties to even).
#include "io/fmt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace korva;

namespace {
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
}  // namespace

TEST(Fmt, FixedPointFollowsTheRunTimeLibrary) {
  struct Case {
    double v;
    int w, d;
    const char* out;
  };
  const Case cases[] = {
      {0.125, 5, 2, " 0.12"},                                // exact tie: to even
      {0.375, 5, 2, " 0.38"},     {-0.001, 6, 2, " -0.00"},  // rounds to zero and keeps its sign
      {-0.0, 5, 1, " -0.0"},      {0.3, 5, 0, "   0."},      // no decimals: the point stays
      {12.0, 5, 0, "  12."},      {-0.3, 4, 0, " -0."},
      {0.5, 4, 2, "0.50"},        {-0.5, 4, 2, "-.50"},  // tight field: the leading zero goes
      {-0.5, 5, 2, "-0.50"},      {-0.04, 3, 1, "-.0"},
      {0.3, 1, 0, "*"},  // at least one digit must remain
      {-0.3, 2, 0, "**"},         {-0.001, 3, 2, "***"},
      {kInf, 8, 1, "Infinity"},   {-kInf, 8, 1, "    -Inf"},
      {-kInf, 9, 1, "-Infinity"}, {kInf, 3, 1, "Inf"},
      {-kInf, 3, 1, "***"},       {kNaN, 3, 1, "NaN"},
      {kNaN, 2, 1, "**"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fF(c.v, c.w, c.d), c.out) << c.v << " F" << c.w << "." << c.d;
}

TEST(Fmt, ExponentFormFollowsTheRunTimeLibrary) {
  struct Case {
    double v;
    int w, d, p, e;
    const char* out;
  };
  const Case cases[] = {
      {1234.5, 10, 3, 1, 0, " 1.234E+03"},  // 1P, tie to even
      {12.345, 10, 3, 0, 0, " 0.123E+02"},
      {12.345, 9, 3, 0, 0, "0.123E+02"},
      {-12.345, 9, 3, 0, 0, "-.123E+02"},    // tight: the leading zero goes
      {1.0E100, 10, 3, 0, 0, " 0.100+101"},  // three-digit exponent without the E
      {1.0E-100, 10, 3, 1, 0, " 1.000-100"},
      {-9.9996E-100, 10, 3, 1, 0, "-1.000E-99"},  // rounding carries into the exponent
      {9.9996, 10, 3, 1, 0, " 1.000E+01"},
      {9.9996E99, 10, 3, 0, 0, " 0.100+101"},
      {1.0E-310, 12, 5, 1, 0, " 1.00000-310"},
      {0.0, 10, 3, 1, 0, " 0.000E+00"},
      {0.0, 10, 3, 0, 0, " 0.000E+00"},
      {-0.0, 10, 3, 0, 0, "-0.000E+00"},
      {1.5, 12, 5, 0, 3, "0.15000E+001"},
      {kNaN, 12, 5, 1, 0, "         NaN"},
      {-0.0, 8, 2, 1, 0, "********"},  // with 1P the digit before the point stays
      {-0.5, 8, 2, 0, 0, "-.50E+00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fE(c.v, c.w, c.d, c.p, c.e), c.out)
        << c.v << " " << c.p << "P,E" << c.w << "." << c.d;
}

TEST(Fmt, GeneralFormChoosesByTheRoundedValue) {
  struct Case {
    double v;
    int w, d, p, e;
    const char* out;
  };
  const Case cases[] = {
      {0.0, 12, 5, 0, 0, "  0.0000    "},
      {0.05, 12, 5, 0, 0, " 0.50000E-01"},
      {0.1, 12, 5, 0, 0, " 0.10000    "},
      {99999.5, 12, 5, 0, 0, " 0.10000E+06"},  // rounds up out of the fixed range
      {12345.6, 12, 5, 0, 0, "  12346.    "},
      {12345.6, 15, 8, 1, 0, "  12345.600    "},  // the scale factor is not used for F
      {0.01, 15, 8, 1, 0, " 1.00000000E-02"},
      {0.0, 15, 8, 1, 0, "  0.0000000    "},
      {0.0995, 10, 3, 0, 0, " 0.995E-01"},
      {0.09996, 10, 3, 0, 0, " 0.100    "},  // rounds up into the fixed range
      {999.6, 10, 3, 0, 0, " 0.100E+04"},
      {-999.4, 10, 3, 0, 0, " -999.    "},
      {-999.4, 8, 3, 0, 0, "********"},
      {0.5, 10, 3, 0, 3, "0.500     "},  // Ee: e + 2 trailing blanks
      {0.5, 4, 1, 0, 0, "****"},         // no room for the fixed part
  };
  for (const Case& c : cases)
    EXPECT_EQ(fG(c.v, c.w, c.d, c.p, c.e), c.out) << c.v << " G" << c.w << "." << c.d;
}

TEST(Fmt, IntegerAndTextFields) {
  EXPECT_EQ(fI(-100, 3), "***");
  EXPECT_EQ(fI(-1, 1), "*");
  EXPECT_EQ(fI(42, 5), "   42");
  EXPECT_EQ(fI(5, 2, 2), "05");
  EXPECT_EQ(fI(-5, 4, 3), "-005");
  EXPECT_EQ(fI(0, 1, 0), " ");  // Iw.0 prints a zero as blanks
  EXPECT_EQ(fI(std::numeric_limits<long long>::min(), 25), "     -9223372036854775808");
  EXPECT_EQ(fA("abcdef", 3), "abc");  // the leftmost characters
  EXPECT_EQ(fA("ab", 5), "   ab");    // right-justified
  EXPECT_EQ(fX(3), "   ");
}

// The lists of pile numbers in the warnings: (lead, A, 12I5) with reversion.
TEST(Fmt, PileNumbersGoTwelveToARecordWithTheLabelOnTheFirst) {
  std::vector<std::string> lines = {"HEAD"};
  pileNumberLines(lines, "  ", "NONE:", {});
  EXPECT_EQ(lines, std::vector<std::string>{"HEAD"});  // no record for no piles
  std::vector<int> piles;
  for (int p = 1; p <= 13; ++p) piles.push_back(p == 13 ? 12345 : p);
  pileNumberLines(lines, "  ", "PILES:", piles);
  const std::vector<std::string> expected = {
      "HEAD",
      "  PILES:    1    2    3    4    5    6    7    8    9   10   11   12",
      "        12345",
  };
  EXPECT_EQ(lines, expected);
  lines.clear();
  pileNumberLines(lines, "", "AT:", {123456, -7});  // wider than I5: asterisks
  EXPECT_EQ(lines, std::vector<std::string>{"AT:*****   -7"});
}

TEST(Fmt, ListDirectedItemsCarryTheirSeparatingBlank) {
  EXPECT_EQ(ldText("- ANALYSIS STARTED"), " - ANALYSIS STARTED");
  EXPECT_EQ(ldInt(5), "           5");
  EXPECT_EQ(ldInt(-2147483647), " -2147483647");
  EXPECT_EQ(ldReal(1.5), "   1.5000000000000000     ");
  EXPECT_EQ(ldReal(0.1), "  0.10000000000000001     ");
  EXPECT_EQ(ldReal(1.0E20), "   1.0000000000000000E+020");
  EXPECT_EQ(ldReal(-1.5), "  -1.5000000000000000     ");
  EXPECT_EQ(ldReal(1.0E-5), "   1.0000000000000001E-005");
  EXPECT_EQ(ldReal(0.0), "   0.0000000000000000     ");
  EXPECT_EQ(ldReal(1.0E16), "   10000000000000000.     ");
  EXPECT_EQ(ldReal(1.0E15), "   1000000000000000.0     ");
  EXPECT_EQ(ldReal(0.099999), "   9.9999000000000005E-002");
}

namespace {

// Values that probe the conversions: any bit pattern, exact powers of ten
// and their neighbours a few units away, decimal ties (n + 1/2) x 10^-k and
// values spread over sixty decades.
double probeValue(std::mt19937_64& g, int i) {
  const int e10 = static_cast<int>(g() % 60) - 30;
  double v = 0.0;
  switch (i % 6) {
    case 0: {
      const std::uint64_t bits = g();
      std::memcpy(&v, &bits, sizeof v);
      if (!std::isfinite(v)) v = 1.0;
      break;
    }
    case 1:
      v = std::pow(10.0, e10);
      break;
    case 2: {
      v = std::pow(10.0, e10);
      std::int64_t bits = 0;
      std::memcpy(&bits, &v, sizeof v);
      bits += static_cast<std::int64_t>(g() % 41) - 20;
      std::memcpy(&v, &bits, sizeof v);
      break;
    }
    case 3:
      v = (static_cast<double>(g() % 100000000) + 0.5) / std::pow(10.0, static_cast<int>(g() % 12));
      break;
    default:
      v = std::uniform_real_distribution<double>(0.0, 1.0)(g) * std::pow(10.0, e10);
      break;
  }
  return (g() & 1) ? -v : v;
}

// Fw.d from the C library's conversion of the exact binary value.
std::string referenceF(double v, int w, int d) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.*f", d, std::fabs(v));
  std::string body = buf;
  if (d == 0) body += '.';
  const std::string sign = std::signbit(v) ? "-" : "";
  if (static_cast<int>(sign.size() + body.size()) > w && body.rfind("0.", 0) == 0 &&
      body.size() > 2)
    body.erase(0, 1);
  const std::string t = sign + body;
  return static_cast<int>(t.size()) > w ? std::string(w, '*') : std::string(w - t.size(), ' ') + t;
}

// kPEw.d (Ew.dEe when e > 0) from the same conversion.
std::string referenceE(double v, int w, int d, int p, int e = 0) {
  if (p <= -d || p >= d + 2) return std::string(w, '*');
  char buf[512];
  const int ndig = p > 0 ? d + 1 : d + p;
  std::snprintf(buf, sizeof buf, "%.*e", ndig - 1, std::fabs(v));
  std::string digits;
  const char* ep = std::strchr(buf, 'e');
  for (const char* c = buf; c < ep; ++c)
    if (*c != '.') digits += *c;
  const int ex = v == 0.0 ? 0 : std::atoi(ep + 1) + 1 - p;
  const int ae = std::abs(ex);
  std::string t = std::signbit(v) ? "-" : "";
  const std::size_t m0 = t.size();
  t += p > 0 ? digits.substr(0, p) + "." + digits.substr(p) : "0." + std::string(-p, '0') + digits;
  const std::size_t mlen = t.size() - m0;
  const std::string sign = ex < 0 ? "-" : "+";
  std::string ed = std::to_string(ae);
  if (e > 0) {
    if (static_cast<int>(ed.size()) > e) return std::string(w, '*');
    t += "E" + sign + std::string(e - ed.size(), '0') + ed;
  } else {
    if (ae > 999) return std::string(w, '*');
    if (ed.size() < 2) ed.insert(0, 1, '0');
    t += (ae > 99 ? "" : "E") + sign + ed;
  }
  if (static_cast<int>(t.size()) > w && p <= 0 && mlen > 2) t.erase(m0, 1);
  return static_cast<int>(t.size()) > w ? std::string(w, '*') : std::string(w - t.size(), ' ') + t;
}

// The number rule of the report cells written with the logarithm
// throughout, from the reference conversions.
std::string referenceRealCell(int iw, int id, double x) {
  // 10^m in single precision: exact for the exponents of these cells.
  const auto ten = [](int m) {
    float y = 1.0f;
    for (int k = 0; k < std::abs(m); ++k) y *= 10.0f;
    return static_cast<double>(m < 0 ? 1.0f / y : y);
  };
  const double a = std::fabs(x);
  if (x == 0.0 || a < 1.0E-50) return referenceF(0.0, iw, id);
  int k = static_cast<int>(std::log10(a));
  if (k < 0) k = k - 1;
  if (ten(3 - id) < a && a < ten(id) && id - k <= id + 2) return referenceF(x, iw, id - k);
  return referenceE(x, iw, id, 1);
}

}  // namespace

// The fast paths of Fw.d and Ew.d (exact scaled products, digits eight at a
// time, cells written in place) against the general conversion, on values
// where they are hardest to get right: ties, powers of ten and their
// neighbours, every decade, fields from one character to beyond the widest
// the fast paths build.
TEST(Fmt, FastFieldsEqualTheGeneralConversion) {
  std::mt19937_64 g(20261214);
  const int widths[] = {1, 9, 11, 12, 13, 15, 16, 17, 18, 25, 32, 33};
  char cell[40];
  for (int i = 0; i < 60000; ++i) {
    const double v = probeValue(g, i);
    const int w = widths[g() % 12];
    const int d = static_cast<int>(g() % 16);
    const std::string f = referenceF(v, w, d);
    ASSERT_EQ(fF(v, w, d), f) << std::hexfloat << v << " F" << w << "." << d;
    putF(cell, v, w, d);
    ASSERT_EQ(std::string(cell, static_cast<std::size_t>(w)), f) << std::hexfloat << v;
    // Scale factors either side of zero; exponents of two digits or three,
    // and of a given number of digits.
    const int p = static_cast<int>(g() % 5) - 2;
    const int de = 2 + static_cast<int>(g() % 12);
    const int ee = (g() % 3 == 0) ? 1 + static_cast<int>(g() % 4) : 0;
    const std::string e = referenceE(v, w, de, p, ee);
    ASSERT_EQ(fE(v, w, de, p, ee), e)
        << std::hexfloat << v << " " << p << "PE" << w << "." << de << "E" << ee;
    putE(cell, v, w, de, p, ee);
    ASSERT_EQ(std::string(cell, static_cast<std::size_t>(w)), e) << std::hexfloat << v;
  }
}

// The number rule of the report cells (WRREAL, LNREAL) takes its exponent
// from the decade of the value, and from the logarithm only near a power of
// ten: the same cells as the rule written with the logarithm throughout.
TEST(WRREAL, DecadeOfTheValueGivesTheLogarithmRule) {
  std::mt19937_64 g(7);
  const int widths[] = {12, 13, 14, 16, 18};
  for (int i = 0; i < 100000; ++i) {
    const double v = probeValue(g, i);
    const int iw = widths[g() % 5];
    const int id = 3 + static_cast<int>(g() % 6);
    const std::string r = referenceRealCell(iw, id, v);
    ASSERT_EQ(realCell(iw, id, v), r) << std::hexfloat << v << " " << iw << "," << id;
    char cell[24];
    putRealCell(cell, iw, id, v);
    ASSERT_EQ(std::string(cell, static_cast<std::size_t>(iw)), r) << std::hexfloat << v;
  }
}

// Rows of cells (the tables along a pile) are laid out from their last cell
// back, each cell's blocks written over the cells still to come: every row
// must equal its cells one by one and leave the characters around it alone.
// Values at the edges of the rule, in the cells of the report tables (12
// and 16 wide, 4 and 8 decimals) and beside them: either side of every
// power of ten, values whose rounding carries into the next decade, the
// bounds of the fixed-form band, signed zeros, the smallest values shown,
// values too wide for the cell.
TEST(WRREAL, RowsEqualTheirCellsAtTheEdgesOfTheRule) {
  std::vector<double> values = {0.0,    -0.0,    1.0E-50, -1.0E-50,         1.0000001E-50, 9.9E-51,
                                1.0E30, -1.0E30, 1.0E100, -9.99999999E-100, 5.0E-324};
  for (int k = -12; k <= 12; ++k) {
    const double t = std::pow(10.0, k);
    for (double f : {1.0, 0.99999999995, 0.9999999999, 0.99995, 0.999949999, 1.00000000005,
                     0.5000000005, 0.12345678915})
      for (double u : {-3.0, -1.0, 0.0, 1.0, 3.0}) {
        const double v = f * t;
        const double near = v + u * (std::nextafter(v, 2 * v) - v);
        values.push_back(near);
        values.push_back(-near);
      }
  }
  struct Layout {
    int iw, id;
  };
  const Layout layouts[] = {{12, 4}, {16, 8}, {11, 4}, {15, 8}, {18, 8}, {9, 4}, {8, 8}, {40, 8}};
  for (const Layout& l : layouts) {
    std::string expected;
    for (double v : values) expected += referenceRealCell(l.iw, l.id, v);
    for (double v : values) {
      char cell[48];
      putRealCell(cell, l.iw, l.id, v);
      ASSERT_EQ(std::string(cell, static_cast<std::size_t>(l.iw)), referenceRealCell(l.iw, l.id, v))
          << std::hexfloat << v << " " << l.iw << "," << l.id;
    }
    // Rows of every length up to all the values, guarded on both sides.
    for (std::size_t n = 1; n <= values.size(); n += 1 + n / 4) {
      const std::size_t at = values.size() - n;
      const std::size_t len = n * static_cast<std::size_t>(l.iw);
      std::string row(len + 16, '#');
      putRealCells(row.data() + 8, l.iw, l.id, values.data() + at, static_cast<int>(n));
      ASSERT_EQ(row.substr(0, 8), "########") << n;
      ASSERT_EQ(row.substr(8 + len), "########") << n;
      ASSERT_EQ(row.substr(8, len), expected.substr(at * l.iw, len))
          << n << " cells " << l.iw << "," << l.id;
    }
  }
  // A row of no cells, or a count below one, writes nothing.
  for (int n : {0, -1}) {
    std::string row(64, '#');
    putRealCells(row.data() + 32, 12, 4, values.data(), n);
    ASSERT_EQ(row, std::string(64, '#')) << n;
  }
}

// Long rows of the report tables are worked out eight cells at a time where
// the processor has the vector instructions for it, from the same products
// and comparisons as one cell at a time. Rows of every length up to 40 cells,
// of values that probe the rule, with those that go the cell-by-cell way
// among them (infinities, NaN, decimal ties, values near a power of ten,
// three-digit exponents, zeros of either sign, values too small to show),
// must equal their cells one by one and leave the characters around them
// alone, in the rules of the report tables and beside them.
TEST(WRREAL, LongRowsEqualTheirCellsOneByOne) {
  std::mt19937_64 g(20261215);
  const int rules[][2] = {{16, 8}, {12, 4}, {13, 4}, {11, 4}, {15, 8}, {14, 6},
                          {9, 2},  {8, 1},  {16, 9}, {17, 8}, {10, 3}};
  const double special[] = {0.0,     -0.0,  kInf,  kNaN,   1.0E-51, 2.5E-300,
                            1.0E120, 0.125, 1.0E8, 1.0E-5, 9.5E-3,  99999999.99999999};
  for (int it = 0; it < 2000; ++it) {
    const int n = 1 + static_cast<int>(g() % 40);
    std::vector<double> x(static_cast<std::size_t>(n));
    for (double& v : x) {
      v = g() % 8 == 0 ? special[g() % 12] : probeValue(g, static_cast<int>(g() % 6));
      if (g() % 2) v = -v;
    }
    for (const auto& r : rules) {
      const int iw = r[0], id = r[1];
      std::string expected;
      for (double v : x) expected += realCell(iw, id, v);
      const std::size_t len = static_cast<std::size_t>(n * iw);
      std::string row(len + 32, '#');
      putRealCells(row.data() + 16, iw, id, x.data(), n);
      ASSERT_EQ(row.substr(0, 16), std::string(16, '#')) << iw << "," << id;
      ASSERT_EQ(row.substr(16 + len), std::string(16, '#')) << iw << "," << id;
      ASSERT_EQ(row.substr(16, len), expected) << n << " cells " << iw << "," << id;
    }
  }
}
