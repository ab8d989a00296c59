// Fixed-column field reading: the forms the report writers produce, the
// forms a Fortran fixed-column read takes, and what it refuses.
#include "io/fieldread.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "io/fmt.h"

using namespace korva;

namespace {

TEST(FieldRead, ReadsTheFormsTheWritersProduce) {
  struct Row {
    const char* text;
    double v;
    const char* source;
  } rows[] = {
      {"-0.9876E+03", -987.6, "E11.4 of -987.61"},
      {" 0.0000E+00", 0.0, "E11.4 of 0"},
      {"0.12345-100", 0.12345E-100, "three-digit exponent without its letter"},
      {"   12.5000 ", 12.5, "F11.4 depth"},
      {"           ", 0.0, "all blanks read as 0"},
      {" 1.5 D+02  ", 150.0, "blanks ignored, D exponent"},
      {"       -.5 ", -0.5, "no digit before the point"},
  };
  for (const Row& r : rows) {
    double v = -1.0;
    EXPECT_TRUE(readRealField(r.text, 1, 11, v)) << r.source;
    EXPECT_EQ(v, r.v) << r.source;
  }
  double v = 0.0;
  EXPECT_TRUE(readRealField("        NaN", 1, 11, v));
  EXPECT_TRUE(std::isnan(v));
  for (const char* bad :
       {"***********", "  1.0E+0x  ", "     abc   ", "  1.2.3    ", "    -      "})
    EXPECT_FALSE(readRealField(bad, 1, 11, v)) << bad;
  // A field past the end of a short record reads as blanks.
  EXPECT_TRUE(readRealField("   7", 3, 11, v));
  EXPECT_EQ(v, 7.0);
  // A field that starts well past the end of a record is all blanks; no
  // character beyond the record is read (the sanitizer build checks).
  const std::string shortRecord = std::string(29, ' ') + "7";
  EXPECT_TRUE(readRealField(shortRecord, 60, 11, v));
  EXPECT_EQ(v, 0.0);
  int i = -1;
  EXPECT_TRUE(readIntField("         12", 6, 6, i));
  EXPECT_EQ(i, 12);
  EXPECT_FALSE(readIntField("     1.5", 1, 8, i));
}

// strtod's reading of a field, its three-digit exponent given its letter.
double strtodOf(std::string text) {
  const std::size_t at = text.find_first_of("+-", text.find_first_not_of(" +-"));
  if (at != std::string::npos && text[at - 1] != 'E') text.insert(at, "E");
  return std::strtod(text.c_str(), nullptr);
}

// The fields the writers produce read back correctly rounded, as strtod
// reads the same number, whichever road the reading takes: fields of up to
// 15 digits with a decimal exponent within 22 (an exact integer times or
// over an exact power of ten), and longer fields or larger exponents.
TEST(FieldRead, WritersFieldsReadBackAsStrtodReadsThem) {
  for (int k = -400; k <= 400; ++k) {
    const double x = std::sin(0.37 * k) * std::pow(10.0, k % 40);
    const double y = std::sin(0.37 * k) * 1.0E4;
    for (const std::string& text :
         {fE(x, 12, 5), fG(x, 12, 5, 1), fF(y, 11, 4), fE(x * 1.0E-290, 12, 5),
          " " + fE(x, 12, 5) + "  ", fE(x, 22, 14), fE(x, 24, 15), fF(y, 22, 10), fF(y, 22, 11),
          fF(y * 1.0E-18, 30, 25)}) {
      double v = 0.0;
      ASSERT_TRUE(readRealField(text, 1, static_cast<int>(text.size()), v)) << text;
      EXPECT_EQ(v, strtodOf(text)) << text;
    }
  }
}

}  // namespace
