// Tangent assembly: the pile spring of the foundation analysis taken into
// the plate (force spread by the shape functions, tangent coupling every
// node pair of the element with the weights -N(a) N(b)), the nodal springs
// acting once per assembly, the plate's element matrices kept from the
// first assembly of a run, and the pile records of the debug trace in
// element order.
#include "plate/plstif.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "io/channels.h"
#include "io/files.h"
#include "model/analysis.h"
#include "model/working.h"
#include "pile/pileresp.h"
#include "plate/elmat.h"
#include "plate/plate_fixture.h"
#include "plate/pllist.h"
#include "plate/shape.h"
#include "support/group3d_fixture.h"
#include "support/rundir.h"
#include "threads/count.h"

using namespace korva;

namespace {

// One 100 x 100 eight-node element centred on the origin, E 3.0E6, nu 0.2,
// t 10, NGAUS 2; the plate's control values for N pile springs.
struct OneSquare {
  std::unique_ptr<PlateArrays> A;
  PlateControl c;
  explicit OneSquare(int npile, int nnsti = 0) {
    c.NPOIN = 8;
    c.NELEM = 1;
    c.NMATS = 1;
    c.NNODE = 8;
    c.NGAUS = 2;
    c.NCTSTI = npile;
    c.KCTSTI = npile > 0 ? 1 : 0;
    c.NNSTI = nnsti;
    setPlateFixed(c);
    A = std::make_unique<PlateArrays>(c);
    const double xy[8][2] = {{-50, -50}, {50, -50}, {50, 50}, {-50, 50},
                             {0, -50},   {50, 0},   {0, 50},  {-50, 0}};
    for (int n = 1; n <= 8; ++n) {
      A->COORD(1, n) = xy[n - 1][0];
      A->COORD(2, n) = xy[n - 1][1];
      A->LNODS(n, 1) = n;
    }
    A->MATNO(1) = 1;
    A->PROPS(1, 1) = 3.0E6;
    A->PROPS(2, 1) = 0.2;
    A->PROPS(3, 1) = 10.0;
  }
  // The assembly with this plate's control values, from cleared vectors.
  int assemble() {
    PLCTL = c;
    A->ELOAD.fill(0.0);
    return PLSTIF(*A);
  }
};

// NX x NY 100 x 100 eight-node elements (two side by side along x unless
// given), E 3.0E6, nu 0.2, t 10, NGAUS 2, with NPILE pile springs and NNSTI
// nodal springs, and the plate's assembled (global) values of the assembly.
struct Strip {
  std::unique_ptr<PlateArrays> A;
  PlateControl c;
  platefix::Mesh m;
  explicit Strip(int npile, int nnsti = 0, int nx = 2, int ny = 1)
      : m(platefix::rectMesh(8, nx, ny, 100.0 * nx, 100.0 * ny)) {
    c.NPOIN = m.npoin();
    c.NELEM = m.nelem();
    c.NMATS = 1;
    c.NNODE = 8;
    c.NGAUS = 2;
    c.NCTSTI = npile;
    c.KCTSTI = npile > 0 ? 1 : 0;
    c.NNSTI = nnsti;
    setPlateFixed(c);
    A = std::make_unique<PlateArrays>(c);
    for (int n = 1; n <= c.NPOIN; ++n) {
      A->COORD(1, n) = m.x[n - 1];
      A->COORD(2, n) = m.y[n - 1];
    }
    for (int e = 1; e <= c.NELEM; ++e) {
      for (int k = 1; k <= 8; ++k) A->LNODS(k, e) = m.el[e - 1][k - 1];
      A->MATNO(e) = 1;
    }
    A->PROPS(1, 1) = 3.0E6;
    A->PROPS(2, 1) = 0.2;
    A->PROPS(3, 1) = 10.0;
  }
  int ntotv() const { return 6 * c.NPOIN; }
  // The assembly from cleared vectors; the element vectors summed over the
  // plate into f.
  void assemble(std::vector<double>& f) {
    PLCTL = c;
    A->ELOAD.fill(0.0);
    ASSERT_EQ(PLSTIF(*A), 0);
    f.assign(ntotv(), 0.0);
    for (int e = 1; e <= c.NELEM; ++e)
      for (int p = 1; p <= c.NEVAB; ++p)
        f[6 * (A->LNODS((p - 1) / 6 + 1, e) - 1) + (p - 1) % 6] += A->ELOAD(p, e);
  }
  // The plate's matrix entry (row variable gp, column variable gq), both
  // 0-based, of the stored element matrices (entry (p, q) holds EMAT(q, p)).
  double global(int gp, int gq) const {
    double k = 0.0;
    for (int e = 1; e <= c.NELEM; ++e)
      for (int p = 1; p <= c.NEVAB; ++p) {
        if (6 * (A->LNODS((p - 1) / 6 + 1, e) - 1) + (p - 1) % 6 != gp) continue;
        for (int q = 1; q <= c.NEVAB; ++q)
          if (6 * (A->LNODS((q - 1) / 6 + 1, e) - 1) + (q - 1) % 6 == gq) k += A->ESTIF(q, p, e);
      }
    return k;
  }
};

TEST(PlateTangent, PileAtTheElementCentreIsSpreadByTheShapeFunctions) {
  // At the centre of an eight-node element N = -1/4 at the corners and 1/2
  // at the midsides. The pile moves with u_p = sum N(b) u_b and pushes node
  // a with N(a) T F, so the stored matrix gains -N(a) N(b) T K T^T in node
  // block (a, b), corner-corner pairs included, and the element vector
  // N(a) T F, with K and F of the pile at U = T^T u. A vertical pinned pile
  // settling 0.001 gives T K T^T (UZ, UZ) = -KAX: +KAX/16 between two
  // corners, -KAX/8 between a corner and a midside, +KAX/4 between two
  // midsides.
  korvatest::PlanePile g;
  g.connect = 1;
  g.ninc = 20;
  korvatest::setUpGroup3D(g);
  OneSquare with(1), without(0);
  for (OneSquare* s : {&with, &without}) {
    for (int n = 1; n <= 8; ++n) s->A->ASDIS(6 * (n - 1) + 3) = 0.001;
    s->A->ICTSTI.fill(1);
    s->A->PCTSTI.fill(0.0);
  }
  ASSERT_EQ(without.assemble(), 0);
  ASSERT_EQ(with.assemble(), 0);

  const double u[6] = {0.0, 0.0, 0.001, 0.0, 0.0, 0.0};
  Vec6 U, F;
  capFromPlate(u, U.data());
  Mat6 K;
  int st = 0;
  PILESTIF(1, K, U, st);
  PILERESP(1, F, U, st);
  ASSERT_EQ(st, 0);
  double fp[6];
  plateFromCap(F.data(), fp);
  double B[6][6] = {};  // T K T^T
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j)
      for (int k = 1; k <= 6; ++k)
        for (int l = 1; l <= 6; ++l) B[i - 1][j - 1] += TPLCAP(i, k) * K[ix6(k, l)] * TPLCAP(j, l);
  const double N[8] = {-0.25, -0.25, -0.25, -0.25, 0.5, 0.5, 0.5, 0.5};
  for (int a = 1; a <= 8; ++a) {
    const int o = 6 * (a - 1);
    for (int b = 1; b <= 8; ++b) {
      const int ob = 6 * (b - 1);
      for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) {
          // Stored transposed: (p, q) holds EMAT(q, p).
          const double got = with.A->ESTIF(ob + j, o + i, 1) - without.A->ESTIF(ob + j, o + i, 1);
          EXPECT_NEAR(got, -N[a - 1] * N[b - 1] * B[i - 1][j - 1], 1.0E-6 * korvatest::KAX)
              << a << " " << b << " " << i << " " << j;
        }
      const double uz = with.A->ESTIF(ob + 3, o + 3, 1) - without.A->ESTIF(ob + 3, o + 3, 1);
      const double want = (a <= 4 ? -0.25 : 0.5) * (b <= 4 ? -0.25 : 0.5) * korvatest::KAX;
      EXPECT_NEAR(uz, want, 1.0E-3 * korvatest::KAX) << a << " " << b;
    }
    for (int i = 1; i <= 6; ++i) {
      const double gotF = with.A->ELOAD(o + i, 1) - without.A->ELOAD(o + i, 1);
      EXPECT_NEAR(gotF, N[a - 1] * fp[i - 1], 1.0E-9 * korvatest::KAX) << a << " " << i;
    }
    const double fz = with.A->ELOAD(o + 3, 1) - without.A->ELOAD(o + 3, 1);
    EXPECT_NEAR(fz, N[a - 1] * -korvatest::KAX * 0.001, 1.0E-6 * korvatest::KAX);
  }
}

TEST(PlateTangent, PileBlockIsTheDerivativeOfThePileForces) {
  // The assembled pile block against central differences of the assembled
  // pile forces (each taken as the assembly with the pile less the one
  // without): a fixed-head pile at xi = 0.3, eta = -0.4 of the second of two
  // elements, the plate moved in all six components at every node. Newton
  // converges fast only when the tangent is this derivative, coupling every
  // node pair of the element. Each variable of the pile's element is moved
  // by +-h; every row of the plate is compared, the nodes of the first
  // element alone included (they get nothing). The pile's response is
  // linear, so the differences are exact but for rounding and the pile's own
  // differences behind K; the limit is 1.0E-6 of the pile's head stiffness
  // in the two variables, sqrt(|B(i, i)| |B(j, j)|).
  korvatest::PlanePile g;
  g.connect = 2;
  g.ninc = 20;
  korvatest::setUpGroup3D(g);
  Strip with(1), without(0);
  with.A->ICTSTI(1) = 2;
  with.A->PCTSTI(1, 1) = 0.3;
  with.A->PCTSTI(2, 1) = -0.4;
  for (Strip* s : {&with, &without}) {
    for (int n = 1; n <= s->c.NPOIN; ++n)
      for (int d = 1; d <= 6; ++d)
        s->A->ASDIS(6 * (n - 1) + d) = (d <= 3 ? 1.0E-3 : 1.0E-5) * std::sin(1.7 * n + d);
  }
  std::vector<double> f;
  with.assemble(f);
  without.assemble(f);
  const int nt = with.ntotv();
  std::vector<double> block(static_cast<std::size_t>(nt) * nt);
  for (int p = 0; p < nt; ++p)
    for (int q = 0; q < nt; ++q)
      block[static_cast<std::size_t>(p) * nt + q] = with.global(p, q) - without.global(p, q);
  // The pile's head stiffness in plate axes: the scale of each variable.
  Mat6 K;
  Vec6 U;
  double up[6] = {};
  ElementWork w;
  SHAPEF(0.3, -0.4, 8, w);
  for (int a = 1; a <= 8; ++a) {
    const int n = with.A->LNODS(a, 2);
    for (int d = 1; d <= 6; ++d) up[d - 1] += w.SHAPE(a) * with.A->ASDIS(6 * (n - 1) + d);
  }
  capFromPlate(up, U.data());
  int st = 0;
  PILESTIF(1, K, U, st);
  ASSERT_EQ(st, 0);
  double scale[6];
  for (int i = 1; i <= 6; ++i) {
    double b = 0.0;
    for (int k = 1; k <= 6; ++k)
      for (int l = 1; l <= 6; ++l) b += TPLCAP(i, k) * K[ix6(k, l)] * TPLCAP(i, l);
    scale[i - 1] = std::fabs(b);
    ASSERT_GT(scale[i - 1], 0.0) << i;
  }
  for (int b = 1; b <= 8; ++b)
    for (int j = 1; j <= 6; ++j) {
      const int q = 6 * (with.A->LNODS(b, 2) - 1) + j - 1;
      const double h = j <= 3 ? 1.0E-4 : 1.0E-6;
      std::vector<double> fp[2], fq[2];
      for (int side = 0; side < 2; ++side) {
        const double du = side == 0 ? h : -h;
        for (Strip* s : {&with, &without}) s->A->ASDIS(q + 1) += du;
        with.assemble(fp[side]);
        without.assemble(fq[side]);
        for (Strip* s : {&with, &without}) s->A->ASDIS(q + 1) -= du;
      }
      for (int p = 0; p < nt; ++p) {
        // The element vectors hold minus the internal forces: the matrix is
        // minus their derivative.
        const double fd = -((fp[0][p] - fq[0][p]) - (fp[1][p] - fq[1][p])) / (2.0 * h);
        const double tol = 1.0E-6 * std::sqrt(scale[p % 6] * scale[j - 1]);
        const double got = block[static_cast<std::size_t>(p) * nt + q];
        EXPECT_NEAR(got, fd, tol) << "row " << p + 1 << " column " << q + 1;
      }
    }
}

// A fixed-head pile of 20 increments in soft clay at the centre of one
// element, TOLPIL 1.0E-3 in, the plate's tolerance in use as in a plate
// run, and the plate moved by u (the same at every node).
void softClayPileUnder(OneSquare& sq, const double u[6]) {
  sq.A->ICTSTI.fill(1);
  sq.A->PCTSTI.fill(0.0);
  for (int n = 1; n <= 8; ++n)
    for (int d = 1; d <= 6; ++d) sq.A->ASDIS(6 * (n - 1) + d) = u[d - 1];
}
void softClayPile() {
  korvatest::PlanePile g;
  g.connect = 2;
  g.ninc = 20;
  korvatest::setUpGroup3D(g);
  korvatest::softClayLayer();
  TOLPIL = 1.0E-3;
  PLRUN.TOLUSE = 1.0E-4;
}

// The pile's force and tangent as the assembly took them, in plate axes.
struct PileTaken {
  double f[6];
  double b[36];
};
PileTaken taken(const OneSquare& sq) {
  PileTaken t;
  for (int k = 1; k <= 6; ++k) t.f[k - 1] = sq.A->PFPLT(k, 1);
  for (int k = 1; k <= 36; ++k) t.b[k - 1] = sq.A->PBPLT(k, 1);
  return t;
}

TEST(PlateTangent, PileResponseIsTheSameFunctionOfTheDisplacementWhateverCameBefore) {
  // The pile force and tangent of an assembly at a displacement are those of
  // the first assembly there, bit for bit, after assemblies at other
  // displacements in between: a Newton iteration of the plate meets the same
  // pile whichever iterate came before, and the element vectors and
  // matrices are the same too.
  softClayPile();
  OneSquare sq(1);
  const double u1[6] = {0.02, 0.01, 0.05, 2.0E-5, -1.0E-5, 0.0};
  const double u2[6] = {-0.03, 0.02, 0.08, -1.0E-5, 3.0E-5, 0.0};
  softClayPileUnder(sq, u1);
  ASSERT_EQ(sq.assemble(), 0);
  const PileTaken first = taken(sq);
  const std::vector<double> eload(sq.A->ELOAD.data(), sq.A->ELOAD.data() + 48);
  const std::vector<double> estif(sq.A->ESTIF.data(), sq.A->ESTIF.data() + 48 * 48);
  for (const double* u : {u2, u1, u2, u2, u1}) {
    softClayPileUnder(sq, u);
    ASSERT_EQ(sq.assemble(), 0);
  }
  const PileTaken again = taken(sq);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(again.f[k], first.f[k]) << k;
  for (int k = 0; k < 36; ++k) EXPECT_EQ(again.b[k], first.b[k]) << k;
  EXPECT_TRUE(std::equal(eload.begin(), eload.end(), sq.A->ELOAD.data()));
  EXPECT_TRUE(std::equal(estif.begin(), estif.end(), sq.A->ESTIF.data()));
}

TEST(PlateTangent, IterationOnAKeptFactorKeepsItsPileTangents) {
  // An iteration that solves with the factor of an earlier one solves the
  // pile forces at its own displacement, bit for bit as an assembly that
  // forms the tangents there, and keeps the stored matrices and the tangent
  // records of the trace that the factor was formed with.
  softClayPile();
  korva::testing::RunDir dir("plkept");
  ASSERT_TRUE(openChannel(IUPDBG, "trace"));
  OneSquare sq(1);
  const double u1[6] = {0.02, 0.01, 0.05, 2.0E-5, -1.0E-5, 0.0};
  const double u2[6] = {0.021, 0.012, 0.049, 2.1E-5, -0.9E-5, 0.0};
  auto stored = [&] {
    return std::vector<double>(sq.A->ESTIF.data(), sq.A->ESTIF.data() + 48 * 48);
  };
  softClayPileUnder(sq, u1);
  ASSERT_EQ(sq.assemble(), 0);
  const PileTaken formed = taken(sq);
  const std::vector<double> formedK = stored();
  PLRUN.TANKEPT = true;
  softClayPileUnder(sq, u2);
  ASSERT_EQ(sq.assemble(), 0);
  PLRUN.TANKEPT = false;
  const PileTaken kept = taken(sq);
  const std::vector<double> keptK = stored();
  ASSERT_EQ(sq.assemble(), 0);
  const PileTaken fresh = taken(sq);
  closeChannel(IUPDBG);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(kept.f[k], fresh.f[k]) << k;
  EXPECT_NE(kept.f[2], formed.f[2]);
  for (int k = 0; k < 36; ++k) EXPECT_EQ(kept.b[k], formed.b[k]) << k;
  EXPECT_EQ(keptK, formedK);
  EXPECT_NE(stored(), formedK);
  // Each assembly writes the pile's displacement records, then the twelve
  // rows of the tangent in use: the kept assembly those of the first.
  const std::string trace = korva::testing::RunDir::read("trace");
  std::vector<std::string> rows;
  for (std::size_t at = trace.find("DDD  "); at != std::string::npos;) {
    const std::size_t next = trace.find("DDD  ", at + 1);
    const std::size_t ss = trace.find("SS2  ", at);
    rows.push_back(trace.substr(ss, next == std::string::npos ? next : next - ss));
    at = next;
  }
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(std::count(rows[0].begin(), rows[0].end(), '\n'), 12);
  EXPECT_EQ(rows[1], rows[0]);
  EXPECT_NE(rows[2], rows[0]);
}

TEST(PlateTangent, PileForceAndTangentAreSolvedToThePlatesMeasure) {
  // A plate converges on corrections below TOLUSE (1.0E-4) of its
  // movement, but a pile solution closed at TOLPIL alone leaves its forces
  // rough by what TOLPIL lets the deflections move, here 1.0E-3 in against
  // a head moved some 0.05 in: its force and its tangent are off the closely
  // solved ones (TOLPIL 1.0E-13) by some 3 %. The assembly of a plate run
  // solves the forces to a hundredth of TOLUSE of the plate's largest
  // translation and their tangents to a tenth: the force within 1.0E-5 of
  // the close one (against the largest component), a tenth of what the
  // plate's test allows, and the tangent within 0.1 % of the close
  // solution's derivative, column by column against the column's largest
  // entry (central differences of steps 1.0E-5 in and 1.0E-7 rad, whose own
  // error is far below that).
  softClayPile();
  OneSquare sq(1);
  const double u[6] = {0.02, 0.01, 0.05, 2.0E-5, -1.0E-5, 0.0};
  softClayPileUnder(sq, u);
  ASSERT_EQ(sq.assemble(), 0);
  const PileTaken plate = taken(sq);
  PLRUN.TOLUSE = 0.0;  // an assembly outside a plate run: TOLPIL alone
  ASSERT_EQ(sq.assemble(), 0);
  const PileTaken rough = taken(sq);

  Vec6 U, F, W, Fp, Fm;
  capFromPlate(u, U.data());
  const double tolpil = TOLPIL;
  TOLPIL = 1.0E-13;
  int st = 0;
  PILERESP(1, F, U, st);
  double fc[6], bc[36];
  plateFromCap(F.data(), fc);
  Mat6 K;
  for (int j = 1; j <= 6; ++j) {
    const double h = j <= 3 ? 1.0E-5 : 1.0E-7;
    W = U;
    W[j - 1] += h;
    PILERESP(1, Fp, W, st);
    W[j - 1] = U[j - 1] - h;
    PILERESP(1, Fm, W, st);
    for (int i = 1; i <= 6; ++i) K[ix6(i, j)] = (Fp[i - 1] - Fm[i - 1]) / (2.0 * h);
  }
  ASSERT_EQ(st, 0);
  TOLPIL = tolpil;
  Mat6 TK, B;
  Mat6 T{}, TT{};
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) T[ix6(i, j)] = TT[ix6(j, i)] = TPLCAP(i, j);
  MMUL6(TK.data(), T.data(), K.data(), 6);
  MMUL6(B.data(), TK.data(), TT.data(), 6);
  std::copy(B.begin(), B.end(), bc);

  double fmax = 0.0;
  for (double v : fc) fmax = std::max(fmax, std::fabs(v));
  auto forceOff = [&](const PileTaken& t) {
    double d = 0.0;
    for (int k = 0; k < 6; ++k) d = std::max(d, std::fabs(t.f[k] - fc[k]));
    return d / fmax;
  };
  auto tangentOff = [&](const PileTaken& t) {
    double d = 0.0;
    for (int j = 0; j < 6; ++j) {
      double col = 0.0, off = 0.0;
      for (int i = 0; i < 6; ++i) {
        col = std::max(col, std::fabs(bc[i + 6 * j]));
        off = std::max(off, std::fabs(t.b[i + 6 * j] - bc[i + 6 * j]));
      }
      d = std::max(d, off / col);
    }
    return d;
  };
  EXPECT_GT(forceOff(rough), 1.0E-2);
  EXPECT_GT(tangentOff(rough), 1.0E-2);
  EXPECT_LT(forceOff(plate), 1.0E-5);
  EXPECT_LT(tangentOff(plate), 1.0E-3);
}

TEST(PlateTangent, PileSpringsInNoElementOrSwitchedOffAddNothing) {
  korvatest::PlanePile g;
  g.ninc = 20;
  korvatest::setUpGroup3D(g);
  OneSquare ref(0), outside(1), off(1);
  outside.A->ICTSTI(1) = 0;  // its point lies in no element
  off.A->ICTSTI(1) = 1;
  off.c.KCTSTI = 0;  // the pile springs are switched off
  for (OneSquare* s : {&ref, &outside, &off}) {
    for (int n = 1; n <= 8; ++n) s->A->ASDIS(6 * (n - 1) + 3) = 0.001;
    ASSERT_EQ(s->assemble(), 0);
  }
  for (std::size_t k = 0; k < ref.A->ESTIF.size(); ++k) {
    EXPECT_EQ(outside.A->ESTIF.data()[k], ref.A->ESTIF.data()[k]);
    EXPECT_EQ(off.A->ESTIF.data()[k], ref.A->ESTIF.data()[k]);
  }
}

TEST(PlateTangent, NodalSpringActsOncePerAssembly) {
  // A spring on corner node 3 adds to its diagonal and takes k u from its
  // element vector, once in each assembly; its record keeps its node number.
  korvatest::PlanePile g;
  korvatest::setUpGroup3D(g);
  OneSquare s(0, 1), ref(0);
  s.A->INSTI(1) = 3;
  for (int d = 1; d <= 6; ++d) s.A->VNSTI(d, 1) = 100.0 * d;
  s.A->ASDIS(6 * 2 + 3) = 0.002;
  ref.A->ASDIS(6 * 2 + 3) = 0.002;
  for (int call = 1; call <= 2; ++call) {
    ASSERT_EQ(s.assemble(), 0);
    EXPECT_EQ(s.A->INSTI(1), 3);
    ASSERT_EQ(ref.assemble(), 0);
    for (int d = 1; d <= 6; ++d) {
      const int p = 12 + d;
      EXPECT_NEAR(s.A->ESTIF(p, p, 1) - ref.A->ESTIF(p, p, 1), 100.0 * d, 1.0E-6) << d;
      EXPECT_NEAR(s.A->ELOAD(p, 1) - ref.A->ELOAD(p, 1), d == 3 ? -300.0 * 0.002 : 0.0, 1.0E-9);
    }
  }
}

// The Strip with three fixed-head piles: pile 1 in the second element,
// piles 2 and 3 in the first, the plate moved in all six components at
// every node by SCALE.
void threePiles(Strip& s, double scale) {
  const int el[3] = {2, 1, 1};
  const double xi[3] = {0.3, -0.5, 0.6}, eta[3] = {-0.4, 0.2, 0.7};
  for (int p = 1; p <= 3; ++p) {
    s.A->ICTSTI(p) = el[p - 1];
    s.A->PCTSTI(1, p) = xi[p - 1];
    s.A->PCTSTI(2, p) = eta[p - 1];
  }
  for (int n = 1; n <= s.c.NPOIN; ++n)
    for (int d = 1; d <= 6; ++d)
      s.A->ASDIS(6 * (n - 1) + d) = scale * (d <= 3 ? 1.0E-3 : 1.0E-5) * std::sin(1.7 * n + d);
}

TEST(PlateTangent, KeptElementMatricesAreThoseFormedAfresh) {
  // The plate is linear: its element matrices, formed at the first
  // assembly of a run, are kept and copied in later ones. A run's later
  // assembly at another displacement gives, bit for bit, the stored
  // matrices and element vectors of a first assembly there, and so does a
  // run that could not keep them (every assembly forms them afresh); the
  // kept matrices are ELSTIF's own. The second element is made unlike the
  // first (its far corner moved), so that a matrix kept for the wrong
  // element shows.
  Strip run(0), fresh(0), unkept(0);
  for (Strip* s : {&run, &fresh, &unkept}) s->A->COORD(1, s->c.NPOIN) += 10.0;
  auto move = [](Strip& s, double scale) {
    for (int n = 1; n <= s.c.NPOIN; ++n)
      for (int d = 1; d <= 6; ++d)
        s.A->ASDIS(6 * (n - 1) + d) = scale * (d <= 3 ? 1.0E-3 : 1.0E-5) * std::sin(1.7 * n + d);
  };
  std::vector<double> f;
  for (Strip* s : {&run, &unkept}) {
    move(*s, 1.0);
    s->assemble(f);
  }
  std::vector<double>().swap(unkept.A->EKEEP);
  for (Strip* s : {&run, &fresh, &unkept}) {
    move(*s, 2.0);
    s->assemble(f);
  }
  EXPECT_EQ(run.A->NASSEM, 2);
  EXPECT_EQ(fresh.A->NASSEM, 1);
  for (const Strip* s : {&run, &unkept}) {
    for (std::size_t k = 0; k < s->A->ESTIF.size(); ++k)
      ASSERT_EQ(s->A->ESTIF.data()[k], fresh.A->ESTIF.data()[k]) << k;
    for (std::size_t k = 0; k < s->A->ELOAD.size(); ++k)
      ASSERT_EQ(s->A->ELOAD.data()[k], fresh.A->ELOAD.data()[k]) << k;
  }
  const int nevab = run.c.NEVAB;
  ASSERT_EQ(run.A->EKEEP.size(), static_cast<std::size_t>(nevab * nevab * run.c.NELEM));
  ElementWork w;
  for (int e = 1; e <= run.c.NELEM; ++e) {
    gatherElcod(run.A->COORD, run.A->LNODS, e, w);
    ASSERT_TRUE(ELSTIF(1, run.A->PROPS, GAUSPT(2), w));
    for (int q = 1; q <= nevab; ++q)
      for (int p = 1; p <= nevab; ++p)
        ASSERT_EQ(run.A->EKEEP[static_cast<std::size_t>(nevab) * (nevab * (e - 1) + q - 1) + p - 1],
                  w.EMAT(p, q))
            << e << " " << p << " " << q;
  }
}

TEST(PlateTangent, PileRecordsOfTheTraceComeInElementOrder) {
  // The piles are evaluated side by side before the element loop; their
  // records still come out as the elements take them: those of element 1
  // (piles 2 and 3, in pile order), then those of element 2 (pile 1), each
  // pile's "DDD  " record being its plate displacement.
  korvatest::PlanePile g;
  g.npiles = 3;
  g.ninc = 20;
  korvatest::setUpGroup3D(g);
  korva::testing::RunDir dir("pltrace");
  ASSERT_TRUE(openChannel(IUPDBG, "trace"));
  Strip s(3);
  threePiles(s, 1.0);
  std::vector<double> f;
  s.assemble(f);
  closeChannel(IUPDBG);
  std::vector<std::string> want;
  ElementWork w;
  for (int p : {2, 3, 1}) {
    double up[6] = {};
    const int e = s.A->ICTSTI(p);
    SHAPEF(s.A->PCTSTI(1, p), s.A->PCTSTI(2, p), 8, w);
    for (int a = 1; a <= 8; ++a) {
      const int n = s.A->LNODS(a, e);
      for (int d = 1; d <= 6; ++d) up[d - 1] += w.SHAPE(a) * s.A->ASDIS(6 * (n - 1) + d);
    }
    std::string record;
    appendTraceVec(record, "DDD  ", up);
    want.push_back(record);
  }
  std::vector<std::string> got;
  const std::string trace = korva::testing::RunDir::read("trace");
  for (std::size_t at = trace.find("DDD  "); at != std::string::npos;
       at = trace.find("DDD  ", at + 1))
    got.push_back(trace.substr(at, trace.find('\n', at) - at));
  EXPECT_EQ(got, want);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 3 * 14);
}

// Restores the automatic thread count at the end of a test.
struct ThreadCounts {
  ThreadCounts() { setProcessorCount(8); }
  ~ThreadCounts() {
    NTHREQ = 0;
    setProcessorCount(0);
  }
};

TEST(PlateTangent, NodalSpringsActOnceInTheFirstElementThatHoldsTheirNode) {
  // Records 1 and 3 name a node of the side the two elements share, record
  // 2 a node of the second element only. The shared node's springs act in
  // the first element (record 1, then record 3), the other in the second,
  // each once, at one thread and at eight alike.
  korvatest::PlanePile g;
  korvatest::setUpGroup3D(g);
  ThreadCounts counts;
  std::vector<double> estif[2], eload[2];
  for (int t = 0; t < 2; ++t) {
    NTHREQ = t == 0 ? 1 : 8;
    Strip s(0, 3), ref(0);
    int shared = 0, a1 = 0, a2 = 0, only = 0, b2 = 0;
    for (int a = 1; a <= 8; ++a)
      for (int b = 1; b <= 8; ++b)
        if (s.A->LNODS(a, 1) == s.A->LNODS(b, 2)) {
          shared = s.A->LNODS(a, 1);
          a1 = a;
          a2 = b;
        }
    for (int b = 1; b <= 8 && only == 0; ++b) {
      const int n = s.A->LNODS(b, 2);
      bool inFirst = false;
      for (int a = 1; a <= 8; ++a) inFirst = inFirst || s.A->LNODS(a, 1) == n;
      if (!inFirst) {
        only = n;
        b2 = b;
      }
    }
    ASSERT_GT(shared, 0);
    ASSERT_GT(only, 0);
    const int node[3] = {shared, only, shared};
    for (int r = 1; r <= 3; ++r) {
      s.A->INSTI(r) = node[r - 1];
      for (int d = 1; d <= 6; ++d) s.A->VNSTI(d, r) = 100.0 * r + d;
    }
    std::vector<double> f;
    s.assemble(f);
    ref.assemble(f);
    for (int d = 1; d <= 6; ++d) {
      auto gain = [&](int a, int e) {
        const int p = 6 * (a - 1) + d;
        return s.A->ESTIF(p, p, e) - ref.A->ESTIF(p, p, e);
      };
      EXPECT_NEAR(gain(a1, 1), 100.0 + d + 300.0 + d, 1.0E-6) << d;
      EXPECT_EQ(gain(a2, 2), 0.0) << d;
      EXPECT_NEAR(gain(b2, 2), 200.0 + d, 1.0E-6) << d;
    }
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(s.A->INSTI(r), node[r - 1]);
    estif[t].assign(s.A->ESTIF.data(), s.A->ESTIF.data() + s.A->ESTIF.size());
    eload[t].assign(s.A->ELOAD.data(), s.A->ELOAD.data() + s.A->ELOAD.size());
  }
  EXPECT_TRUE(estif[0] == estif[1]);
  EXPECT_TRUE(eload[0] == eload[1]);
}

TEST(PlateTangent, ElementsFormedSideBySideWriteAsIfOneAfterAnother) {
  // 20 x 15 elements, so that the element data of an assembly go out in two
  // blocks (of 256 and 44 elements); piles 1, 2 and 3 in elements 265, 10
  // and 285. At one thread and at eight the element-data file, the pile
  // records of the trace, the listing and the stored matrices are the same,
  // those of the elements taken one after another: every element's with no
  // element of zero area; with two elements turned clockwise, the failure
  // record of the first of them in element order and nothing of it or of
  // any element after it (its own piles' records included).
  korvatest::PlanePile g;
  g.npiles = 3;
  g.ninc = 20;
  korvatest::setUpGroup3D(g);
  ThreadCounts counts;
  struct Case {
    int bad1, bad2;   // elements turned clockwise (0: none)
    int status;       // of the assembly
    int records;      // element-data records written
    int pileRecords;  // piles whose records reach the trace
  };
  const Case cases[] = {
      {0, 0, 0, 300, 3},              // every element
      {40, 290, PLST_AREA, 39, 1},    // first block: pile 2 (element 10) only
      {280, 270, PLST_AREA, 269, 2},  // second block: piles 2 and 1
      {265, 0, PLST_AREA, 264, 1},    // the failing element's own pile is not traced
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.bad1);
    korva::testing::RunDir dir("plorder");
    std::string files[2];
    std::vector<double> estif[2];
    for (int t = 0; t < 2; ++t) {
      NTHREQ = t == 0 ? 1 : 8;
      const std::string tag = std::to_string(t);
      ASSERT_TRUE(openChannel(IUPLST, "listing" + tag));
      ASSERT_TRUE(openChannel(IUPDBG, "trace" + tag));
      ASSERT_TRUE(openChannel(IUPSC3, "elements" + tag));
      Strip s(3, 0, 20, 15);
      const int el[3] = {265, 10, 285};
      for (int p = 1; p <= 3; ++p) {
        s.A->ICTSTI(p) = el[p - 1];
        s.A->PCTSTI(1, p) = 0.1 * p;
        s.A->PCTSTI(2, p) = -0.2;
      }
      for (int n = 1; n <= s.c.NPOIN; ++n) s.A->ASDIS(6 * (n - 1) + 3) = 1.0E-3;
      // Clockwise: corners 1 4 3 2, midsides 8 7 6 5.
      for (int e : {k.bad1, k.bad2}) {
        if (e == 0) continue;
        int n[8];
        for (int a = 1; a <= 8; ++a) n[a - 1] = s.A->LNODS(a, e);
        const int order[8] = {1, 4, 3, 2, 8, 7, 6, 5};
        for (int a = 1; a <= 8; ++a) s.A->LNODS(a, e) = n[order[a - 1] - 1];
      }
      PLCTL = s.c;
      s.A->ELOAD.fill(0.0);
      EXPECT_EQ(PLSTIF(*s.A), k.status);
      for (int iu : {IUPLST, IUPDBG, IUPSC3}) closeChannel(iu);
      const std::string listing = korva::testing::RunDir::read("listing" + tag);
      const std::string trace = korva::testing::RunDir::read("trace" + tag);
      const std::string elements = korva::testing::RunDir::read("elements" + tag);
      // Each record between its two 4-byte length markers.
      EXPECT_EQ(elements.size(),
                static_cast<std::size_t>(k.records) * (NEDWRD * sizeof(double) + 8));
      EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 14 * k.pileRecords);
      if (k.status == 0) {
        EXPECT_EQ(listing, "");
      } else {
        const std::string e = std::to_string(std::min(k.bad1, k.bad2 == 0 ? k.bad1 : k.bad2));
        EXPECT_EQ(listing,
                  "\n\n PROGRAM HALTED IN SUBROUTINE JACOB2\n"
                  "            ZERO OR NEGATIVE AREA\n"
                  "           ELEMENT NUMBER " +
                      std::string(5 - e.size(), ' ') + e + "\n");
      }
      files[t] = listing + trace + elements;
      if (k.status == 0) estif[t].assign(s.A->ESTIF.data(), s.A->ESTIF.data() + s.A->ESTIF.size());
    }
    EXPECT_TRUE(files[0] == files[1]) << "files differ between one and eight threads";
    EXPECT_TRUE(estif[0] == estif[1]) << "stored matrices differ between one and eight threads";
  }
}

}  // namespace
