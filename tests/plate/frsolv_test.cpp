// The frontal solver's own behaviour: its front positions, its pivot
// failures and the data it refuses. Its solutions against a dense
// elimination are in the harness of both plate solvers
// (plate_solver_harness_test.cpp).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "plate/plate_files.h"
#include "plate/plate_fixture.h"

namespace korva {
namespace {

using namespace platefix;

TEST(FrontalSolver, NeedsNoMoreFrontPositionsThanTheLargestFront) {
  ThreeByTwo t;
  PlateFiles files;
  NDIAG.fill(0);
  ASSERT_EQ(CHECK2(t.pl->COORD, t.pl->NOFIX, t.pl->IFPRE, t.pl->LNODS, t.pl->MATNO), 0);
  EXPECT_EQ(MAXFRW, 73);
  std::vector<double> u, react;
  ASSERT_TRUE(denseSolve(*t.pl, u, react));
  // Every new variable takes the lowest free position and every variable
  // leaves right after its last element: 72 positions serve, 71 do not.
  MAXFRW = 72;
  PlateArrays& a = *t.pl;
  ASSERT_EQ(FRSOLV(a.PRESC, a.DSDIS, a.ELOAD, a.NOFIX, a.TREAC, a.ESTIF, a.IFPRE, a.LNODS, a.COORD),
            0);
  std::vector<double> got(a.DSDIS.data(), a.DSDIS.data() + 6 * PLCTL.NPOIN);
  EXPECT_LT(relDiff(got, u), 1e-10);
  MAXFRW = 71;
  EXPECT_EQ(FRSOLV(a.PRESC, a.DSDIS, a.ELOAD, a.NOFIX, a.TREAC, a.ESTIF, a.IFPRE, a.LNODS, a.COORD),
            PLST_FRONT);
  for (int e = 1; e <= PLCTL.NELEM; ++e)
    for (int k = 1; k <= PLCTL.NNODE; ++k) EXPECT_GT(a.LNODS(k, e), 0);
  EXPECT_NE(files.listingText().find("FRONTAL SOLVER STOPPED: FRONT WIDER THAN ITS POSITIONS"),
            std::string::npos);
}

TEST(FrontalSolver, ZeroOrNaNPivotStopsTheSolve) {
  // ROTZ of node 14 (global variable 84) without stiffness: its pivot is
  // exactly zero, also when it is prescribed (code 1); a NaN pivot stops it
  // as well.
  struct PivotCase {
    const char* name;
    double diagonal;
    int code;
    const char* line;
  };
  const PivotCase cases[] = {
      {"zero, free", 0.0, 0,
       "    NEGATIVE OR ZERO PIVOT ENCOUNTERED FOR VARIABLE NO.   84 OF VALUE      0.000000E+00\n"},
      {"zero, prescribed", 0.0, 1,
       "    NEGATIVE OR ZERO PIVOT ENCOUNTERED FOR VARIABLE NO.   84 OF VALUE      0.000000E+00\n"},
      {"NaN", std::nan(""), 0,
       "    NEGATIVE OR ZERO PIVOT ENCOUNTERED FOR VARIABLE NO.   84 OF VALUE               NaN\n"},
  };
  for (const PivotCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Fix> held;
    if (c.code != 0) held.push_back({14, {0, 0, 0, 0, 0, c.code}, {}});
    ThreeByTwo t(held);
    PlateArrays& a = *t.pl;
    spoilRotz(a, 14, c.diagonal);
    PlateFiles files;
    EXPECT_EQ(solve(a), PLST_PIVOT);
    const std::string text = files.listingText();
    EXPECT_EQ(text.substr(text.size() - std::string(c.line).size()), c.line);
    for (int e = 1; e <= PLCTL.NELEM; ++e)
      for (int k = 1; k <= PLCTL.NNODE; ++k) EXPECT_EQ(a.LNODS(k, e), t.m.el[e - 1][k - 1]);
  }
}

TEST(FrontalSolver, RefusesNodesOutsideTheMesh) {
  ThreeByTwo t;
  PlateArrays& a = *t.pl;
  a.LNODS(3, 2) = PLCTL.NPOIN + 1;
  MAXFRW = 100;
  PlateFiles files;
  EXPECT_EQ(FRSOLV(a.PRESC, a.DSDIS, a.ELOAD, a.NOFIX, a.TREAC, a.ESTIF, a.IFPRE, a.LNODS, a.COORD),
            PLST_FRONT);
  EXPECT_NE(files.listingText().find("ELEMENT NODE OUTSIDE THE MESH"), std::string::npos);
}

}  // namespace
}  // namespace korva
