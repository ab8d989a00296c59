/*
 * Checks the report cell writers: realCell's choice between fixed and exponent form for a cell of
 * width 12 with 5 significant digits, the WR writers that add cells to a channel's open line until
 * WREOL ends it, the LN writers that place cells in a string at a cursor they advance, and the CV
 * display conversions, which scale by the global IUNITS. The channel must be opened before any
 * write and closed before the file is read back. IUNITS is saved and restored because every
 * conversion reads it.
 */
#include "io/writers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "io/files.h"
#include "model/input.h"
#include "support/textfile.h"

using namespace korva;

// The number rule of the report cells, width 12 and 5 significant digits: the
// worked cases of the cell-writer description.
TEST(WRREAL, WorkedCasesWidth12Digits5) {
  struct Case {
    double x;
    const char* cell;
  };
  // Fewer decimals are kept as the value grows, so that five significant digits fit: 12345.678
  // keeps one and 0.5 keeps five; 99999.4 stays fixed while 100000.0 switches to exponent form,
  // and so does 0.01 while 0.05 does not.
  const Case cases[] = {
      {12345.678, "     12345.7"},  // K = 4: one decimal
      {1.5, "     1.50000"},       {-1.5, "    -1.50000"},
      {0.5, "     0.50000"},   // K = 0 between 0.1 and 1: five decimals
      {0.05, "   0.0500000"},  // K = -2: seven decimals
      {0.01, " 1.00000E-02"},  // exact power of ten: K = -3, exponent form
      {0.005, " 5.00000E-03"},     {100000.0, " 1.00000E+05"},  // at HIGH: exponent form
      {123456.7, " 1.23457E+05"},  {99999.4, "     99999.4"},
      {0.0, "     0.00000"},       {1.0E-60, "     0.00000"},  // below 1.0E-50 prints as zero
  };
  for (const Case& c : cases) EXPECT_EQ(realCell(12, 5, c.x), c.cell) << c.x;
}

TEST(CellWriters, CellsAppendToTheOpenLineUntilWREOL) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "korva_writers";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "cells.txt").string();
  std::remove(path.c_str());
  ASSERT_TRUE(openChannel(40, path));
  WRREAL(40, 12, 5, 1.5);
  WRBLNK(40, 0);
  WRREAL(40, 12, 5, -1.5);
  WRINT(40, 12, 42);
  WREOL(40);
  WRA10(40, "ABC");
  WRA6(40, "LONGTEXT");
  WRA1(40, "/");
  WRA2(40, "M");
  WRA3(40, "LBS");
  WREOL(40);
  closeChannel(40);
  EXPECT_EQ(korva::testing::readText(path),
            "     1.50000    -1.50000          42 \n"
            "        ABC  LONGTE / MLBS \n");
  std::filesystem::remove_all(dir);
}

TEST(CellWriters, LineBufferCursorAdvancesByTheWidth) {
  std::string line(30, ' ');
  int icur = 0;
  // The cursor moves 12, then 3, then 10, which gives 25; 1234.5 with 3 digits does not fit fixed
  // in 10 columns' rule and is written in exponent form.
  LNREAL(line, 12, 5, 0.5, icur);
  LNBLNK(line, 3, icur);
  LNREAL(line, 10, 3, 1234.5, icur);
  EXPECT_EQ(icur, 25);
  EXPECT_EQ(line, "     0.50000    1.234E+03     ");
}

TEST(DisplayConversions, OnlySIKeepsLengthsAndScalesSmallUnits) {
  const int saved = IUNITS;
  for (int u : {1, 3}) {
    IUNITS = u;
    // For IUNITS 1 and 3, CVFT divides by 12 (120 gives 10), CVPSF multiplies by 144 and CVPCF by
    // 1728, and CVMM4 leaves the value as it is.
    EXPECT_EQ(CVFT(120.0), 10.0);
    EXPECT_EQ(CVPSF(1.0), 144.0);
    EXPECT_EQ(CVPCF(1.0), 1728.0);
    EXPECT_EQ(CVMM4(2.0E-4), 2.0E-4);
  }
  // For IUNITS 2, lengths pass unchanged and the millimetre conversions multiply by 1000 once per
  // power of length.
  IUNITS = 2;
  EXPECT_EQ(CVFT(120.0), 120.0);
  EXPECT_EQ(CVMM(0.5), 500.0);
  EXPECT_EQ(CVMM2(1.0E-2), 1.0E-2 * 1000.0 * 1000.0);
  EXPECT_EQ(CVMM4(2.0E-4), 2.0E-4 * 1000.0 * 1000.0 * 1000.0 * 1000.0);
  EXPECT_DOUBLE_EQ(CVMM4(2.0E-4), 2.0E8);
  IUNITS = saved;
}
