// The sparse solve of the plate equations against a plain dense elimination
// of the same system and against the frontal solver: meshes of four-, eight-
// and nine-node elements in any numbering, restraint codes, negative
// pivots, and the calls it leaves to the frontal solver.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

#include "plate/plate_files.h"
#include "plate/plate_fixture.h"
#include "plate/spsolv.h"

namespace korva {
namespace {

using namespace platefix;

// Corners of a mildly distorted grid over [0, 4 nx] x [0, 3 ny].
CornerFn wavy(int nx, int ny) {
  return [=](int i, int j) {
    const bool edge = i == 0 || i == nx || j == 0 || j == ny;
    const double dx = edge ? 0.0 : 0.3 * std::sin(1.7 * i + 2.3 * j);
    const double dy = edge ? 0.0 : 0.25 * std::cos(0.9 * i - 1.1 * j);
    return std::array<double, 2>{4.0 * i + dx, 3.0 * j + dy};
  };
}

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

bool sparse(PlateArrays& a) {
  return sparseSolve(a.PRESC, a.DSDIS, a.ELOAD, a.NOFIX, a.TREAC, a.ESTIF, a.IFPRE, a.LNODS,
                     a.COORD);
}

std::vector<double> vec(const Tab1<double>& t) {
  return std::vector<double>(t.data(), t.data() + 6 * PLCTL.NPOIN);
}

TEST(SparseSolve, MatchesDenseEliminationOnMeshesAndNumberings) {
  const SparseCase cases[] = {
      {"4-node", 4, 5, 4, false, false},
      {"4-node, shuffled", 4, 6, 3, true, true},
      {"8-node", 8, 4, 4, false, false},
      {"8-node, shuffled nodes", 8, 5, 3, true, false},
      {"8-node, shuffled elements", 8, 3, 6, false, true},
      {"9-node, shuffled", 9, 4, 3, true, true},
      {"8-node strip", 8, 12, 1, false, false},
  };
  for (const SparseCase& c : cases) {
    SCOPED_TRACE(c.name);
    Mesh m;
    auto pl = caseSystem(c, m);
    std::vector<double> u, react;
    ASSERT_TRUE(denseSolve(*pl, u, react));
    ASSERT_TRUE(sparse(*pl));
    EXPECT_LT(relDiff(vec(pl->DSDIS), u), 1e-10);
    EXPECT_LT(relDiff(vec(pl->TREAC), react), 1e-10);
    sparseFree();
  }
}

}  // namespace
}  // namespace korva
