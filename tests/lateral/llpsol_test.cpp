// Three-dimensional laterally loaded pile: the two bending planes against the
// plane solution (components and resultant of a load between the planes),
// the head conditions against the difference scheme solved densely, the
// distributed load and the soil movement in both pile solvers against the
// elastic foundation and the head-shear quadrature, nonlinear bending
// stiffness, the stores of the print and stiffness passes, the faults that
// must give a non-closure instead of a number that is not one, and results
// independent of the thread count.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "io/channels.h"
#include "io/pilescope.h"
#include "io/status.h"
#include "lateral/nlei.h"
#include "lateral/pile3d_fixture.h"
#include "lateral/scheme_reference.h"
#include "model/curves.h"
#include "model/envelope.h"

using namespace korva;
using korvatest::HeadForce;
using korvatest::PlanePile;
using korvatest::SpaceCall;
using korvatest::SpaceForce;

namespace {

const double kRoot2 = std::sqrt(2.0);

TEST(SpacePile, LoadBetweenThePlanesIsTwoPlaneSolutions) {
  // Elastic subgrade: the planes decouple, so a head movement at 45 degrees
  // gives in each plane the plane solution of the component (the same
  // elimination on the same moduli: equal to rounding), and the resultant
  // the plane solution of the resultant movement.
  for (int connect : {2, 1}) {
    PlanePile g;
    g.connect = connect;
    korvatest::setUpSpacePiles(g);
    const double y0 = 0.5, s0 = 0.002, c = y0 / kRoot2, sc = s0 / kRoot2;
    const HeadForce part = korvatest::solveLateral(1, c, sc);
    const HeadForce whole = korvatest::solveLateral(1, y0, s0);
    const SpaceForce r = korvatest::solveSpace(1, c, c, sc, sc);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(llpSolves(1), 3);  // subgrade estimate first, then the curves, then closed
    const double tol = 1.0E-12 * std::fabs(part.v);
    EXPECT_NEAR(r.vy, part.v, tol) << connect;
    EXPECT_NEAR(r.vz, part.v, tol) << connect;
    EXPECT_NEAR(r.my, part.m, tol * g.length) << connect;
    EXPECT_NEAR(r.mz, part.m, tol * g.length) << connect;
    EXPECT_NEAR(std::hypot(r.vy, r.vz), whole.v, 1.0E-12 * whole.v) << connect;
  }
  // Soft clay: the soil spring of a node sees the resultant deflection, so
  // by symmetry the 45-degree pile is the plane pile of the resultant.
  korvatest::setUpSpacePiles(PlanePile{});
  korvatest::softClayLayer();
  const HeadForce whole = korvatest::solveLateral(1, 1.0, 0.0);
  const SpaceForce r = korvatest::solveSpace(1, 1.0 / kRoot2, 1.0 / kRoot2);
  ASSERT_EQ(r.status, 0);
  EXPECT_GT(llpSolves(1), 3);
  EXPECT_NEAR(std::hypot(r.vy, r.vz), whole.v, 1.0E-5 * whole.v);
  EXPECT_NEAR(std::hypot(r.my, r.mz), whole.m, 1.0E-5 * whole.m);
  EXPECT_NEAR(r.vy, r.vz, 1.0E-9 * r.vy);
}

// Along-pile values of pile 1 in quantity column q, head to tip.
std::vector<double> column(int q, int ninc) {
  std::vector<double> v;
  for (int p = 4; p <= ninc + 4; ++p) v.push_back(PNVAL(1, p, q));
  return v;
}

TEST(SpacePile, EachPlaneBendsWithItsOwnStiffness) {
  // A section four times stiffer about y than about z (E Iz 1.0E10, E Iy
  // 4.0E10 lb-in^2) moved at the head in both planes, in elastic subgrade:
  // the planes decouple, so the y plane is the plane pile of E Iz under the
  // y movement and the z plane the plane pile of E Iy under the z movement,
  // node by node in deflection, moment, shear and soil reaction, and in the
  // head forces. Fixed heads take the cap's slopes; pinned heads find their
  // own rotation. A second solution of the pile from the start the first
  // one kept (the flexible cap's pile force and tangent) is the same.
  using Columns = std::array<int, 5>;  // deflection, moment, shear, reaction, E I
  const Columns planeColumns{PNDY, PNMZ, PNVY, PNPY, PNEIZ};
  for (int connect : {2, 1}) {
    PlanePile g;
    g.connect = connect;
    g.ninc = 60;
    const double eiz = g.ei, eiy = 4.0 * g.ei;
    korvatest::setUpSpacePiles(g);
    PSECT.IYT(1, 1) = PSECT.IYB(1, 1) = eiy / g.e;
    PSECT.EIYT(1, 1) = PSECT.EIYB(1, 1) = eiy;
    KPASS = 1;
    NENVCAS = 1;
    const double y0 = 0.4, sy = 0.002, z0 = -0.3, sz = 0.001;
    LlpStart start;
    SpaceCall call;
    call.y0 = y0;
    call.sy = sy;
    call.z0 = z0;
    call.sz = sz;
    call.start = &start;
    const SpaceForce r = korvatest::solveSpace(1, call);
    ASSERT_EQ(r.status, 0) << connect;
    ASSERT_EQ(start.IPILE, 1);
    struct Row {
      const char* plane;
      double ei, d0, s0, v, m;
      Columns columns;
      std::vector<std::vector<double>> space;
    };
    Row rows[] = {{"y plane, E Iz", eiz, y0, sy, r.vy, r.my, {PNDY, PNMZ, PNVY, PNPY, PNEIZ}, {}},
                  {"z plane, E Iy", eiy, z0, sz, r.vz, r.mz, {PNDZ, PNMY, PNVZ, PNPZ, PNEIY}, {}}};
    for (Row& row : rows)
      for (int q : row.columns) row.space.push_back(column(q, g.ninc));
    const SpaceForce kept = korvatest::solveSpace(1, call);
    EXPECT_EQ(kept.vy, r.vy);
    EXPECT_EQ(kept.vz, r.vz);
    EXPECT_EQ(kept.my, r.my);
    EXPECT_EQ(kept.mz, r.mz);
    for (const Row& row : rows)
      for (std::size_t k = 0; k < row.columns.size(); ++k)
        EXPECT_EQ(column(row.columns[k], g.ninc), row.space[k]) << row.plane << ", kept start";
    for (const Row& row : rows) {
      PlanePile p = g;
      p.ei = row.ei;
      korvatest::setUpPlanePiles(p);
      KPASS = 1;
      NENVCAS = 1;
      const HeadForce h = korvatest::solveLateral(1, row.d0, row.s0);
      ASSERT_EQ(h.status, 0) << row.plane;
      EXPECT_NEAR(row.v, h.v, 1.0E-10 * std::fabs(h.v)) << row.plane << ", connection " << connect;
      EXPECT_NEAR(row.m, h.m, 1.0E-10 * (std::fabs(h.m) + std::fabs(h.v) * g.length))
          << row.plane << ", connection " << connect;
      for (std::size_t k = 0; k < planeColumns.size(); ++k) {
        const std::vector<double> want = column(planeColumns[k], g.ninc);
        double scale = 0.0;
        for (double w : want) scale = std::max(scale, std::fabs(w));
        for (std::size_t i = 0; i < want.size(); ++i)
          ASSERT_NEAR(row.space[k][i], want[i], 1.0E-10 * scale)
              << row.plane << ", connection " << connect << ", quantity " << row.columns[k]
              << ", node " << i;
      }
      EXPECT_EQ(row.space[4][0], row.ei) << row.plane;
    }
  }
}

TEST(SpacePile, HeadConditionsOfEachPlaneMatchTheDenseScheme) {
  // Y plane with the slope imposed by the cap (rotation input -slope), Z
  // plane free to rotate; tapered stiffness and axial compression.
  PlanePile g;
  g.ninc = 30;
  korvatest::setUpSpacePiles(g);
  CONNECTZ(1) = 1;
  PSECT.EIZT(1, 1) = PSECT.EIYT(1, 1) = 4.0E10;
  KPASS = 1;
  NENVCAS = 1;
  SpaceCall c;
  c.y0 = 0.3;
  c.sy = -0.004;
  c.z0 = -0.2;
  c.sz = 0.05;  // not read by a free head
  c.pax = 2.0E5;
  const SpaceForce r = korvatest::solveSpace(1, c);
  ASSERT_EQ(r.status, 0);
  korvatest::Scheme sy = korvatest::taperedPile(g.ninc, g.length, 4.0E10, 1.0E10, c.pax, 1000.0);
  sy.y0 = c.y0;
  sy.slope = c.sy;
  korvatest::Scheme sz = sy;
  sz.connect = 1;
  sz.y0 = c.z0;
  const std::vector<double> y = korvatest::schemeDeflections(sy);
  const std::vector<double> z = korvatest::schemeDeflections(sz);
  for (int p = 4; p <= g.ninc + 4; ++p) {
    EXPECT_NEAR(PNVAL(1, p, PNDY), y[p], 1.0E-9 * c.y0) << p;
    EXPECT_NEAR(PNVAL(1, p, PNDZ), z[p], 1.0E-9 * std::fabs(c.z0)) << p;
  }
  EXPECT_NEAR(r.vy, korvatest::schemeHeadShear(sy, y), 1.0E-8 * std::fabs(r.vy));
  EXPECT_NEAR(r.my, korvatest::schemeHeadMoment(sy, y), 1.0E-8 * std::fabs(r.my));
  EXPECT_NEAR(r.vz, korvatest::schemeHeadShear(sz, z), 1.0E-8 * std::fabs(r.vz));
  EXPECT_NEAR(r.mz, 0.0, 1.0E-6 * std::fabs(r.vz) * sy.h);
}

// Moment-curvature set 1, one level: linear with slope ei up to a yield
// curvature, then a slope of `post` times ei.
void mphiSet(double ei, double yieldPhi, double post) {
  KMPHI = 1;
  NMPLEV(1) = 1;
  MPAXL(1, 1) = 0.0;
  MPNPT(1, 1) = 3;
  const double phi[3] = {0.0, yieldPhi, 1.0};
  const double m[3] = {0.0, ei * yieldPhi, ei * yieldPhi + post * ei * (1.0 - yieldPhi)};
  for (int j = 1; j <= 3; ++j) {
    MPCURV(1, 1, j) = phi[j - 1];
    MPMOM(1, 1, j) = m[j - 1];
  }
  PSECT.NLEIY(1, 1) = PSECT.NLEIZ(1, 1) = 1;
}

// Moment of the set at curvature phi.
double mphiMoment(double phi) {
  int j = 2;
  while (j < MPNPT(1, 1) && phi > MPCURV(1, 1, j)) ++j;
  const double c0 = MPCURV(1, 1, j - 1), m0 = MPMOM(1, 1, j - 1);
  return m0 + (phi - c0) * (MPMOM(1, 1, j) - m0) / (MPCURV(1, 1, j) - c0);
}

TEST(SpacePile, MomentCurvatureSetsInBothSolvers) {
  // A set linear with slope E I is the elastic pile; a softening set gives a
  // more flexible head (less shear and moment for the same head movement),
  // and every node's stiffness is the set's secant at its moment.
  PlanePile g;
  korvatest::setUpSpacePiles(g);
  KPASS = 1;
  NENVCAS = 1;
  const double y0 = 1.0;
  const HeadForce plane = korvatest::solveLateral(1, y0, 0.0);
  const SpaceForce space = korvatest::solveSpace(1, y0, -y0);
  mphiSet(g.ei, 1.0E-2, 1.0);
  const HeadForce planeLin = korvatest::solveLateral(1, y0, 0.0);
  const SpaceForce spaceLin = korvatest::solveSpace(1, y0, -y0);
  EXPECT_NEAR(planeLin.v, plane.v, 1.0E-9 * plane.v);
  EXPECT_NEAR(planeLin.m, plane.m, 1.0E-9 * plane.m);
  EXPECT_NEAR(spaceLin.vy, space.vy, 1.0E-9 * space.vy);
  EXPECT_NEAR(spaceLin.mz, space.mz, 1.0E-9 * std::fabs(space.mz));

  mphiSet(g.ei, 5.0E-5, 0.05);  // yields at a moment of 5.0E5
  const HeadForce planeSoft = korvatest::solveLateral(1, y0, 0.0);
  ASSERT_EQ(planeSoft.status, 0);
  EXPECT_LT(planeSoft.v, 0.9 * plane.v);
  EXPECT_LT(planeSoft.m, 0.9 * plane.m);
  for (int p = 4; p <= g.ninc + 4; ++p) {
    const double m = std::fabs(PNVAL(1, p, PNMZ)), ei = PNVAL(1, p, PNEIZ);
    EXPECT_LE(ei, g.ei * (1.0 + 1.0E-12));
    if (m > 0.0) {
      EXPECT_NEAR(m, mphiMoment(m / ei), 1.0E-6 * m + 1.0E-3) << p;
    }
  }
  const SpaceForce spaceSoft = korvatest::solveSpace(1, y0, -y0);
  ASSERT_EQ(spaceSoft.status, 0);
  EXPECT_LT(spaceSoft.vy, 0.9 * space.vy);
  EXPECT_GT(spaceSoft.vz, 0.9 * space.vz);  // negative: the z plane is pushed the other way
  for (int p = 4; p <= g.ninc + 4; ++p)
    for (int q : {PNMZ, PNMY}) {
      const double m = std::fabs(PNVAL(1, p, q)), ei = PNVAL(1, p, q == PNMZ ? PNEIZ : PNEIY);
      if (m > 0.0) {
        EXPECT_NEAR(m, mphiMoment(m / ei), 1.0E-6 * m + 1.0E-3) << p;
      }
    }
}

// The piles of g on a set of E I up to the curvature yieldPhi and 1 % of E I
// beyond, for a solution on the plane or the three-dimensional road at
// TOLPIL tol and the pile iteration limit maxit, its results stored.
void softSetPile(const PlanePile& g, bool plane, double tol, int maxit, double yieldPhi) {
  korvatest::setUpSpacePiles(g);
  if (plane) IANTYP = 2;
  TOLPIL = tol;
  MAXITLLP = maxit;
  KPASS = 1;
  NENVCAS = 1;
  mphiSet(g.ei, yieldPhi, 0.01);
}

TEST(LateralPiles, SoftSetMixesOnlyWhereTheUpdateAloneDoesNotCloseByTheLimit) {
  // The pinned pile on the elastic subgrade, 0.5 in at the head, bending
  // past the yield of a set that keeps 1 % of E I beyond a curvature of
  // 5.0E-5: the secant stiffness of the hinge near the head settles slowly
  // (its corrections fall by some 3 % a solve), the stall rule sees it at
  // solve 24 to 32 and would mix from there. On both roads:
  // - at TOLPIL 1.0E-6 the update alone closes (83 solves in the plane, 78
  //   on the three-dimensional pile): the same answer bit for bit at a limit
  //   of that solve, of 100 and of 10,000; nothing is mixed;
  // - at TOLPIL 1.0E-8 it would need 144 (139) solves: at the limit of 100
  //   the iteration goes back to its stall and mixes, the bending stiffness
  //   taken at the mixed deflections as the soil moduli are, and closes in
  //   under 40 solves on the pile's answer (the update alone at TOLPIL
  //   1.0E-12 over 10,000 solves) to 1.0E-9 of the head shear, where the
  //   update alone's own closure at 1.0E-8 leaves 2.6E-7.
  // And one solve short of closing by itself at TOLPIL 1.0E-6 the plane
  // pile mixes and closes nearer that answer than the update alone. The
  // head is pinned: its moment is 0 throughout.
  PlanePile g;
  g.connect = 1;
  struct Solved {
    double v = 0.0, m = 0.0;
    int solves = 0;
  };
  const auto solve = [&](bool plane, double tol, int maxit) {
    softSetPile(g, plane, tol, maxit, 5.0E-5);
    Solved r;
    if (plane) {
      const HeadForce f = korvatest::solveLateral(1, 0.5, 0.0);
      EXPECT_EQ(f.status, 0);
      r.v = f.v;
      r.m = f.m;
    } else {
      const SpaceForce f = korvatest::solveSpace(1, 0.5, 0.0);
      EXPECT_EQ(f.status, 0);
      r.v = f.vy;
      r.m = f.my;
    }
    EXPECT_EQ(KFAIL, 0);
    EXPECT_NEAR(r.m, 0.0, 1.0E-9 * r.v * g.length / g.ninc);
    r.solves = llpSolves(1);
    return r;
  };
  for (const bool plane : {true, false}) {
    const char* road = plane ? "plane" : "3-D";
    const int alone = plane ? 83 : 78;
    const Solved a = solve(plane, 1.0E-6, alone);
    EXPECT_EQ(a.solves, alone) << road;
    for (const int maxit : {100, 10000}) {
      const Solved b = solve(plane, 1.0E-6, maxit);
      EXPECT_EQ(b.solves, a.solves) << road << " " << maxit;
      EXPECT_EQ(b.v, a.v) << road << " " << maxit;
    }
    const double pile = solve(plane, 1.0E-12, 10000).v;
    const Solved fine = solve(plane, 1.0E-8, 10000);
    EXPECT_GT(fine.solves, 100) << road;
    EXPECT_GT(std::fabs(fine.v - pile), 1.0E-7 * pile) << road;
    const Solved mixed = solve(plane, 1.0E-8, 100);
    EXPECT_LT(mixed.solves, 40) << road;
    EXPECT_NEAR(mixed.v, pile, 1.0E-9 * pile) << road;
    if (plane) {
      const Solved shortOne = solve(plane, 1.0E-6, alone - 1);
      EXPECT_LT(shortOne.solves, alone - 1);
      EXPECT_LT(std::fabs(shortOne.v - pile), std::fabs(a.v - pile));
    }
  }
}

TEST(LateralPiles, MixedPileClosesWithinTolpilOfItsAnswer) {
  // The pinned pile on the elastic subgrade, 0.5 in at the head, bending
  // past the yield of a set that keeps 1 % of E I beyond a curvature of
  // 3.0E-5: the update settles by some 3.4 % a solve, so its correction r
  // leaves the deflections some 28 r from the answer (the update alone at
  // TOLPIL 1.0E-12). At a limit of 100 the pile mixes from its stall; a
  // mixed solve closes once r times the update's own rate bounds its
  // distance from the answer below TOLPIL, on both roads: every node within
  // TOLPIL of the answer, where the update alone closed at TOLPIL lands 28
  // TOLPIL from it (and the mixing closed on r alone up to 19), and the
  // head shear nearer the answer than the update alone's.
  PlanePile g;
  g.connect = 1;
  struct Solved {
    double v = 0.0;
    std::vector<double> y;
  };
  const auto solve = [&](bool plane, double tol, int maxit) {
    softSetPile(g, plane, tol, maxit, 3.0E-5);
    Solved r;
    r.v = plane ? korvatest::solveLateral(1, 0.5, 0.0).v : korvatest::solveSpace(1, 0.5, 0.0).vy;
    EXPECT_EQ(KFAIL, 0);
    r.y = column(PNDY, g.ninc);
    return r;
  };
  const auto distance = [](const Solved& a, const Solved& b) {
    double d = 0.0;
    for (std::size_t k = 0; k < a.y.size(); ++k) d = std::max(d, std::fabs(a.y[k] - b.y[k]));
    return d;
  };
  for (const bool plane : {true, false}) {
    const char* road = plane ? "plane" : "3-D";
    const Solved answer = solve(plane, 1.0E-12, 10000);
    for (const double tol : {1.0E-6, 1.0E-7, 1.0E-9}) {
      const Solved mixed = solve(plane, tol, 100);
      const Solved alone = solve(plane, tol, 10000);
      EXPECT_LT(distance(mixed, answer), tol) << road << " " << tol;
      EXPECT_GT(distance(alone, answer), 20.0 * tol) << road << " " << tol;
      EXPECT_LT(std::fabs(mixed.v - answer.v), std::fabs(alone.v - answer.v)) << road << " " << tol;
    }
  }
}

// The pile with a distributed load w along y (and -w/2 along z in the
// three-dimensional pile) over its whole length, and the soil movement s
// along Y (and -s/2 along Z) over the whole soil, solved in both solvers.
struct Loaded {
  HeadForce plane;
  SpaceForce space;
  std::vector<double> yPlane, ySpace, zSpace, mPlane, mSpace;
};
Loaded solveLoaded(const PlanePile& g, double y0, double w, double s) {
  Loaded r;
  for (int pass = 0; pass < 2; ++pass) {
    korvatest::setUpSpacePiles(g);
    if (pass == 0) IANTYP = 2;
    KPASS = 1;
    NENVCAS = 1;
    EPS5 = 1.0E-5;
    if (w != 0.0) {
      NDLPT(1) = 2;
      DLDEPTH(1, 2) = g.length;
      DLPROFY(1, 1) = DLPROFY(1, 2) = w;
      DLPROFZ(1, 1) = DLPROFZ(1, 2) = -0.5 * w;
    }
    if (s != 0.0) {
      NJ2PT = 2;
      J2DEP(1) = -10.0;
      J2DEP(2) = g.layerBottom;
      J2MOVY(1) = J2MOVY(2) = s;
      J2MOVZ(1) = J2MOVZ(2) = -0.5 * s;
      SMFAC = 1.0;
    }
    if (pass == 0) {
      r.plane = korvatest::solveLateral(1, y0, 0.0);
    } else {
      r.space = korvatest::solveSpace(1, y0, -0.5 * y0);
    }
    for (int p = 4; p <= g.ninc + 4; ++p) {
      (pass == 0 ? r.yPlane : r.ySpace).push_back(PNVAL(1, p, PNDY));
      (pass == 0 ? r.mPlane : r.mSpace).push_back(PNVAL(1, p, PNMZ));
      if (pass == 1) r.zSpace.push_back(PNVAL(1, p, PNDZ));
    }
  }
  return r;
}

TEST(LateralNodeLoads, UniformDistributedLoadOnAnElasticFoundation) {
  // Long fixed-head pile (lambda L = 12.6) with its head held at y = 0 under
  // a uniform load w on the subgrade k = 1000: away from the head the pile
  // floats at w / k (the free tip takes it exactly). The head values follow
  // the difference scheme solved densely with the same quadrature.
  PlanePile g;
  const double w = 50.0, k = 1000.0;
  const Loaded r = solveLoaded(g, 0.0, w, 0.0);
  ASSERT_EQ(r.plane.status, 0);
  ASSERT_EQ(r.space.status, 0);
  for (int node = 66; node <= g.ninc + 1; ++node) {  // lambda x > 8
    EXPECT_NEAR(r.yPlane[node - 1], w / k, 1.0E-3 * w / k) << node;
    EXPECT_NEAR(r.ySpace[node - 1], w / k, 1.0E-3 * w / k) << node;
    EXPECT_NEAR(r.zSpace[node - 1], -0.5 * w / k, 1.0E-3 * w / k) << node;
  }
  korvatest::Scheme sc = korvatest::taperedPile(g.ninc, g.length, g.ei, g.ei, 0.0, k);
  sc.W = [=](int) { return w; };
  const std::vector<double> y = korvatest::schemeDeflections(sc);
  const double v = korvatest::schemeHeadShear(sc, y), m = korvatest::schemeHeadMoment(sc, y);
  // The head values are differences of deflections: the dense reference
  // carries them to about 1.0E-8.
  EXPECT_NEAR(r.plane.v, v, 1.0E-6 * std::fabs(v));
  EXPECT_NEAR(r.plane.m, m, 1.0E-6 * std::fabs(m));
  EXPECT_NEAR(r.space.vy, v, 1.0E-6 * std::fabs(v));
  EXPECT_NEAR(r.space.my, m, 1.0E-6 * std::fabs(m));
  EXPECT_NEAR(r.space.vz, -0.5 * v, 1.0E-6 * std::fabs(v));

  // Head held at w / k: the whole pile translates with no curvature, and
  // the quadrature's full weight on the end loads leaves V = -w h, where
  // equilibrium alone would give 0.
  const Loaded u = solveLoaded(g, w / k, w, 0.0);
  const double h = g.length / g.ninc;
  EXPECT_NEAR(u.plane.v, -w * h, 1.0E-8 * w * h);
  EXPECT_NEAR(u.space.vy, -w * h, 1.0E-8 * w * h);
  EXPECT_NEAR(u.space.vz, 0.5 * w * h, 1.0E-8 * w * h);
  for (size_t i = 0; i < u.yPlane.size(); ++i) {
    EXPECT_NEAR(u.yPlane[i], w / k, 1.0E-12);
    EXPECT_NEAR(u.ySpace[i], w / k, 1.0E-12);
    EXPECT_NEAR(u.mPlane[i], 0.0, 1.0E-3);
    EXPECT_NEAR(u.mSpace[i], 0.0, 1.0E-3);
  }
}

TEST(LateralNodeLoads, UniformSoilMovementCarriesThePile) {
  // The soil moves s along the whole pile: away from the head (held at 0)
  // the pile moves with it, without curvature and without soil reaction.
  // Held at s, the pile moves with the soil everywhere; the load of the solve
  // is k s at every node, so the quadrature gives V = -k s h.
  PlanePile g;
  const double s = 0.2, k = 1000.0, h = g.length / g.ninc;
  const Loaded r = solveLoaded(g, 0.0, 0.0, s);
  ASSERT_EQ(r.plane.status, 0);
  ASSERT_EQ(r.space.status, 0);
  for (int node = 66; node <= g.ninc + 1; ++node) {
    EXPECT_NEAR(r.yPlane[node - 1], s, 1.0E-3 * s) << node;
    EXPECT_NEAR(r.ySpace[node - 1], s, 1.0E-3 * s) << node;
    EXPECT_NEAR(r.zSpace[node - 1], -0.5 * s, 1.0E-3 * s) << node;
    EXPECT_NEAR(r.mPlane[node - 1], 0.0, 1.0E-3 * std::fabs(r.mPlane[0])) << node;
  }
  const Loaded u = solveLoaded(g, s, 0.0, s);
  ASSERT_EQ(u.plane.status, 0);
  EXPECT_NEAR(u.plane.v, -k * s * h, 1.0E-6 * k * s * h);
  EXPECT_NEAR(u.space.vy, -k * s * h, 1.0E-6 * k * s * h);
  for (size_t i = 0; i < u.yPlane.size(); ++i) {
    EXPECT_NEAR(u.yPlane[i], s, 1.0E-9);
    EXPECT_NEAR(u.ySpace[i], s, 1.0E-9);
    EXPECT_NEAR(u.mPlane[i], 0.0, 1.0E-2);
  }
  // The soil reaction reported is the p-y reaction, 0 where the pile moves
  // with the soil.
  for (int p = 4; p <= g.ninc + 4; ++p) EXPECT_NEAR(PNVAL(1, p, PNPYZ), 0.0, 1.0E-4) << p;
}

TEST(SpacePile, ClosureWaitsForThePlaneThatMovesMore) {
  // Soft clay, both planes alike: a head pushed 1 in along z and 0.01 in
  // along y changes its y deflections a hundred times less from solve to
  // solve than its z deflections, so the y plane alone would close solves
  // before the z plane. Closure waits for both: the pile is the pile pushed
  // by the resultant along one plane, turned (its moduli are those of the
  // resultant deflection), solve for solve; and pushed the other way round
  // (1 in along y, 0.01 in along z) it is the same pile mirrored.
  korvatest::setUpSpacePiles(PlanePile{});
  korvatest::softClayLayer();
  TOLPIL = 1.0E-9;
  const double r = std::hypot(1.0, 0.01);
  const SpaceForce single = korvatest::solveSpace(1, r, 0.0);
  ASSERT_EQ(single.status, 0);
  const int solves = llpSolves(1);
  EXPECT_GT(solves, 20);
  const SpaceForce alongZ = korvatest::solveSpace(1, 0.01, 1.0);
  ASSERT_EQ(alongZ.status, 0);
  EXPECT_EQ(llpSolves(1), solves);
  EXPECT_NEAR(alongZ.vz, single.vy / r, 1.0E-9 * single.vy);
  EXPECT_NEAR(alongZ.vy, 0.01 * single.vy / r, 1.0E-9 * single.vy);
  EXPECT_NEAR(alongZ.mz, single.my / r, 1.0E-9 * std::fabs(single.my));
  EXPECT_NEAR(alongZ.my, 0.01 * single.my / r, 1.0E-9 * std::fabs(single.my));
  const SpaceForce alongY = korvatest::solveSpace(1, 1.0, 0.01);
  ASSERT_EQ(alongY.status, 0);
  EXPECT_EQ(llpSolves(1), solves);
  EXPECT_EQ(alongZ.vz, alongY.vy);
  EXPECT_EQ(alongZ.vy, alongY.vz);
  EXPECT_EQ(alongZ.mz, alongY.my);
  EXPECT_EQ(alongZ.my, alongY.mz);
  EXPECT_EQ(KFAIL, 0);
}

TEST(SpacePile, ZeroHeadMovementAndTheIterationLimit) {
  korvatest::setUpSpacePiles(PlanePile{});
  const SpaceForce r = korvatest::solveSpace(1, 0.0, 0.0);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(llpSolves(1), 2);
  EXPECT_EQ(r.vy, 0.0);
  EXPECT_EQ(r.vz, 0.0);
  EXPECT_EQ(r.my, 0.0);
  EXPECT_EQ(r.mz, 0.0);
  MAXITLLP = 1;
  korvatest::ChannelFile out(IUOUT, "llp_out.txt");
  SpaceCall c;
  c.y0 = 0.5;
  c.before = 123.0;
  const SpaceForce f = korvatest::solveSpace(1, c);
  EXPECT_EQ(f.status, 0);
  EXPECT_EQ(KFAIL, KF_NOCLOSE);
  EXPECT_EQ(f.vy, 123.0);  // outputs untouched
  EXPECT_EQ(f.mz, 123.0);
  EXPECT_EQ(out.text(),
            "\n\n     ** WARNING **  NO CLOSURE OF A LLP AFTER     1  ITERATIONS          "
            "PILE GROUP    1\n");
}

TEST(SpacePile, FinerClosureCarriesAClosedSolutionOn) {
  // Soft clay, a head pushed 0.05 in along y and 0.02 in along z, TOLPIL
  // 1.0E-4 in: closed at TOLPIL the head forces are rough by what TOLPIL
  // lets the deflections move, against the solution closed at 1.0E-13 in.
  // Rows: a finer closure of 0, of TOLPIL itself or above it changes
  // nothing, solve for solve; one of 1.0E-10 in goes on from the closure at
  // TOLPIL to forces a thousand times nearer the close solution, and keeps
  // on its way the head actions of a closure between, 1.0E-7 in, bit for bit
  // those of the solution that ends there (and for a closure at TOLPIL or
  // coarser, those of the solution closed at TOLPIL); one that cannot be met
  // (1.0E-14 in) ends at the solve limit as closed, with no warning; and a
  // limit below the closure at TOLPIL fails the solution as it fails without
  // a finer closure.
  korvatest::setUpSpacePiles(PlanePile{});
  korvatest::softClayLayer();
  SpaceCall c;
  c.y0 = 0.05;
  c.z0 = 0.02;
  TOLPIL = 1.0E-13;
  const SpaceForce close = korvatest::solveSpace(1, c);
  ASSERT_EQ(close.status, 0);
  TOLPIL = 1.0E-4;
  const SpaceForce coarse = korvatest::solveSpace(1, c);
  ASSERT_EQ(coarse.status, 0);
  const int solves = llpSolves(1);
  auto off = [&](const SpaceForce& f) {
    return std::max({std::fabs(f.vy - close.vy), std::fabs(f.vz - close.vz),
                     std::fabs(f.my - close.my) / 100.0, std::fabs(f.mz - close.mz) / 100.0});
  };
  EXPECT_GT(off(coarse), 1.0E-3 * std::fabs(close.vy));
  for (const double tolfine : {0.0, 1.0E-4, 1.0}) {
    c.tolfine = tolfine;
    const SpaceForce f = korvatest::solveSpace(1, c);
    EXPECT_EQ(llpSolves(1), solves) << tolfine;
    EXPECT_EQ(f.vy, coarse.vy) << tolfine;
    EXPECT_EQ(f.mz, coarse.mz) << tolfine;
  }
  c.tolfine = 1.0E-7;
  const SpaceForce between = korvatest::solveSpace(1, c);
  const int solvesBetween = llpSolves(1);
  c.tolfine = 1.0E-10;
  for (const double tol : {1.0E-7, 1.0E-4, 0.0}) {
    LlpMid mid;
    mid.TOL = tol;
    c.mid = &mid;
    const SpaceForce fine = korvatest::solveSpace(1, c);
    ASSERT_EQ(fine.status, 0);
    EXPECT_GT(llpSolves(1), solvesBetween);
    EXPECT_LT(off(fine), 1.0E-3 * off(coarse));
    const SpaceForce& kept = tol == 1.0E-7 ? between : coarse;
    EXPECT_EQ(mid.VY, kept.vy) << tol;
    EXPECT_EQ(mid.VZ, kept.vz) << tol;
    EXPECT_EQ(mid.MY, kept.my) << tol;
    EXPECT_EQ(mid.MZ, kept.mz) << tol;
  }
  c.mid = nullptr;

  korvatest::ChannelFile out(IUOUT, "llp_fine_out.txt");
  c.tolfine = 1.0E-14;
  MAXITLLP = solves + 1;
  const SpaceForce limit = korvatest::solveSpace(1, c);
  EXPECT_EQ(limit.status, 0);
  EXPECT_EQ(llpSolves(1), solves + 1);
  EXPECT_EQ(KFAIL, 0);
  EXPECT_LT(off(limit), off(coarse));
  c.tolfine = 1.0E-10;
  MAXITLLP = solves - 1;
  c.before = 123.0;
  const SpaceForce failed = korvatest::solveSpace(1, c);
  EXPECT_EQ(KFAIL, KF_NOCLOSE);
  EXPECT_EQ(failed.vy, 123.0);
  EXPECT_NE(out.text().find("NO CLOSURE OF A LLP AFTER"), std::string::npos);
}

TEST(SpacePile, SharedStartGivesTheSolutionsOfTheLookUp) {
  // Two piles in soft clay, the ground 1 in above the first's head and 30 in
  // above the second's (their subgrade moduli differ). A start shared by
  // the calls is filled by the first call for a pile and taken by the next,
  // and one holding the other pile is filled afresh: every call gives, bit for bit, the head
  // actions and solves of the call that looks its start up.
  PlanePile g;
  g.npiles = 2;
  korvatest::setUpSpacePiles(g);
  korvatest::softClayLayer();
  GROUND(2) = -30.0;
  TOLPIL = 1.0E-8;
  LlpStart start;
  struct Row {
    int pile;
    double y0, z0;
  } const rows[] = {{1, 0.05, 0.02}, {1, 0.08, -0.01}, {2, 0.05, 0.02}, {1, 0.05, 0.02}};
  for (const Row& r : rows) {
    SpaceCall c;
    c.y0 = r.y0;
    c.z0 = r.z0;
    const SpaceForce own = korvatest::solveSpace(r.pile, c);
    const int solves = llpSolves(r.pile);
    c.start = &start;
    const SpaceForce shared = korvatest::solveSpace(r.pile, c);
    EXPECT_EQ(start.IPILE, r.pile);
    EXPECT_EQ(llpSolves(r.pile), solves) << r.pile;
    EXPECT_EQ(shared.vy, own.vy) << r.pile;
    EXPECT_EQ(shared.vz, own.vz) << r.pile;
    EXPECT_EQ(shared.my, own.my) << r.pile;
    EXPECT_EQ(shared.mz, own.mz) << r.pile;
  }
}

TEST(LateralPiles, HeadSpringWithoutDivisorIsANonClosure) {
  // A head spring of -2 R / h leaves the head row without divisor: the pile
  // does not close (KFAIL 1) instead of returning numbers that are not.
  PlanePile g;
  g.connect = 3;
  const double h = g.length / g.ninc;
  for (int plane = 0; plane < 2; ++plane) {
    korvatest::setUpSpacePiles(g);
    SPy(1) = -2.0 * g.ei / h;
    korvatest::ChannelFile out(IUOUT, "llp_spring.txt");
    double v = 7.0, m = 7.0;
    int st = 0;
    if (plane == 1) {
      IANTYP = 2;
      korvatest::LateralCall c;
      c.y0 = 0.5;
      c.before = 7.0;
      const HeadForce r = korvatest::solveLateral(1, c);
      v = r.v;
      m = r.m;
      st = r.status;
    } else {
      SpaceCall c;
      c.y0 = 0.5;
      c.before = 7.0;
      const SpaceForce r = korvatest::solveSpace(1, c);
      v = r.vy;
      m = r.my;
      st = r.status;
    }
    EXPECT_EQ(st, 0);
    EXPECT_EQ(KFAIL, KF_NOCLOSE) << plane;
    EXPECT_EQ(v, 7.0);
    EXPECT_EQ(m, 7.0);
    EXPECT_NE(out.text().find("NO CLOSURE OF A LLP AFTER     0"), std::string::npos);
  }
}

TEST(SpacePileResults, PrintPassStoresPileTopAndAlongPileValues) {
  PlanePile g;
  g.ninc = 40;
  korvatest::setUpSpacePiles(g);
  KPASS = 1;
  NENVCAS = 1;
  SpaceCall c;
  c.y0 = 0.4;
  c.z0 = -0.1;
  c.sz = 0.001;
  c.pax = 5.0E4;
  c.tax = 3.0E5;
  c.uhead = {0.01, 0.4, -0.1, 0.002, -0.001, 0.0};
  const SpaceForce r = korvatest::solveSpace(1, c);
  ASSERT_EQ(r.status, 0);
  // Vertical pile: the global values are those of the pile axes, and the
  // reactions in pile axes are (PAX, VY, VZ, TAX, -MZ, MY).
  const double floc[6] = {c.pax, r.vy, r.vz, c.tax, -r.mz, r.my};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(PTOP(1, PTOPPILE + TOP3D + i), c.uhead[i]);
    EXPECT_EQ(PTOP(1, PTOPPILE + TOP3F + i), floc[i]);
    EXPECT_EQ(PTOP(1, PTOPCAP + TOP3D + i), c.uhead[i]);
    EXPECT_EQ(PTOP(1, PTOPCAP + TOP3F + i), floc[i]);
    EXPECT_EQ(ENVMIN.ENVTOP1(1, TOP3F + i), floc[i]);  // first folded case
    EXPECT_EQ(ENVMAX.ENVTOP2(1, TOP3D + i), c.uhead[i]);
  }
  // Head stress: |P| / A + the resultant of the two plane bending stresses.
  const double iz = g.ei / g.e, sy = std::fabs(r.my) * 12.0 / iz, sz = std::fabs(r.mz) * 12.0 / iz;
  EXPECT_DOUBLE_EQ(PTOP(1, PTOPCAP + TOP3S), c.pax / 100.0 + std::hypot(sy, sz));
  EXPECT_EQ(PTOP(1, PTOPPILE + TOP3S), PTOP(1, PTOPCAP + TOP3S));
  EXPECT_EQ(PNVAL(1, 4, PNMZ), -r.my);  // the along-pile moment is E I y''
  EXPECT_EQ(PNVAL(1, 4, PNMY), -r.mz);
  for (int p = 4; p <= g.ninc + 4; ++p) {
    EXPECT_EQ(PNVAL(1, p, PNDX), 0.0);  // no axial variation
    EXPECT_EQ(PNVAL(1, p, PNAXF), c.pax);
    EXPECT_NEAR(PNVAL(1, p, PNGY), PNVAL(1, p, PNDY), 1.0E-15);
    EXPECT_NEAR(PNVAL(1, p, PNGZ), PNVAL(1, p, PNDZ), 1.0E-15);
    EXPECT_NEAR(PNVAL(1, p, PNGX), 0.0, 1.0E-15);
    EXPECT_DOUBLE_EQ(PNVAL(1, p, PNDYZ), std::hypot(PNVAL(1, p, PNDY), PNVAL(1, p, PNDZ)));
    EXPECT_DOUBLE_EQ(PNVAL(1, p, PNPY), 1000.0 * PNVAL(1, p, PNDY));
    EXPECT_EQ(PNVAL(1, p, PNDCM), 0.0);  // ratios for combinations only
    EXPECT_EQ(PNVAL(1, p, PNEIY), g.ei);
    EXPECT_EQ(ENVMAX.ENVPILE(1, p, PNMYZ), PNVAL(1, p, PNMYZ));
  }
  // A combination with a bending resistance factor reports the resultant
  // moment over Mn and the factor.
  ICOMB = 1;
  BENDRF = 0.5;
  NENVCAS = 2;
  korvatest::solveSpace(1, c);
  EXPECT_DOUBLE_EQ(PNVAL(1, 5, PNDCM), PNVAL(1, 5, PNMYZ) / g.mn / 0.5);
}

TEST(SpacePileResults, StiffnessPassStoresSecantAndInitialSlopes) {
  PlanePile g;
  g.ninc = 20;
  korvatest::setUpSpacePiles(g);
  korvatest::linearAxialSpring();  // 1.0E6 force per length at the origin
  NTQGPT(1) = 3;
  TQGR(1, 1) = -0.01;
  TQGR(1, 3) = 0.01;
  TQGT(1, 1) = -1.0E6;
  TQGT(1, 3) = 1.0E6;
  KPASS = 2;
  SpaceCall c;
  c.y0 = 0.4;
  c.pax = 7.0E4;
  c.tax = 2.0E5;
  ASSERT_EQ(korvatest::solveSpace(1, c).status, 0);
  EXPECT_EQ(PTEQ(1, PTEQFAX), 7.0E4);
  EXPECT_EQ(PTEQ(1, PTEQKAX), 1.0E6);  // no axial movement: the curve's initial slope
  EXPECT_EQ(PTEQ(1, PTEQKTOR), 1.0E8);
  EXPECT_EQ(PTEQ(1, PTEQH3D), 50.0);
  EXPECT_EQ(PTEQ(1, PTEQDEP + 24), 1000.0);
  EXPECT_DOUBLE_EQ(PTEQ(1, PTEQKY + 4), 1000.0);
  EXPECT_EQ(PTEQ(1, PTEQKZ + 4), 0.0);  // no deflection in the z plane
  c.uhead[0] = 0.02;
  c.uhead[3] = 0.004;
  korvatest::solveSpace(1, c);
  EXPECT_DOUBLE_EQ(PTEQ(1, PTEQKAX), 7.0E4 / 0.02);
  EXPECT_DOUBLE_EQ(PTEQ(1, PTEQKTOR), 2.0E5 / 0.004);
  // A curve without a segment has no slope.
  NAXGPT(1) = 1;
  double slope = -1.0;
  AXSLOP(1, slope, 1);
  EXPECT_EQ(slope, 0.0);
}

TEST(SpacePileResults, BatteredPileDisplacementsKeepTheirLength) {
  korvatest::setUpSpacePiles(PlanePile{});
  ALPHA(1) = 0.7;
  BETA(1) = 1.2;
  double gx, gy, gz;
  ROTLG(1, 0.3, -0.2, 0.5, gx, gy, gz);
  EXPECT_NEAR(gx * gx + gy * gy + gz * gz, 0.09 + 0.04 + 0.25, 1.0E-15);
  EXPECT_NEAR(gx, 0.3 * std::sin(1.2) + 0.2 * std::cos(1.2), 1.0E-15);
}

TEST(SpacePile, SameResultsAtOneAndEightThreads) {
  // Eight piles in soft clay at different head movements, solved in a
  // parallel loop with their pile scopes, print pass included.
  PlanePile g;
  g.npiles = 8;
  korvatest::setUpSpacePiles(g);
  korvatest::softClayLayer();
  KPASS = 1;
  NENVCAS = 1;
  setNodeIncrements();
  auto run = [&](int threads) {
    std::vector<double> out;
    std::vector<SpaceForce> f(9);
#pragma omp parallel for schedule(static) num_threads(threads)
    for (int p = 1; p <= 8; ++p) {
      openPileScope(p);
      NODE(p, f[p].status);
      const double y = 0.1 * p, z = 0.05 * (9 - p);
      LLPSOL(p, y, 0.0, z, 0.0, 1.0E4 * p, 0.0, f[p].vy, f[p].vz, f[p].my, f[p].mz, f[p].status,
             {0.0, y, z, 0.0, 0.0, 0.0}, korvatest::identity6(), NodeArray{}, NodeArray{});
      closePileScope();
    }
    mergePileScopes(1, 8);
    for (int p = 1; p <= 8; ++p) {
      out.insert(out.end(), {f[p].vy, f[p].vz, f[p].my, f[p].mz, double(f[p].status)});
      for (int q = 1; q <= NQUANT; ++q)
        for (int k = 4; k <= g.ninc + 4; ++k) out.push_back(PNVAL(p, k, q));
    }
    return out;
  };
  const std::vector<double> one = run(1), eight = run(8);
  ASSERT_EQ(one.size(), eight.size());
  for (size_t i = 0; i < one.size(); ++i) ASSERT_EQ(one[i], eight[i]) << i;
  EXPECT_EQ(KFAIL, 0);
}

}  // namespace

TEST(SpacePile, HeadHeldAgainstMovingSoilClosesAndBalances) {
  // Soft clay moving 1 in along +y at the ground, fading to 0 at X = 300 in;
  // the pinned head held 1.5 in the other way (-y). Down the pile its
  // deflection passes the movement's mirror, -sm, where the resultant less
  // the movement's size, |y| - sm, comes near 0: read so, the secant moduli
  // carried two iterates into each other and the update ended at the limit
  // of 100 without closing. The curves read the deflection relative to the
  // soil, |y - sm| (test below), and the update closes by itself, in some
  // 25 solves: no stall is seen, and nothing is mixed.
  // Checked by statics, from the values the print pass stores: the soil
  // reactions Es (y - sm) summed by the trapezoid rule over the node spacing
  // give the head shear (the head lies at the ground and carries no soil
  // spring, the tip lies below the movement, no distributed load); the head
  // moment of the pinned head is 0. And the answer is the pile's, not the
  // iteration's: with a limit of 300 solves or TOLPIL ten times finer the
  // head shear agrees to what the closure leaves.
  PlanePile g;
  g.connect = 1;
  const double h = g.length / g.ninc;
  struct Run {
    double vy;
    int solves;
    std::vector<double> reaction;
  };
  const auto run = [&](int maxit, double tol) {
    korvatest::setUpSpacePiles(g);
    korvatest::softClayLayer();
    GROUND(1) = 0.0;
    TOLPIL = tol;
    MAXITLLP = maxit;
    NJ2PT = 2;
    J2DEP(1) = -10.0;
    J2DEP(2) = 300.0;
    J2MOVY(1) = 1.0;
    J2MOVY(2) = J2MOVZ(1) = J2MOVZ(2) = 0.0;
    SMFAC = 1.0;
    KPASS = 1;
    NENVCAS = 1;
    const SpaceForce f = korvatest::solveSpace(1, -1.5, 0.0);
    EXPECT_EQ(f.status, 0);
    EXPECT_EQ(KFAIL, 0);
    EXPECT_NEAR(f.my, 0.0, 1.0E-6 * std::fabs(f.vy) * h);
    Run r{f.vy, llpSolves(1), {}};
    for (int p = 4; p <= g.ninc + 4; ++p) r.reaction.push_back(PNVAL(1, p, PNPY));
    return r;
  };
  const Run a = run(100, 1.0E-6);
  EXPECT_GT(a.solves, LlpStallRule::kMinSolves);
  EXPECT_LT(a.solves, 100);
  double sum = 0.5 * (a.reaction.front() + a.reaction.back());
  for (size_t i = 1; i + 1 < a.reaction.size(); ++i) sum += a.reaction[i];
  EXPECT_NEAR(h * sum, a.vy, 1.0E-9 * std::fabs(a.vy));
  const Run b = run(300, 1.0E-6), c = run(100, 1.0E-7);
  EXPECT_NEAR(b.vy, a.vy, 1.0E-5 * std::fabs(a.vy));
  EXPECT_NEAR(c.vy, a.vy, 1.0E-5 * std::fabs(a.vy));
}

TEST(SpacePile, CurvesReadTheDeflectionRelativeToTheSoilWhateverItsSense) {
  // Soft clay moving along y, 1 in at the ground, fading to 0 at X = 300
  // in, the fixed head held 1.5 in the other way: down the pile the
  // deflection passes against the movement. Rows of the same pile: the
  // three-dimensional pile bent in its y plane and the plane pile, with the
  // soil moving along +y and the head at -1.5 in, and mirrored (soil along
  // -y, head at +1.5 in); the three-dimensional pile bent in its z plane.
  // The curves read |y - sm| at every node, so all are one pile (the
  // mirrored ones with the head shear's sign turned), to what the closure
  // leaves: their starting moduli differ (the plane pile starts from the
  // curves at a linear trial deflection). Before the mend the
  // three-dimensional pile read its resultant less the movement's size,
  // |y| - sm, and the plane pile with the soil moving along -y read y + sm.
  PlanePile g;
  const auto setUp = [&](double sy, double sz) {
    korvatest::setUpSpacePiles(g);
    korvatest::softClayLayer();
    GROUND(1) = 0.0;
    TOLPIL = 1.0E-9;
    NJ2PT = 2;
    J2DEP(1) = -10.0;
    J2DEP(2) = 300.0;
    J2MOVY(1) = sy;
    J2MOVZ(1) = sz;
    J2MOVY(2) = J2MOVZ(2) = 0.0;
    SMFAC = 1.0;
  };
  struct Row {
    const char* what;
    bool plane;
    double sy, sz, y0, z0;
    double sign;  // of the head shear against the first row's
  };
  const Row rows[] = {
      {"3-D, soil along +y", false, 1.0, 0.0, -1.5, 0.0, 1.0},
      {"plane, soil along +y", true, 1.0, 0.0, -1.5, 0.0, 1.0},
      {"3-D, soil along -y", false, -1.0, 0.0, 1.5, 0.0, -1.0},
      {"plane, soil along -y", true, -1.0, 0.0, 1.5, 0.0, -1.0},
      {"3-D, soil along +z", false, 0.0, 1.0, 0.0, -1.5, 1.0},
  };
  double v0 = 0.0, m0 = 0.0;
  for (const Row& r : rows) {
    setUp(r.sy, r.sz);
    double v, m;
    if (r.plane) {
      IANTYP = 2;
      const HeadForce f = korvatest::solveLateral(1, r.y0, 0.0);
      ASSERT_EQ(f.status, 0) << r.what;
      v = f.v;
      m = f.m;
    } else {
      const SpaceForce f = korvatest::solveSpace(1, r.y0, r.z0);
      ASSERT_EQ(f.status, 0) << r.what;
      v = r.z0 != 0.0 ? f.vz : f.vy;
      m = r.z0 != 0.0 ? f.mz : f.my;
    }
    EXPECT_EQ(KFAIL, 0) << r.what;
    if (&r == rows) {
      v0 = v;
      m0 = m;
      EXPECT_LT(v0, 0.0);  // the soil pushes the pile along +y against its head
    }
    EXPECT_NEAR(r.sign * v, v0, 1.0E-6 * std::fabs(v0)) << r.what;
    EXPECT_NEAR(r.sign * m, m0, 1.0E-6 * std::fabs(m0)) << r.what;
  }
}
