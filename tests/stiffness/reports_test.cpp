// The estimation reports on work files written here as the cap solutions
// write them: the 3-D layouts of the flexibility curves and of the stiffness
// tables (golden files), the skip of an unloaded degree of freedom, a
// singular level and a work file that ends early.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cap/capwork.h"
#include "io/channels.h"
#include "io/files.h"
#include "io/writers.h"
#include "model/algebra.h"
#include "model/estimation.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/reset.h"
#include "model/run.h"
#include "model/working.h"
#include "stiffness/flxcurv.h"
#include "stiffness/stfhead.h"
#include "stiffness/stftab.h"
#include "support/golden.h"
#include "support/scratch.h"
#include "support/textfile.h"

namespace {

using namespace korva;

// Report and work files of the estimation in a scratch directory, English
// labels.
struct Files {
  korva::testing::ScratchDir dir{"stfrep"};
  explicit Files(int iantyp) {
    resetRunState();
    IANTYP = iantyp;
    int ksys = 1;
    UNITLBL(ksys);
    FNSTF1.set(dir.path + "/stf1");
    FNSTF2.set(dir.path + "/stf2");
    for (int iu : {IUOUT, IUSUM, IUPTAB, IURUN, IUSTAT}) openChannel(iu, name(iu));
  }
  ~Files() { closeAllChannels(); }
  std::string name(int iu) const { return dir.path + "/ch" + std::to_string(iu); }
  std::string text(int iu) {
    closeChannel(iu);
    return korva::testing::fileText(name(iu));
  }
  std::string work(const char* f) const { return korva::testing::fileText(dir.path + "/" + f); }
};

using korva::testing::count;

// Flexibility F(i, j) of a 3-D cap at level L: a symmetric matrix whose
// inverse is known, K = F^-1.
double flex(int i, int j, int L) {
  const double d[6] = {2.0E-7, 3.0E-6, 3.5E-6, 1.0E-10, 4.0E-10, 5.0E-10};
  if (i == j) return d[i - 1] * (1.0 + 0.1 * (L - 1));
  if ((i == 2 && j == 6) || (i == 6 && j == 2)) return -1.0E-8;
  return 0.0;
}

// The flexibility work file of a 3-D estimation: NLEV records per DOF, DOF
// after DOF; placeholders where (L, J) is in unit.
void writeFlexibility(int nlev, const std::vector<std::pair<int, int>>& unit, int records = -1) {
  openChannel(IUSTF1, FNSTF1.view());
  int written = 0;
  for (int J = 1; J <= 6; ++J)
    for (int L = 1; L <= nlev; ++L) {
      if (records >= 0 && written++ >= records) break;
      double v[6];
      bool placeholder = false;
      for (auto [l, j] : unit) placeholder |= l == L && j == J;
      for (int i = 1; i <= 6; ++i) v[i - 1] = placeholder ? (i == J ? 1.0 : 0.0) : flex(i, J, L);
      responseRecord(IUSTF1, L, v, 6);
    }
  closeChannel(IUSTF1);
}

void levels(int n) {
  for (int L = 1; L <= n; ++L) STFVAL(L) = 0.5 * L;
}

}  // namespace

// Golden: the 3-D stiffness tables of two levels, the second with
// placeholders in DOF 1 and 5 (no convergence there). By hand: at level 1,
// K11 = 1 / 2.0E-7 = 5.0E6, the 2-6 block inverts to K22 = F66 / (F22 F66 -
// F26^2) = 357142.857, K26 = -F26 / (...) = 7142857.14; level 2 prints K11 =
// K55 = 1.0 with the warning naming "K11, K55" followed by two blanks.
TEST(StiffnessTables, SpaceTablesInvertEachLevelAndNameThePlaceholders) {
  Files f(3);
  levels(2);
  writeFlexibility(2, {{2, 1}, {2, 5}});
  STFTAB(1, 0, 2, 6, 6, STFVAL);
  const std::string out = f.text(IUOUT), ptab = f.text(IUPTAB);
  korva::testing::compareGolden(out, "stiffness", "space_tables.out");
  korva::testing::compareGolden(ptab, "stiffness", "space_tables.ptab");
  EXPECT_EQ(count(out, "     WARNING : STIFFNESS VALUES FOR COMPONENT(S): K11, K55  \n"), 1);
  EXPECT_EQ(count(f.text(IUSUM), "FOR COMPONENT(S): K11, K55  \n"), 1);
  const double f22 = flex(2, 2, 1), f66 = flex(6, 6, 1), f26 = flex(2, 6, 1);
  const double k22 = f66 / (f22 * f66 - f26 * f26);
  EXPECT_NEAR(k22, 357142.857, 1.0E-3);
  EXPECT_NE(ptab.find("         2            0.00000000            357142.857    "),
            std::string::npos)
      << ptab;
  // The file is left closed, and a table other than KTAB = 1 writes nothing.
  EXPECT_FALSE(channelOpen(IUSTF1));
  Files g(3);
  STFTAB(0, 0, 2, 6, 6, STFVAL);
  EXPECT_EQ(g.text(IUOUT), "");
}

TEST(StiffnessTables, UncoupledFormPrintsTheDiagonalButKeepsTheFullDataRows) {
  Files f(3);
  levels(1);
  writeFlexibility(1, {});
  STFTAB(1, 1, 1, 6, 6, STFVAL);
  const std::string out = f.text(IUOUT), ptab = f.text(IUPTAB);
  EXPECT_NE(out.find("                K11            K22            K33            K44          "
                     "  K55            K66\n"
                     "           5.00000E+06    3.33333E+05    2.85714E+05    1.00000E+10    "
                     "2.50000E+09    2.00000E+09 \n"),
            std::string::npos)
      << out;
  // The coupling F26 is dropped: the data rows hold zeros off the diagonal.
  EXPECT_NE(ptab.find("         2            0.00000000            333333.333            "
                      "0.00000000"),
            std::string::npos)
      << ptab;
}

TEST(StiffnessTables, SingularLevelAndShortFileAreWarnedAndPrintedAsZeros) {
  {
    // Level 1 of DOF 2 measured no displacement at all.
    Files f(2);
    levels(1);
    openChannel(IUSTF1, FNSTF1.view());
    const double cols[3][3] = {{2.0E-7, 0.0, 0.0}, {0.0, 0.0, 0.0}, {0.0, 0.0, 1.0E-10}};
    for (const auto& c : cols) responseRecord(IUSTF1, 1, c, 3);
    closeChannel(IUSTF1);
    STFTAB(1, 0, 1, 3, 6, STFVAL);
    const std::string out = f.text(IUOUT), ptab = f.text(IUPTAB);
    EXPECT_NE(out.find("     WARNING : FLEXIBILITY MATRIX OF THIS LEVEL IS SINGULAR\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(count(ptab, "0.00000000    "), 12) << ptab;  // diagonal row and three rows
  }
  {
    // Seven records of twelve: the rest read as zeros, never past the end.
    Files f(3);
    levels(2);
    writeFlexibility(2, {}, 7);
    STFTAB(1, 0, 2, 6, 6, STFVAL);
    const std::string out = f.text(IUOUT);
    EXPECT_EQ(count(out,
                    "     WARNING : FLEXIBILITY WORK FILE ENDS BEFORE THE RECORDS OF THIS "
                    "LEVEL\n"),
              2);
    EXPECT_EQ(count(out, "     WARNING : FLEXIBILITY MATRIX OF THIS LEVEL IS SINGULAR\n"), 2);
  }
}

// A pile group without torsion resistance: rotation about X (DOF 4) is a
// placeholder column, while the loads in Z and about Y still turn the cap
// about X (row 4 of the measured columns is not 0). Row and column 4 print
// as the unit vector, as the placeholder warning says, and every other term
// is that of the inverse of the flexibility of the measured DOF 1, 2, 3, 5,
// 6 alone, cell for cell (it printed K43 = 5.7E-4 and K45 = -0.072 from an
// inversion with the placeholder). By hand: K11 = 1 / 2.0E-7 = 5.0E6, and
// the 2-6 block K22 = F66 / (F22 F66 - F26^2) = 357142.857 as before.
TEST(StiffnessTables, PlaceholderColumnPrintsItsRowAndColumnAsTheUnitVector) {
  Files f(3);
  levels(1);
  auto F = [](int i, int j) {
    if (i == 4 && j == 3) return 2.0E-9;
    if (i == 4 && j == 5) return -3.0E-9;
    return flex(i, j, 1);
  };
  openChannel(IUSTF1, FNSTF1.view());
  for (int J = 1; J <= 6; ++J) {
    double v[6];
    for (int i = 1; i <= 6; ++i) v[i - 1] = J == 4 ? (i == 4 ? 1.0 : 0.0) : F(i, J);
    responseRecord(IUSTF1, 1, v, 6);
  }
  closeChannel(IUSTF1);
  STFTAB(1, 0, 1, 6, 6, STFVAL);
  const std::string out = f.text(IUOUT), ptab = f.text(IUPTAB);

  // The inverse of the measured flexibility alone, at leading dimension 6.
  const int measured[5] = {1, 2, 3, 5, 6};
  double R[36] = {};
  for (int b = 0; b < 5; ++b)
    for (int a = 0; a < 5; ++a) R[a + 6 * b] = F(measured[a], measured[b]);
  int ierr = 0;
  MATINV(R, 5, 6, ierr);
  ASSERT_EQ(ierr, 0);
  double K[6][6] = {};
  K[3][3] = 1.0;
  for (int b = 0; b < 5; ++b)
    for (int a = 0; a < 5; ++a) K[measured[a] - 1][measured[b] - 1] = R[a + 6 * b];
  EXPECT_NEAR(K[1][1], 357142.857, 1.0E-3);
  EXPECT_NEAR(K[0][0], 5.0E6, 1.0E-6);

  // The results data rows, cell for cell (18 columns, 8 digits, 4 blanks
  // after each), compared without the blanks that end a record.
  auto row = [](const std::string& head, const double* v, int step) {
    std::string line = head;
    int at = static_cast<int>(head.size());
    for (int j = 0; j < 6; ++j) {
      LNREAL(line, 18, 8, v[j * step], at);
      LNBLNK(line, 4, at);
    }
    return line.substr(0, line.find_last_not_of(' ') + 1);
  };
  std::vector<std::string> expected = {row(std::string(14, ' '), &K[0][0], 7)};
  for (int i = 0; i < 6; ++i)
    expected.push_back(row("    " + std::to_string(i + 1).insert(0, 5, ' ') + "    ", K[i], 1));
  std::vector<std::string> printed;
  for (size_t at = ptab.find("FACTOR :    0.5000\n");
       at != std::string::npos && printed.size() < 7;) {
    at = ptab.find('\n', at);
    if (at == std::string::npos) break;
    const size_t end = ptab.find('\n', ++at);
    const std::string line = ptab.substr(at, end - at);
    printed.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
  }
  EXPECT_EQ(printed, expected) << ptab;
  // Row 4 of the results table: 1.0 on the diagonal, 0 elsewhere.
  EXPECT_NE(out.find("      4        0.00000        0.00000        0.00000        1.00000        "
                     "0.00000        0.00000 \n"),
            std::string::npos)
      << out;
  EXPECT_EQ(count(out, "     WARNING : STIFFNESS VALUES FOR COMPONENT(S): K44  \n"), 1);
}

// Golden: the 3-D curves of DOF 5 at three levels, the second without
// convergence: the moment heading (IN-LBS), S15 to S65 under IN/IN-LBS and
// RAD/IN-LBS, "NO CONVERGENCE ON PILE CAP" for level 2 in both tables and a
// results data row numbered -2 with zeros. Derived by hand: level k of load
// P = 1.0E5 k moves component i by P i 1.0E-10 (1 + 0.01 k): 1.01000E-05 i at
// level 1, 3.09000E-05 i at level 3, flexibilities 1.01000E-10 i and
// 1.03000E-10 i.
TEST(FlexibilityCurves, SpaceMomentCurvesWithALevelWithoutConvergence) {
  Files f(3);
  openChannel(IUSTF2, FNSTF2.view());
  for (int k = 1; k <= 3; ++k) {
    const double P = 1.0E5 * k;
    double u[7] = {P}, s[6];
    for (int i = 0; i < 6; ++i) u[i + 1] = k == 2 ? 0.0 : P * (i + 1) * 1.0E-10 * (1.0 + 0.01 * k);
    for (int i = 0; i < 6; ++i) s[i] = k == 2 ? 0.0 : u[i + 1] / P;
    if (k == 2) u[0] = 0.0;
    responseRecord(IUSTF2, k == 2 ? -k : k, u, 7);
    responseRecord(IUSTF2, k == 2 ? -k : k, s, 6);
  }
  int kopen = 1;
  FLXCURV(0, 5, 3, 3, 6, kopen);  // mode 0: nothing, the file left open
  EXPECT_EQ(kopen, 1);
  EXPECT_TRUE(channelOpen(IUSTF2));
  FLXCURV(2, 5, 3, 3, 6, kopen);
  EXPECT_EQ(kopen, 0);
  EXPECT_FALSE(channelOpen(IUSTF2));
  const std::string out = f.text(IUOUT), sum = f.text(IUSUM), ptab = f.text(IUPTAB);
  korva::testing::compareGolden(out, "stiffness", "space_curves.out");
  korva::testing::compareGolden(ptab, "stiffness", "space_curves.ptab");
  EXPECT_EQ(count(out, "         2     NO CONVERGENCE ON PILE CAP\n"), 2);
  EXPECT_EQ(count(sum, "         2     NO CONVERGENCE ON PILE CAP\n"), 1);
  EXPECT_NE(ptab.find("\n        -2            0.00000000    "), std::string::npos);
}

// An imposed-load work file that ends early (the records of level 2 and 3
// of 3 missing after level 1 and level 2's first record) or holds a field
// that is not a number (level 2's second record): one warning on the results
// and runtime files for the whole call, however many records fail in its two
// reads of the file, the failed records as zeros in every table, never a
// read past the end. Level 1 keeps its values: P = 1.0E5 moves component i
// by 1.0E-5 i, 1.0E-10 i per unit load.
TEST(FlexibilityCurves, ShortOrUnreadableWorkFileGivesOneWarningAndZeros) {
  const std::string warning =
      "     ** WARNING **  IMPOSED-LOAD WORK FILE ENDS EARLY OR HOLDS A FIELD THAT IS\n"
      "                    NOT A NUMBER: THE MISSING LEVELS ARE PRINTED AS ZERO\n";
  for (bool garbled : {false, true}) {
    Files f(3);
    openChannel(IUSTF2, FNSTF2.view());
    for (int k = 1; k <= 2; ++k) {
      const double P = 1.0E5 * k;
      double u[7] = {P}, s[6];
      for (int i = 0; i < 6; ++i) u[i + 1] = P * (i + 1) * 1.0E-10;
      for (int i = 0; i < 6; ++i) s[i] = (i + 1) * 1.0E-10;
      responseRecord(IUSTF2, k, u, 7);
      if (k == 1) responseRecord(IUSTF2, k, s, 6);
    }
    if (garbled) writeLine(IUSTF2, "         2  0.1 0.2 NOT-A-NUMBER 0.4 0.5 0.6");
    closeChannel(IUSTF2);
    int kopen = 0;
    FLXCURV(2, 1, 3, 3, 6, kopen);
    EXPECT_EQ(kopen, 0);
    EXPECT_FALSE(channelOpen(IUSTF2));
    const std::string out = f.text(IUOUT), run = f.text(IURUN), sum = f.text(IUSUM);
    const std::string ptab = f.text(IUPTAB);
    EXPECT_EQ(count(out, warning), 1) << garbled << out;
    EXPECT_EQ(count(run, warning), 1) << garbled;
    // Level 1 as written in both tables; level 2's curve row from its first
    // record; level 3 all zeros in the curve, level 2 and 3 zeros per unit load.
    EXPECT_NE(out.find("    1.00000E+05"), std::string::npos) << out;
    EXPECT_NE(out.find("    2.00000E+05"), std::string::npos);
    EXPECT_EQ(count(sum, "    1.00000E-10    2.00000E-10    3.00000E-10"), 1) << sum;
    std::string zeros;
    for (int k = 0; k < 6; ++k) zeros += "        0.00000";
    for (const char* level : {"         2", "         3"})
      EXPECT_EQ(count(sum, level + zeros + " \n"), 1) << level << sum;
    EXPECT_NE(ptab.find("\n         3            0.00000000    "), std::string::npos) << ptab;
  }
}

TEST(EstimationHeadings, UnloadedDegreeOfFreedomIsSkippedWithPlaceholders) {
  // A 3-D load with no force along Z: DOF 3 is skipped at each of 3 levels;
  // 1.0E-13 counts as no load, 1.0E-12 does not.
  Files f(3);
  openChannel(IUSTF1, FNSTF1.view());
  const double load[6] = {1.0E5, 2.0E4, 1.0E-13, 1.0E-12, 3.0E5, 0.0};
  int skip = -1;
  STFDOF(2, 3, 3, 3, 6, load, skip);
  EXPECT_EQ(skip, 1);
  STFDOF(2, 4, 3, 3, 6, load, skip);
  EXPECT_EQ(skip, 0);
  closeChannel(IUSTF1);
  const std::string stf1 = f.work("stf1");
  EXPECT_EQ(stf1,
            "         1       0.0000000            0.0000000            1.0000000            "
            "0.0000000            0.0000000            0.0000000    \n"
            "         2       0.0000000            0.0000000            1.0000000            "
            "0.0000000            0.0000000            0.0000000    \n"
            "         3       0.0000000            0.0000000            1.0000000            "
            "0.0000000            0.0000000            0.0000000    \n")
      << stf1;
  std::string pairs;
  for (int k = 1; k <= 3; ++k)
    pairs += "      DOF :     3 POINT :     " + std::to_string(k) +
             "\n    5 ANALYSIS SKIPPPED APPLIED FORCE AT CAP IS ZERO\n";
  EXPECT_EQ(f.text(IUSTAT), pairs);
  EXPECT_EQ(f.text(IUPTAB),
            "     CAP FLEX., 3, FORCE Z\n"
            "        -1            0.00000000 \n"
            "        -2            0.00000000 \n"
            "        -3            0.00000000 \n"
            "     CAP FLEX., 4, MOMENT X\n");
  EXPECT_EQ(f.text(IUOUT),
            "\n     DOF   : 3 (FORCE Z)\n"
            "\n             DOF NOT CONSIDERED SINCE APPLIED FORCE AT CAP IS ZERO\n"
            "\n     DOF   : 4 (MOMENT X)\n");

  // A plane analysis names its DOF 3 the moment on all three files.
  Files g(2);
  const double plane[6] = {1.0E5, 2.0E4, 3.0E5};
  STFDOF(2, 3, 2, 2, 3, plane, skip);
  EXPECT_EQ(skip, 0);
  EXPECT_NE(g.text(IUOUT).find("     DOF   : 3 (MOMENT Z)\n"), std::string::npos);
  EXPECT_NE(g.text(IUSUM).find("     DOF   : 3 (MOMENT Z)\n"), std::string::npos);
  EXPECT_EQ(g.text(IUPTAB), "     CAP FLEX., 3, MOMENT Z\n");
}

TEST(EstimationHeadings, StiffnessTitleAndBasisLine) {
  for (int flag : {0, 1}) {
    Files f(3);
    STFHEAD(flag);
    const std::string basis = flag == 0 ? "     - BASED ON TOTAL APPLIED LOAD  \n"
                                        : "     - BASED ON TARGET DEFLECTION   \n";
    const std::string title = "     * PILE CAP STIFFNESS ESTIMATION *\n";
    EXPECT_EQ(f.text(IUOUT), "\n\n" + title + basis);
    EXPECT_EQ(f.text(IUSUM), "\n\n" + title + basis);
    EXPECT_EQ(f.text(IUPTAB), title);
    EXPECT_EQ(f.text(IURUN), "\n" + title);
  }
}
