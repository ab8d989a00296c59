// Edit descriptors of the reports. Every expected field below was printed by
// gfortran with the same descriptor and value (checked by hand once; the
// rounding is to nearest on the exact binary value, ties to even).
#include "io/fmt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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
