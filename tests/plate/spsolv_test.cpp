// The sparse solve of the plate equations beside the frontal solver: its
// kept plan, the calls it leaves to the frontal solver and those it takes,
// its bits at one and at eight threads, and the singular plates and
// negative pivots both solvers must agree on. Its solutions against a dense
// elimination are in the harness of both plate solvers
// (plate_solver_harness_test.cpp); the phases of its plan in
// spplan_test.cpp.
#include "plate/spsolv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <random>
#include <string>

#include "model/working.h"
#include "plate/plate_files.h"
#include "plate/plate_fixture.h"
#include "threads/count.h"

namespace korva {
namespace {

using namespace platefix;

struct SparseCase {
  const char* name;
  int nnode, nx, ny;
  bool shuffleNodes, shuffleElements;
};

// Simply supported edges, nonzero prescribed values on some held variables,
// random element right-hand sides.
std::unique_ptr<PlateArrays> caseSystem(const SparseCase& c, Mesh& m) {
  m = gridMesh(c.nnode, c.nx, c.ny, wavy(c.nx, c.ny));
  std::mt19937 rng(2024);
  if (c.shuffleNodes) {
    std::vector<int> perm(m.npoin());
    std::iota(perm.begin(), perm.end(), 1);
    std::shuffle(perm.begin(), perm.end(), rng);
    renumber(m, perm);
  }
  if (c.shuffleElements) std::shuffle(m.el.begin(), m.el.end(), rng);
  auto fixes = simpleSupport(m, 4.0 * c.nx, 3.0 * c.ny);
  std::uniform_real_distribution<double> val(-1.0, 1.0);
  for (std::size_t r = 0; r < fixes.size(); r += 3)
    for (int d = 0; d < 6; ++d)
      if (fixes[r].code[d] == KFIXPR) fixes[r].value[d] = 0.01 * val(rng);
  auto pl = makePlate(m, 2, Material{2.0E4, 0.25, 0.3}, fixes);
  EXPECT_TRUE(assemble(*pl));
  for (int e = 1; e <= PLCTL.NELEM; ++e)
    for (int k = 1; k <= PLCTL.NEVAB; ++k) pl->ELOAD(k, e) = val(rng);
  return pl;
}

bool sparse(PlateArrays& a, double maxwork = HUGE_VAL) {
  return sparseSolve(a.PRESC, a.DSDIS, a.ELOAD, a.NOFIX, a.TREAC, a.ESTIF, a.IFPRE, a.LNODS,
                     a.COORD, maxwork);
}

std::vector<double> vec(const Tab1<double>& t) {
  return std::vector<double>(t.data(), t.data() + 6 * PLCTL.NPOIN);
}

TEST(SparseSolve, KeepsItsPlanWhileTheMeshStays) {
  Mesh m;
  auto pl = caseSystem({"8-node", 8, 4, 3, false, false}, m);
  PlateArrays& a = *pl;
  std::vector<double> u, react;
  ASSERT_TRUE(denseSolve(a, u, react));
  ASSERT_TRUE(sparse(a));
  const std::size_t kept = sparseFactorValues();
  EXPECT_GT(kept, 0u);
  // The tangent changes between iterations, the mesh does not: a stiffer
  // plate (twice the matrices, the held values halved) gives half the free
  // solution on the same plan.
  for (std::size_t i = 0; i < a.ESTIF.size(); ++i) a.ESTIF.data()[i] *= 2.0;
  for (std::size_t i = 0; i < a.PRESC.size(); ++i) a.PRESC.data()[i] *= 0.5;
  ASSERT_TRUE(sparse(a));
  std::vector<double> half = u;
  for (double& x : half) x *= 0.5;
  EXPECT_LT(relDiff(vec(a.DSDIS), half), 1e-10);
  EXPECT_EQ(sparseFactorValues(), kept);
  // A variable more prescribed (ROTZ of the first restrained node, its value
  // 0.002) leaves one column fewer: another plan.
  ASSERT_EQ(a.IFPRE(6, 1), 0);
  a.IFPRE(6, 1) = KFIXPR;
  a.PRESC(6, 1) = 0.002;
  ASSERT_TRUE(denseSolve(a, u, react));
  ASSERT_TRUE(sparse(a));
  EXPECT_LT(relDiff(vec(a.DSDIS), u), 1e-10);
  EXPECT_LT(relDiff(vec(a.TREAC), react), 1e-10);
  // Another element order of the same mesh is another mesh to the plan.
  std::reverse(m.el.begin(), m.el.end());
  auto rev = makePlate(m, 2, Material{2.0E4, 0.25, 0.3}, simpleSupport(m, 16.0, 9.0));
  ASSERT_TRUE(assemble(*rev));
  addPressure(*rev, 1.0);
  ASSERT_TRUE(denseSolve(*rev, u, react));
  ASSERT_TRUE(sparse(*rev));
  EXPECT_LT(relDiff(vec(rev->DSDIS), u), 1e-10);
  // The end of the plate run lets it go.
  FRFREE();
  EXPECT_EQ(sparseFactorValues(), 0u);
}

TEST(SparseSolve, LeavesToTheFrontalSolverWhatItCannotStandFor) {
  // Each case returns false with DSDIS and TREAC untouched.
  struct Case {
    const char* name;
    int node;         // whose ROTZ is spoilt
    double diagonal;  // of its ROTZ in its first element (1 leaves the matrix as it is)
    double second;    // of its ROTZ in its second element
    int code;         // of its ROTZ
    double load;      // added to the first element vector
    double maxwork;
  };
  // A node's free variables are eliminated in pairs of columns, UX with UY,
  // UZ with ROTX and ROTY with ROTZ: ROTZ is the second column of its pair.
  // Two element diagonals that cancel to 1E-14 of their scale leave a
  // pivot that is neither zero nor leads to one that is not finite.
  const double noise = -(1.0 - 1.0E-14);
  const Case cases[] = {
      {"zero pivot", 14, 0.0, 0.0, 0, 0.0, HUGE_VAL},
      {"pivot of rounding noise, second column of a pair", 14, 1.0, noise, 0, 0.0, HUGE_VAL},
      {"prescribed variable without stiffness", 14, 0.0, 0.0, 1, 0.0, HUGE_VAL},
      {"NaN pivot", 14, std::nan(""), 0.0, 0, 0.0, HUGE_VAL},
      {"infinite pivot", 14, HUGE_VAL, 0.0, 0, 0.0, HUGE_VAL},
      {"NaN load", 14, 1.0, 0.0, 0, std::nan(""), HUGE_VAL},
      {"more work than allowed", 14, 1.0, 0.0, 0, 0.0, 1000.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Fix> held;
    if (c.code != 0) held.push_back({c.node, {0, 0, 0, 0, 0, c.code}, {}});
    ThreeByTwo t(held);
    if (c.diagonal != 1.0 || c.second != 0.0) spoilRotz(*t.pl, c.node, c.diagonal, c.second);
    PlateArrays& a = *t.pl;
    a.ELOAD(1, 1) += c.load;
    a.DSDIS.fill(-7.0);
    a.TREAC.fill(-8.0);
    EXPECT_FALSE(sparse(a, c.maxwork));
    for (int v = 1; v <= 6 * PLCTL.NPOIN; ++v) {
      ASSERT_EQ(a.DSDIS(v), -7.0);
      ASSERT_EQ(a.TREAC(v), -8.0);
    }
    sparseFree();
  }
}

// A 6 x 6 mesh in a random element order: its front is wide, so FRSOLV
// hands it to the sparse solve.
struct Shuffled {
  Mesh m = rectMesh(8, 6, 6, 12.0, 12.0);
  std::unique_ptr<PlateArrays> pl;
  Shuffled() {
    std::mt19937 rng(7);
    std::shuffle(m.el.begin(), m.el.end(), rng);
    pl = makePlate(m, 2, Material{}, simpleSupport(m, 12.0, 12.0));
    assemble(*pl);
    addPressure(*pl, 1.0);
  }
};

TEST(SparseSolve, TakesTheWideFrontsOfFrsolvAndLeavesItTheNarrowOnes) {
  Shuffled s;
  std::vector<double> u, react;
  ASSERT_TRUE(denseSolve(*s.pl, u, react));
  ASSERT_EQ(solve(*s.pl), 0);
  EXPECT_GT(sparseFactorValues(), 0u);
  EXPECT_EQ(frontalStoreValues(), 0u);
  EXPECT_LT(relDiff(vec(s.pl->DSDIS), u), 1e-10);
  EXPECT_LT(relDiff(vec(s.pl->TREAC), react), 1e-10);
  FRFREE();
  ThreeByTwo t;
  ASSERT_TRUE(denseSolve(*t.pl, u, react));
  ASSERT_EQ(solve(*t.pl), 0);
  EXPECT_EQ(sparseFactorValues(), 0u);
  EXPECT_GT(frontalStoreValues(), 0u);
  EXPECT_LT(relDiff(vec(t.pl->DSDIS), u), 1e-10);
  FRFREE();
}

// FRSOLV with KEEP, the chord step of the plate's iteration: on a wide
// plate (the sparse solve) it solves with the factor of the last solve,
// whatever the matrices hold now. The matrices doubled (held values 0), it
// returns the first solution bit for bit where a fresh solve returns half;
// with the matrices of the last factor it returns the fresh solve's bits,
// reactions too. No factor is kept after the plate run (FRFREE), nor by a
// narrow plate (the frontal solver): KEEP then solves afresh, and FRKEEPS,
// which tells the plate's iteration whether its tangents may stay, says so.
TEST(SparseSolve, KeptFactorIsTheFactorOfTheLastSolve) {
  auto keep = [](PlateArrays& a) {
    return FRSOLV(a.PRESC, a.DSDIS, a.ELOAD, a.NOFIX, a.TREAC, a.ESTIF, a.IFPRE, a.LNODS, a.COORD,
                  true);
  };
  auto doubled = [](PlateArrays& a) {
    for (std::size_t i = 0; i < a.ESTIF.size(); ++i) a.ESTIF.data()[i] *= 2.0;
  };
  Shuffled s;
  PlateArrays& a = *s.pl;
  for (std::size_t i = 0; i < a.PRESC.size(); ++i) ASSERT_EQ(a.PRESC.data()[i], 0.0);
  EXPECT_FALSE(FRKEEPS());
  ASSERT_EQ(solve(a), 0);
  ASSERT_GT(sparseFactorValues(), 0u);
  EXPECT_TRUE(FRKEEPS());
  const std::vector<double> u = vec(a.DSDIS), r = vec(a.TREAC);
  ASSERT_EQ(keep(a), 0);
  EXPECT_EQ(vec(a.DSDIS), u);
  EXPECT_EQ(vec(a.TREAC), r);
  doubled(a);
  ASSERT_EQ(keep(a), 0);
  EXPECT_EQ(vec(a.DSDIS), u);
  ASSERT_EQ(solve(a), 0);
  std::vector<double> half = u;
  for (double& x : half) x *= 0.5;
  EXPECT_LT(relDiff(vec(a.DSDIS), half), 1e-10);
  const std::vector<double> fresh = vec(a.DSDIS), freshReact = vec(a.TREAC);
  ASSERT_EQ(keep(a), 0);
  EXPECT_EQ(vec(a.DSDIS), fresh);
  EXPECT_EQ(vec(a.TREAC), freshReact);
  FRFREE();
  EXPECT_FALSE(FRKEEPS());
  a.DSDIS.fill(0.0);
  ASSERT_EQ(keep(a), 0);
  EXPECT_EQ(vec(a.DSDIS), fresh);
  FRFREE();

  ThreeByTwo t;
  ASSERT_EQ(solve(*t.pl), 0);
  ASSERT_EQ(sparseFactorValues(), 0u);
  EXPECT_FALSE(FRKEEPS());
  const std::vector<double> w = vec(t.pl->DSDIS);
  doubled(*t.pl);
  ASSERT_EQ(keep(*t.pl), 0);
  std::vector<double> halfW = w;
  for (double& x : halfW) x *= 0.5;
  EXPECT_LT(relDiff(vec(t.pl->DSDIS), halfW), 1e-10);
  FRFREE();
}

TEST(SparseSolve, SameBitsAtOneAndEightThreads) {
  // Plates whose tree is split into tasks that the team factorises side by
  // side, their top fronts shared out by rows and columns (the smaller one
  // also against a dense elimination): every front is worked out the same
  // way whichever thread takes it.
  struct Plate {
    int nx, ny;
    bool dense;
  };
  for (const Plate& c : {Plate{12, 10, true}, Plate{18, 16, false}}) {
    SCOPED_TRACE(std::to_string(c.nx) + " x " + std::to_string(c.ny));
    Mesh m = rectMesh(8, c.nx, c.ny, 2.0 * c.nx, 2.0 * c.ny);
    auto pl = makePlate(m, 2, Material{}, simpleSupport(m, 2.0 * c.nx, 2.0 * c.ny));
    ASSERT_TRUE(assemble(*pl));
    addPressure(*pl, 1.0);
    PlateArrays& a = *pl;
    std::vector<double> u, react;
    if (c.dense) {
      ASSERT_TRUE(denseSolve(a, u, react));
    }
    setProcessorCount(8);
    std::vector<double> dsdis[2], treac[2];
    const int threads[2] = {1, 8};
    for (int k = 0; k < 2; ++k) {
      NTHREQ = threads[k];
      a.DSDIS.fill(0.0);
      a.TREAC.fill(0.0);
      ASSERT_EQ(solve(a), 0);
      EXPECT_GT(sparseFactorValues(), 0u);
      dsdis[k] = vec(a.DSDIS);
      treac[k] = vec(a.TREAC);
      FRFREE();
    }
    NTHREQ = 0;
    setProcessorCount(0);
    if (c.dense) {
      EXPECT_LT(relDiff(dsdis[0], u), 1e-9);
    }
    ASSERT_EQ(dsdis[0].size(), dsdis[1].size());
    EXPECT_EQ(std::memcmp(dsdis[0].data(), dsdis[1].data(), dsdis[0].size() * sizeof(double)), 0);
    EXPECT_EQ(std::memcmp(treac[0].data(), treac[1].data(), treac[0].size() * sizeof(double)), 0);
  }
}

TEST(SparseSolve, PivotFailureOfAWideFrontIsTheFrontalSolversListing) {
  // ROTZ of an inner node without stiffness: the sparse solve meets the zero
  // pivot and FRSOLV hands the call to the frontal solver, which writes its
  // pivot line for that variable and stops, as it always has.
  struct PivotCase {
    const char* name;
    double diagonal;
    int code;
    const char* value;
  };
  const PivotCase cases[] = {
      {"zero, free", 0.0, 0, "     0.000000E+00"},
      {"zero, prescribed", 0.0, 1, "     0.000000E+00"},
      {"NaN", std::nan(""), 0, "              NaN"},
  };
  for (const PivotCase& c : cases) {
    SCOPED_TRACE(c.name);
    Shuffled s;
    int node = 0;
    for (int n = 1; n <= s.m.npoin() && node == 0; ++n)
      if (s.m.x[n - 1] == 4.0 && s.m.y[n - 1] == 6.0) node = n;
    ASSERT_GT(node, 0);
    if (c.code != 0) {
      std::vector<Fix> fixes = simpleSupport(s.m, 12.0, 12.0);
      fixes.push_back({node, {0, 0, 0, 0, 0, c.code}, {}});
      s.pl = makePlate(s.m, 2, Material{}, fixes);
      assemble(*s.pl);
      addPressure(*s.pl, 1.0);
    }
    PlateArrays& b = *s.pl;
    spoilRotz(b, node, c.diagonal);
    PlateFiles files;
    EXPECT_EQ(solve(b), PLST_PIVOT);
    EXPECT_GT(sparseFactorValues(), 0u);  // the sparse solve was tried
    char line[120];
    std::snprintf(line, sizeof line,
                  "    NEGATIVE OR ZERO PIVOT ENCOUNTERED FOR VARIABLE NO. %4d OF VALUE %s\n",
                  6 * node, c.value);
    // After the mesh check's lines, the one pivot line.
    const std::string text = files.listingText();
    ASSERT_GE(text.size(), std::strlen(line));
    EXPECT_EQ(text.substr(text.size() - std::strlen(line)), line);
    EXPECT_EQ(text.find("PIVOT"), text.rfind("PIVOT"));
    for (int e = 1; e <= PLCTL.NELEM; ++e)
      for (int k = 1; k <= PLCTL.NNODE; ++k) EXPECT_EQ(b.LNODS(k, e), s.m.el[e - 1][k - 1]);
    FRFREE();
  }
}

// The two plates of the solver choice, to be solved by FRSOLV: a 3 x 2
// mesh in element order (its front is narrow: the frontal solver), and the
// 6 x 6 mesh in a random element order (wide: the sparse solve), with the
// restraints FIXES of each.
struct SolverPlate {
  const char* name;
  Mesh m;
  double a, b;  // the rectangle [0, a] x [0, b]
  bool sparse;  // FRSOLV hands it to the sparse solve
};
std::vector<SolverPlate> solverPlates() {
  std::vector<SolverPlate> v;
  v.push_back({"frontal (3 x 2)", rectMesh(8, 3, 2, 6.0, 4.0), 6.0, 4.0, false});
  Shuffled s;
  v.push_back({"sparse (6 x 6, shuffled)", s.m, 12.0, 12.0, true});
  return v;
}

// Adds RATIO times its magnitude to the diagonal of every element matrix:
// springs on every variable, RATIO of the plate's own stiffness.
void addSprings(PlateArrays& a, double ratio) {
  for (int e = 1; e <= PLCTL.NELEM; ++e)
    for (int k = 1; k <= PLCTL.NEVAB; ++k) a.ESTIF(k, k, e) += ratio * std::fabs(a.ESTIF(k, k, e));
}

TEST(PlateSolvers, PlateWithoutSupportIsSingularInTheFrontalAndTheSparseSolveAlike) {
  // A plate with no restraint and springs of RATIO of its own stiffness on
  // every variable, under a pressure. Without springs it moves as a rigid
  // body: its pivots of those movements cancel to rounding noise, 1E-17 to
  // 1E-15 of their scale, and both solvers stop at one of them, the frontal
  // solver with its pivot line (the sparse solve hands the call to it).
  // Springs of 1E-17 of the stiffness are lost in that rounding; springs of
  // 1E-9 hold the plate (their pivots some 1E-8 of their scale).
  struct Row {
    double ratio;
    bool singular;
  };
  const Row rows[] = {{0.0, true}, {1.0E-17, true}, {1.0E-9, false}};
  for (const SolverPlate& sp : solverPlates())
    for (const Row& r : rows) {
      SCOPED_TRACE(std::string(sp.name) + ", springs " + std::to_string(r.ratio));
      auto pl = makePlate(sp.m, 2, Material{}, {});
      ASSERT_TRUE(assemble(*pl));
      addSprings(*pl, r.ratio);
      addPressure(*pl, 1.0);
      PlateArrays& a = *pl;
      if (sp.sparse) {
        EXPECT_EQ(sparse(a), !r.singular);
        sparseFree();
      }
      PlateFiles files;
      EXPECT_EQ(solve(a), r.singular ? PLST_PIVOT : 0);
      EXPECT_EQ(sparseFactorValues() > 0, sp.sparse);
      const std::string text = files.listingText();
      EXPECT_EQ(text.find("    NEGATIVE OR ZERO PIVOT ENCOUNTERED FOR VARIABLE NO. ") !=
                    std::string::npos,
                r.singular)
          << text;
      if (!r.singular) {
        // The springs carry the load: the total of their forces along z is
        // the pressure on the plate.
        double pz = 0.0, fz = 0.0;
        for (int e = 1; e <= PLCTL.NELEM; ++e)
          for (int k = 1; k <= PLCTL.NNODE; ++k) {
            const int v = 6 * (a.LNODS(k, e) - 1) + 3;
            pz += a.ELOAD(6 * (k - 1) + 3, e);
            fz += r.ratio * std::fabs(a.ESTIF(6 * (k - 1) + 3, 6 * (k - 1) + 3, e)) /
                  (1.0 + r.ratio) * a.DSDIS(v);
          }
        EXPECT_NEAR(fz, pz, 1e-6 * pz);
      }
      FRFREE();
    }
}

TEST(PlateSolvers, NegativePivotsAreCountedAlikeByTheFrontalAndTheSparseSolve) {
  // A negative spring of ten times its stiffness on ROTZ of three nodes far
  // apart gives the supported plate three negative eigenvalues, and so three
  // negative pivots in any elimination order (the inertia of the matrix):
  // both solvers solve it, as the dense elimination does, and write the
  // count on the listing.
  for (const SolverPlate& sp : solverPlates()) {
    SCOPED_TRACE(sp.name);
    auto pl = makePlate(sp.m, 2, Material{}, simpleSupport(sp.m, sp.a, sp.b));
    ASSERT_TRUE(assemble(*pl));
    addPressure(*pl, 1.0);
    PlateArrays& a = *pl;
    const int n = sp.m.npoin();
    for (int node : {1, n / 2, n}) {
      double diag = 0.0;
      int first = 0, at = 0;
      for (int e = 1; e <= PLCTL.NELEM; ++e)
        for (int k = 1; k <= PLCTL.NNODE; ++k)
          if (a.LNODS(k, e) == node) {
            diag += a.ESTIF(6 * k, 6 * k, e);
            if (first == 0) {
              first = e;
              at = k;
            }
          }
      a.ESTIF(6 * at, 6 * at, first) -= 11.0 * diag;
    }
    std::vector<double> u, react;
    ASSERT_TRUE(denseSolve(a, u, react));
    PLRUN = PlateRunState{};
    PlateFiles files;
    ASSERT_EQ(solve(a), 0);
    EXPECT_EQ(sparseFactorValues() > 0, sp.sparse);
    EXPECT_LT(relDiff(vec(a.DSDIS), u), 1e-9);
    const std::string text = files.listingText();
    EXPECT_NE(text.find("    STEP     1 ITERATION    1:     3 NEGATIVE PIVOTS IN THE PLATE "
                        "EQUATIONS\n"),
              std::string::npos)
        << text;
    FRFREE();
  }
}

}  // namespace
}  // namespace korva
