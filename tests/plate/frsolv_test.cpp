// The frontal solver against a plain dense Gaussian elimination of the same
// system, its restraint codes, its pivot failures and its front.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

#include "plate/plate_files.h"
#include "plate/plate_fixture.h"

namespace korva {
namespace {

using namespace platefix;

enum class Order { Natural, Reversed, Shuffled };

struct SolverCase {
  const char* name;
  int nnode, nx, ny, ngaus;
  Order nodes, elements;
};

// Simply supported edges with prescribed nonzero values on some of the held
// variables, random element right-hand sides.
std::unique_ptr<PlateArrays> caseSystem(const SolverCase& c, Mesh& m) {
  m = gridMesh(c.nnode, c.nx, c.ny, wavy(c.nx, c.ny));
  std::mt19937 rng(12345);
  if (c.nodes != Order::Natural) {
    std::vector<int> perm(m.npoin());
    std::iota(perm.begin(), perm.end(), 1);
    if (c.nodes == Order::Reversed)
      std::reverse(perm.begin(), perm.end());
    else
      std::shuffle(perm.begin(), perm.end(), rng);
    renumber(m, perm);
  }
  if (c.elements == Order::Reversed) std::reverse(m.el.begin(), m.el.end());
  if (c.elements == Order::Shuffled) std::shuffle(m.el.begin(), m.el.end(), rng);
  auto fixes = simpleSupport(m, 4.0 * c.nx, 3.0 * c.ny);
  std::uniform_real_distribution<double> val(-1.0, 1.0);
  for (std::size_t r = 0; r < fixes.size(); r += 3)
    for (int d = 0; d < 6; ++d)
      if (fixes[r].code[d] == KFIXPR) fixes[r].value[d] = 0.01 * val(rng);
  auto pl = makePlate(m, c.ngaus, Material{2.0E4, 0.25, 0.3}, fixes);
  EXPECT_TRUE(assemble(*pl));
  for (int e = 1; e <= PLCTL.NELEM; ++e)
    for (int k = 1; k <= PLCTL.NEVAB; ++k) pl->ELOAD(k, e) = val(rng);
  return pl;
}

TEST(FrontalSolver, MatchesDenseEliminationOnMeshesAndNumberings) {
  const SolverCase cases[] = {
      {"4-node, natural", 4, 4, 3, 2, Order::Natural, Order::Natural},
      {"4-node, nine points", 4, 3, 3, 3, Order::Shuffled, Order::Natural},
      {"8-node, natural", 8, 3, 3, 2, Order::Natural, Order::Natural},
      {"8-node, shuffled nodes", 8, 3, 2, 2, Order::Shuffled, Order::Natural},
      {"8-node, reversed elements", 8, 2, 4, 3, Order::Natural, Order::Reversed},
      {"8-node, both shuffled", 8, 3, 3, 2, Order::Shuffled, Order::Shuffled},
      {"9-node, reversed nodes", 9, 2, 3, 2, Order::Reversed, Order::Natural},
      {"9-node, shuffled elements", 9, 3, 2, 3, Order::Natural, Order::Shuffled},
  };
  for (const SolverCase& c : cases) {
    SCOPED_TRACE(c.name);
    Mesh m;
    auto pl = caseSystem(c, m);
    std::vector<double> u, react;
    ASSERT_TRUE(denseSolve(*pl, u, react));
    ASSERT_EQ(solve(*pl), 0);
    const int nt = 6 * PLCTL.NPOIN;
    std::vector<double> got(pl->DSDIS.data(), pl->DSDIS.data() + nt);
    EXPECT_LT(relDiff(got, u), 1e-10);
    // Reactions of the prescribed variables; fixed value 0 elsewhere.
    std::vector<double> gotReact(pl->TREAC.data(), pl->TREAC.data() + nt);
    EXPECT_LT(relDiff(gotReact, react), 1e-10);
    // The connectivity is as it was.
    for (int e = 1; e <= PLCTL.NELEM; ++e)
      for (int k = 1; k <= PLCTL.NNODE; ++k) EXPECT_EQ(pl->LNODS(k, e), m.el[e - 1][k - 1]);
  }
}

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

TEST(FrontalSolver, RestraintCodesOfARestrainedNode) {
  // An inner node (node 14 of the 3 x 2 mesh lies at (2, 2)) listed with
  // code 1 on UZ (value 0.003), code 2 on ROTX (given 5), code 0 on ROTY
  // (given 7) and code 3 on ROTZ (given 9).
  ThreeByTwo t({Fix{14, {0, 0, 1, 2, 0, 3}, {0.0, 0.0, 0.003, 5.0, 7.0, 9.0}}});
  ASSERT_DOUBLE_EQ(t.m.x[13], 2.0);
  ASSERT_DOUBLE_EQ(t.m.y[13], 2.0);
  std::vector<double> u, react;
  ASSERT_TRUE(denseSolve(*t.pl, u, react));
  ASSERT_EQ(solve(*t.pl), 0);
  const PlateArrays& a = *t.pl;
  const int v = 6 * 13;
  EXPECT_EQ(a.DSDIS(v + 3), 0.003);                                            // prescribed
  EXPECT_NEAR(a.TREAC(v + 3), react[v + 2], 1e-10 * std::fabs(react[v + 2]));  // its reaction
  EXPECT_NEAR(a.DSDIS(v + 4), u[v + 3], 1e-10 * std::fabs(u[v + 3]));
  EXPECT_NEAR(a.TREAC(v + 4), 5.0 * u[v + 3], 1e-10 * std::fabs(u[v + 3]));  // given x solution
  EXPECT_EQ(a.TREAC(v + 5), 7.0);  // free, keeps its given value
  EXPECT_EQ(a.TREAC(v + 6), 9.0);
  EXPECT_EQ(a.TREAC(v + 1), 0.0);
  EXPECT_EQ(a.TREAC(6 * 14 + 3), 0.0);  // a node with no restraint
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
    bool first = true;
    for (int e = 1; e <= PLCTL.NELEM; ++e)
      for (int k = 1; k <= PLCTL.NNODE; ++k)
        if (a.LNODS(k, e) == 14) {
          a.ESTIF(6 * k, 6 * k, e) = first ? c.diagonal : 0.0;
          first = false;
        }
    PlateFiles files;
    EXPECT_EQ(solve(a), PLST_PIVOT);
    const std::string text = files.listingText();
    EXPECT_EQ(text.substr(text.size() - std::string(c.line).size()), c.line);
    for (int e = 1; e <= PLCTL.NELEM; ++e)
      for (int k = 1; k <= PLCTL.NNODE; ++k) EXPECT_EQ(a.LNODS(k, e), t.m.el[e - 1][k - 1]);
  }
}

TEST(FrontalSolver, NegativePivotsPass) {
  // The negated system: every pivot is negative, the solution the same and
  // the reactions negated.
  ThreeByTwo t;
  std::vector<double> u, react;
  ASSERT_TRUE(denseSolve(*t.pl, u, react));
  PlateArrays& a = *t.pl;
  for (std::size_t i = 0; i < a.ESTIF.size(); ++i) a.ESTIF.data()[i] = -a.ESTIF.data()[i];
  for (std::size_t i = 0; i < a.ELOAD.size(); ++i) a.ELOAD.data()[i] = -a.ELOAD.data()[i];
  ASSERT_EQ(solve(a), 0);
  const int nt = 6 * PLCTL.NPOIN;
  std::vector<double> got(a.DSDIS.data(), a.DSDIS.data() + nt), gotReact(nt);
  for (int v = 0; v < nt; ++v) gotReact[v] = -a.TREAC(v + 1);
  EXPECT_LT(relDiff(got, u), 1e-10);
  EXPECT_LT(relDiff(gotReact, react), 1e-10);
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
