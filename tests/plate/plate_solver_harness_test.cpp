// One harness for both solvers of the plate equations: every system of one
// table goes through FRSOLV's frontal elimination and through the sparse
// solve at one thread and at eight, each against a plain dense Gaussian
// elimination of the same equations (denseSolve, plate_fixture.h).
//
// The systems: meshes of four-, eight- and nine-node elements in any node
// and element order; the shell element matrices (whose drilling rows couple
// to nothing) and their negation, and random element matrices whose every
// entry couples, positive definite or indefinite (diagonally dominant, the
// sign of each diagonal that of its variable, so the negative pivots are
// the free variables of negative sign in any elimination order); simple
// supports, one restrained node with codes 1, 2, 0 and 3, random restraint
// patterns and every variable prescribed, with nonzero prescribed values.
// The entries below the diagonal of the element matrices, which the
// solvers do not read, are NaN.
//
// For each solver and system: the solution, the reactions and the count of
// negative pivots; the values it must leave as they are (a prescribed
// displacement, the given value of a free variable of a restrained node, 0
// where nothing is restrained) exactly; its inputs untouched; then a new
// matrix, load and prescribed values on the same mesh with the kept plan
// (or equation store), bit for bit as a fresh solve of it; and the sparse
// solve bit for bit the same at one and at eight threads, and bit for bit
// the results it gave before its update storage was reworked (kSparsePrints).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "model/working.h"
#include "plate/plate_files.h"
#include "plate/plate_fixture.h"
#include "plate/spsolv.h"
#include "threads/count.h"

namespace korva {
namespace {

using namespace platefix;

enum class Order { Natural, Reversed, Shuffled };
enum class Matrix { Plate, Negated, Coupled, Indefinite };
enum class Restraint { Supported, InnerNode, Random, All };

struct HarnessCase {
  std::string name;
  int nnode, nx, ny, ngaus;
  Order nodes, elements;
  Matrix matrix;
  Restraint restraint;
  unsigned seed;
};

// The named systems; random ones are added by randomCases.
std::vector<HarnessCase> namedCases() {
  using O = Order;
  using M = Matrix;
  using R = Restraint;
  return {
      // Shell elements on simple supports in many numberings.
      {"4-node, natural", 4, 4, 3, 2, O::Natural, O::Natural, M::Plate, R::Supported, 1},
      {"4-node, nine points", 4, 3, 3, 3, O::Shuffled, O::Natural, M::Plate, R::Supported, 2},
      {"4-node 6 x 3, shuffled", 4, 6, 3, 2, O::Shuffled, O::Shuffled, M::Plate, R::Supported, 3},
      {"4-node 5 x 4", 4, 5, 4, 2, O::Natural, O::Natural, M::Plate, R::Supported, 4},
      {"8-node, natural", 8, 3, 3, 2, O::Natural, O::Natural, M::Plate, R::Supported, 5},
      {"8-node 4 x 4", 8, 4, 4, 2, O::Natural, O::Natural, M::Plate, R::Supported, 6},
      {"8-node, shuffled nodes", 8, 3, 2, 2, O::Shuffled, O::Natural, M::Plate, R::Supported, 7},
      {"8-node 5 x 3, shuffled nodes", 8, 5, 3, 2, O::Shuffled, O::Natural, M::Plate, R::Supported,
       8},
      {"8-node, reversed elements", 8, 2, 4, 3, O::Natural, O::Reversed, M::Plate, R::Supported, 9},
      {"8-node 3 x 4, shuffled elements", 8, 3, 4, 2, O::Natural, O::Shuffled, M::Plate,
       R::Supported, 10},
      {"8-node, both shuffled", 8, 3, 3, 2, O::Shuffled, O::Shuffled, M::Plate, R::Supported, 11},
      {"8-node strip 12 x 1", 8, 12, 1, 2, O::Natural, O::Natural, M::Plate, R::Supported, 12},
      {"9-node, reversed nodes", 9, 2, 3, 2, O::Reversed, O::Natural, M::Plate, R::Supported, 13},
      {"9-node, shuffled elements", 9, 3, 2, 3, O::Natural, O::Shuffled, M::Plate, R::Supported,
       14},
      {"9-node 4 x 3, shuffled", 9, 4, 3, 2, O::Shuffled, O::Shuffled, M::Plate, R::Supported, 15},
      // Restraint codes 1, 2, 0 and 3 on one inner node; every pivot negative.
      {"8-node 3 x 2, restrained inner node", 8, 3, 2, 2, O::Natural, O::Natural, M::Plate,
       R::InnerNode, 16},
      {"8-node 3 x 2, negated", 8, 3, 2, 2, O::Natural, O::Natural, M::Negated, R::Supported, 17},
      {"8-node 4 x 3, negated, random restraints", 8, 4, 3, 2, O::Shuffled, O::Natural, M::Negated,
       R::Random, 18},
      // Every row coupled.
      {"4-node 4 x 4, coupled", 4, 4, 4, 2, O::Natural, O::Natural, M::Coupled, R::Random, 19},
      {"8-node 3 x 3, coupled, shuffled", 8, 3, 3, 2, O::Shuffled, O::Shuffled, M::Coupled,
       R::Random, 20},
      {"9-node 3 x 2, indefinite", 9, 3, 2, 2, O::Natural, O::Reversed, M::Indefinite, R::Random,
       21},
      {"8-node 5 x 2, indefinite, supported", 8, 5, 2, 2, O::Shuffled, O::Natural, M::Indefinite,
       R::Supported, 22},
      {"8-node 1 x 1, coupled", 8, 1, 1, 2, O::Natural, O::Natural, M::Coupled, R::Random, 23},
      {"4-node 2 x 2, every variable prescribed", 4, 2, 2, 2, O::Natural, O::Natural, M::Coupled,
       R::All, 24},
  };
}

// Random sizes, orders, matrices and restraints, small enough for the
// frontal solver to keep the call.
std::vector<HarnessCase> randomCases(int count) {
  std::mt19937 rng(2718);
  std::vector<HarnessCase> cases;
  const char* orders[] = {"natural", "reversed", "shuffled"};
  const char* matrices[] = {"plate", "negated", "coupled", "indefinite"};
  for (int i = 0; i < count; ++i) {
    HarnessCase c;
    c.nnode = std::vector<int>{4, 8, 9}[rng() % 3];
    c.nx = 1 + static_cast<int>(rng() % 4);
    c.ny = 1 + static_cast<int>(rng() % 3);
    c.ngaus = 2 + static_cast<int>(rng() % 2);
    c.nodes = static_cast<Order>(rng() % 3);
    c.elements = static_cast<Order>(rng() % 3);
    c.matrix = static_cast<Matrix>(rng() % 4);
    c.restraint = rng() % 2 == 0 ? Restraint::Supported : Restraint::Random;
    c.seed = 100 + i;
    c.name = "random " + std::to_string(c.nnode) + "-node " + std::to_string(c.nx) + " x " +
             std::to_string(c.ny) + ", nodes " + orders[static_cast<int>(c.nodes)] + ", elements " +
             orders[static_cast<int>(c.elements)] + ", " + matrices[static_cast<int>(c.matrix)] +
             (c.restraint == Restraint::Random ? ", random restraints" : ", supported");
    cases.push_back(c);
  }
  return cases;
}

// A system of a case: its mesh, restraints and arrays, and the sign of
// every global variable's diagonal (index v - 1).
struct System {
  Mesh m;
  std::vector<Fix> fixes;
  std::unique_ptr<PlateArrays> pl;
  std::vector<int> sign;
};

void reorder(const HarnessCase& c, Mesh& m, std::mt19937& rng) {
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
}

std::vector<Fix> restraints(const HarnessCase& c, const Mesh& m, std::mt19937& rng) {
  std::uniform_real_distribution<double> val(-1.0, 1.0);
  const double A = 4.0 * c.nx, B = 3.0 * c.ny;
  std::vector<Fix> fixes;
  if (c.restraint == Restraint::All) {
    for (int n = 1; n <= m.npoin(); ++n) fixes.push_back({n, {1, 1, 1, 1, 1, 1}, {}});
  } else if (c.restraint == Restraint::Random && c.matrix != Matrix::Plate &&
             c.matrix != Matrix::Negated) {
    // Any pattern: the coupled matrices hold with any.
  } else {
    fixes = simpleSupport(m, A, B);
  }
  std::vector<char> listed(m.npoin() + 1, 0);
  for (const Fix& f : fixes) listed[f.node] = 1;
  if (c.restraint == Restraint::InnerNode) {
    // The inner corner node nearest the middle: UZ prescribed, ROTX given 5
    // times its solution back, ROTY and ROTZ free with given values.
    int inner = 0;
    double best = HUGE_VAL;
    for (int n = 1; n <= m.npoin(); ++n) {
      const double d = std::hypot(m.x[n - 1] - A / 2, m.y[n - 1] - B / 2);
      if (!listed[n] && d < best) {
        best = d;
        inner = n;
      }
    }
    fixes.push_back({inner, {0, 0, 1, 2, 0, 3}, {0.0, 0.0, 0.003, 5.0, 7.0, 9.0}});
  }
  if (c.restraint == Restraint::Random)
    for (int n = 1; n <= m.npoin(); ++n) {
      if (listed[n] || rng() % 10 >= 4) continue;
      Fix f{n, {}, {}};
      for (int d = 0; d < 6; ++d) {
        f.code[d] = static_cast<int>(rng() % 4);
        f.value[d] = val(rng);
      }
      fixes.push_back(f);
    }
  // Nonzero prescribed values on some held variables.
  for (std::size_t r = 0; r < fixes.size(); r += 3)
    for (int d = 0; d < 6; ++d)
      if (fixes[r].code[d] == KFIXPR && fixes[r].value[d] == 0.0)
        fixes[r].value[d] = 0.01 * val(rng);
  return fixes;
}

// Random element matrices whose every entry couples: the diagonal of
// variable v of sign SIGN[v - 1] and larger than the rest of its row.
void coupledMatrices(PlateArrays& a, const std::vector<int>& sign, std::mt19937& rng) {
  std::uniform_real_distribution<double> val(-1.0, 1.0);
  const int nv = PLCTL.NEVAB;
  for (int e = 1; e <= PLCTL.NELEM; ++e) {
    for (int c = 1; c <= nv; ++c)
      for (int r = 1; r < c; ++r) a.ESTIF(r, c, e) = val(rng);
    for (int k = 1; k <= nv; ++k) {
      double row = 0.0;
      for (int l = 1; l <= nv; ++l)
        if (l != k) row += std::fabs(l < k ? a.ESTIF(l, k, e) : a.ESTIF(k, l, e));
      const int v = 6 * (a.LNODS((k - 1) / 6 + 1, e) - 1) + (k - 1) % 6;
      a.ESTIF(k, k, e) = sign[v] * (row + 0.5 + 0.5 * (val(rng) + 1.0));
    }
  }
}

System build(const HarnessCase& c) {
  System s;
  std::mt19937 rng(c.seed);
  s.m = gridMesh(c.nnode, c.nx, c.ny, wavy(c.nx, c.ny));
  reorder(c, s.m, rng);
  s.fixes = restraints(c, s.m, rng);
  s.pl = makePlate(s.m, c.ngaus, Material{2.0E4, 0.25, 0.3}, s.fixes);
  PlateArrays& a = *s.pl;
  const int nt = 6 * PLCTL.NPOIN;
  s.sign.assign(nt, c.matrix == Matrix::Negated ? -1 : 1);
  if (c.matrix == Matrix::Indefinite)
    for (int& sg : s.sign) sg = rng() % 3 == 0 ? -1 : 1;
  if (c.matrix == Matrix::Plate || c.matrix == Matrix::Negated) {
    EXPECT_TRUE(assemble(a));
    if (c.matrix == Matrix::Negated)
      for (std::size_t i = 0; i < a.ESTIF.size(); ++i) a.ESTIF.data()[i] = -a.ESTIF.data()[i];
  } else {
    coupledMatrices(a, s.sign, rng);
  }
  const int nv = PLCTL.NEVAB;
  for (int e = 1; e <= PLCTL.NELEM; ++e)
    for (int c2 = 1; c2 <= nv; ++c2)
      for (int r = c2 + 1; r <= nv; ++r) a.ESTIF(r, c2, e) = std::nan("");
  std::uniform_real_distribution<double> val(-1.0, 1.0);
  for (int e = 1; e <= PLCTL.NELEM; ++e)
    for (int k = 1; k <= nv; ++k) a.ELOAD(k, e) = val(rng);
  return s;
}

// Another system on the same mesh and the same prescribed variables: each
// element matrix scaled, new loads and prescribed values, codes 2 and 3
// swapped (neither is prescribed).
void nextSystem(System& s) {
  std::mt19937 rng(s.m.npoin());
  std::uniform_real_distribution<double> factor(0.5, 2.0), val(-1.0, 1.0);
  PlateArrays& a = *s.pl;
  const int nv = PLCTL.NEVAB;
  for (int e = 1; e <= PLCTL.NELEM; ++e) {
    const double f = factor(rng);
    for (int c = 1; c <= nv; ++c)
      for (int r = 1; r <= c; ++r) a.ESTIF(r, c, e) *= f;
    for (int k = 1; k <= nv; ++k) a.ELOAD(k, e) = val(rng);
  }
  for (int r = 1; r <= PLCTL.NVFIX; ++r)
    for (int d = 1; d <= 6; ++d) {
      if (a.IFPRE(d, r) == KFIXPR) a.PRESC(d, r) = 0.01 * val(rng);
      if (a.IFPRE(d, r) == KFIXSC || a.IFPRE(d, r) == 3) a.IFPRE(d, r) = 5 - a.IFPRE(d, r);
    }
}

// What the dense elimination says a solver must return.
struct Reference {
  std::vector<double> u, treac;
  std::vector<char> exactU, exactTreac;  // per variable: to be returned exactly
  int negatives = 0;
};

Reference reference(const System& s) {
  const PlateArrays& a = *s.pl;
  const int nt = 6 * PLCTL.NPOIN;
  Reference ref;
  std::vector<double> react;
  EXPECT_TRUE(denseSolve(a, ref.u, react));
  ref.treac.assign(nt, 0.0);
  ref.exactU.assign(nt, 0);
  ref.exactTreac.assign(nt, 1);
  std::vector<int> code(nt, 0);
  for (int r = 1; r <= PLCTL.NVFIX; ++r)
    for (int d = 1; d <= 6; ++d) {
      const int v = 6 * (a.NOFIX(r) - 1) + d - 1;
      code[v] = a.IFPRE(d, r);
      ref.treac[v] = a.PRESC(d, r);
    }
  for (int v = 0; v < nt; ++v) {
    if (code[v] == KFIXPR) {
      ref.exactU[v] = 1;
      ref.exactTreac[v] = 0;
      ref.treac[v] = react[v];
    } else {
      if (code[v] == KFIXSC) {
        ref.exactTreac[v] = 0;
        ref.treac[v] *= ref.u[v];
      }
      if (s.sign[v] < 0) ++ref.negatives;
    }
  }
  return ref;
}

enum class Path { Frontal, Sparse1, Sparse8 };
const char* pathName(Path p) {
  return p == Path::Frontal   ? "frontal"
         : p == Path::Sparse1 ? "sparse, 1 thread"
                              : "sparse, 8 threads";
}

struct Result {
  int status = -1;
  int negatives = -1;
  std::vector<double> dsdis, treac;
};

std::vector<double> vec(const Tab1<double>& t) {
  return std::vector<double>(t.data(), t.data() + 6 * PLCTL.NPOIN);
}

// The count of the negative pivots line of the listing, 0 without one.
int negativesOn(const std::string& listing) {
  const std::size_t at = listing.find(" NEGATIVE PIVOTS IN THE PLATE EQUATIONS");
  return at == std::string::npos ? 0 : std::stoi(listing.substr(at - 6, 6));
}

// The inputs of a solve, to be found as they were after it.
std::vector<double> inputs(const PlateArrays& a) {
  std::vector<double> v(a.ESTIF.data(), a.ESTIF.data() + a.ESTIF.size());
  v.insert(v.end(), a.ELOAD.data(), a.ELOAD.data() + a.ELOAD.size());
  v.insert(v.end(), a.PRESC.data(), a.PRESC.data() + a.PRESC.size());
  v.insert(v.end(), a.COORD.data(), a.COORD.data() + a.COORD.size());
  v.insert(v.end(), a.IFPRE.data(), a.IFPRE.data() + a.IFPRE.size());
  v.insert(v.end(), a.NOFIX.data(), a.NOFIX.data() + a.NOFIX.size());
  v.insert(v.end(), a.LNODS.data(), a.LNODS.data() + a.LNODS.size());
  return v;
}

Result run(Path path, PlateArrays& a) {
  a.DSDIS.fill(-7.0);
  a.TREAC.fill(-8.0);
  const std::vector<double> before = inputs(a);
  Result r;
  if (path == Path::Frontal) {
    PlateFiles files;
    PLRUN = PlateRunState{};
    r.status = solve(a);
    EXPECT_EQ(sparseFactorValues(), 0u) << "FRSOLV handed the call to the sparse solve";
    EXPECT_GT(frontalStoreValues(), 0u);
    r.negatives = negativesOn(files.listingText());
  } else {
    setProcessorCount(8);
    NTHREQ = path == Path::Sparse1 ? 1 : 8;
    const bool done = sparseSolve(a.PRESC, a.DSDIS, a.ELOAD, a.NOFIX, a.TREAC, a.ESTIF, a.IFPRE,
                                  a.LNODS, a.COORD, HUGE_VAL);
    NTHREQ = 0;
    setProcessorCount(0);
    r.status = done ? 0 : -1;
    r.negatives = sparseNegativePivots();
  }
  const std::vector<double> after = inputs(a);
  EXPECT_EQ(std::memcmp(before.data(), after.data(), before.size() * sizeof(double)), 0)
      << "the solve changed its inputs";
  r.dsdis = vec(a.DSDIS);
  r.treac = vec(a.TREAC);
  return r;
}

void expectSolves(const Result& r, const Reference& ref) {
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.negatives, ref.negatives);
  EXPECT_LT(relDiff(r.dsdis, ref.u), 1e-10);
  EXPECT_LT(relDiff(r.treac, ref.treac), 1e-10);
  for (std::size_t v = 0; v < ref.u.size(); ++v) {
    if (ref.exactU[v]) {
      EXPECT_EQ(r.dsdis[v], ref.u[v]) << "prescribed variable " << v + 1;
    }
    if (ref.exactTreac[v]) {
      EXPECT_EQ(r.treac[v], ref.treac[v]) << "given value of " << v + 1;
    }
  }
}

bool sameBits(const std::vector<double>& x, const std::vector<double>& y) {
  return x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size() * sizeof(double)) == 0;
}

// Fingerprints (bitHash) of the sparse solve's results, case by case in
// the order of the harness: both systems' displacements and reactions, as
// the factorisation gave them when it still cleared and copied whole m x m
// update matrices. Reworking how the fronts keep their updates must change
// no operation and no order of them: the factor, and so every result, stays
// bit for bit.
const std::uint64_t kSparsePrints[] = {
    0x734533e5dd16bbd6ull, 0x8d09f215565a1319ull, 0x2dccc480880d38f1ull, 0x45fb4c75170579d3ull,
    0xf0b69efc869ef966ull, 0xd24018fa94fe8a7dull, 0xc8538d35fe537fd6ull, 0xb8d4fc5b186c0207ull,
    0x545be4afdfa7b9adull, 0xbac82d10579c1071ull, 0x81be47a507ba5565ull, 0x2cf1fbb573a7b81cull,
    0xa4d1391eda85c511ull, 0x29e6cde2f86f2705ull, 0x116af7eaba5a3ef3ull, 0x5f4569653fad2e8cull,
    0x1edd8fbdc78b33e0ull, 0x565d77865960421ull,  0x10abca5991d7db8dull, 0x6dfa33d375c4460dull,
    0x35e01ecfc23a4806ull, 0x65cbe7510c0af340ull, 0x63cb53cf297aca75ull, 0xa7a43a81e6ba60faull,
    0x75524c78cb67d22aull, 0xf969f87988c35af0ull, 0x3030b84e1a35a3a6ull, 0x12e07c7c03663e75ull,
    0xc5dc27a4699907b0ull, 0x1e293400c2400d3dull, 0x2358ffd12547b5ceull, 0xc188d82fdfa3dac9ull,
    0xfb782f6373567a8bull, 0x7f9287204bf46764ull,
};

std::uint64_t sparsePrint(const Result& a, const Result& b) {
  std::uint64_t h = bitHash(a.dsdis.data(), a.dsdis.size());
  h = bitHash(a.treac.data(), a.treac.size(), h);
  h = bitHash(b.dsdis.data(), b.dsdis.size(), h);
  return bitHash(b.treac.data(), b.treac.size(), h);
}

TEST(PlateSolverHarness, BothSolversMatchTheDenseEliminationOnEveryCase) {
  std::vector<HarnessCase> cases = namedCases();
  for (const HarnessCase& c : randomCases(10)) cases.push_back(c);
  ASSERT_EQ(std::size(kSparsePrints), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const HarnessCase& c = cases[i];
    SCOPED_TRACE(c.name);
    System probe = build(c);
    const Reference refA = reference(probe);
    nextSystem(probe);
    const Reference refB = reference(probe);
    Result sparseA[2], sparseB[2];
    for (Path path : {Path::Frontal, Path::Sparse1, Path::Sparse8}) {
      SCOPED_TRACE(pathName(path));
      System s = build(c);
      FRFREE();
      const Result a = run(path, *s.pl);
      expectSolves(a, refA);
      // A new matrix on the same mesh: the kept plan against a fresh one.
      nextSystem(s);
      const Result kept = run(path, *s.pl);
      expectSolves(kept, refB);
      FRFREE();
      const Result fresh = run(path, *s.pl);
      EXPECT_TRUE(sameBits(kept.dsdis, fresh.dsdis) && sameBits(kept.treac, fresh.treac));
      FRFREE();
      if (path != Path::Frontal) {
        sparseA[path == Path::Sparse8] = a;
        sparseB[path == Path::Sparse8] = kept;
      }
    }
    EXPECT_TRUE(sameBits(sparseA[0].dsdis, sparseA[1].dsdis) &&
                sameBits(sparseA[0].treac, sparseA[1].treac) &&
                sameBits(sparseB[0].dsdis, sparseB[1].dsdis))
        << "the sparse solve differs at one and at eight threads";
    EXPECT_EQ(sparsePrint(sparseA[0], sparseB[0]), kSparsePrints[i])
        << "the sparse solve's results moved: " << std::hex << sparsePrint(sparseA[0], sparseB[0]);
  }
}

}  // namespace
}  // namespace korva
