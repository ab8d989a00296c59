// Curve of the silt model (cohesion and friction).
#include "soil/py_silt.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/f32.h"
#include "model/input.h"
#include "model/pystate.h"
#include "model/working.h"
#include "soil/py_sand.h"
#include "soil/pyfixture.h"

namespace korva {
namespace {

using pyfix::Layer;
using pyfix::Nodes;
using pyfix::Side;

const double kPhi30 = 30.0 * 3.141592653589793 / 180.0;

// D = 24 in, gamma = 0.04 lb/in^3, c = 2 psi, phi = 30 deg, k = 100 lb/in^3,
// Zeq = 48 in = 2 D, static A = 1.48.
SiltCurve workedCurve() { return siltCurve(24, 0.04, 2, kPhi30, 100, 48, 1.48); }

TEST(Silt, UltimateResistanceOfTheWorkedExample) {
  const SiltCurve s = workedCurve();
  // At phi = 30 deg the wedge is gamma Z (1.91170 Z + 2.66667 D) and the flow
  // around 28.7450 D gamma Z (tan^4 beta = 9, Ka = 1/3).
  EXPECT_NEAR(s.pct, 0.04 * 48 * (1.91170 * 48 + 2.66667 * 24), 2e-3);
  EXPECT_NEAR(s.pcd, 28.745 * 24 * 0.04 * 48, 0.01);
  EXPECT_DOUBLE_EQ(s.pphi, s.pct);
  // Nc = 3 + 0.04 x 48 / 2 + 0.5 x 48 / 24 = 4.96.
  EXPECT_NEAR(s.pc, 4.96 * 2 * 24, 1e-9);
  EXPECT_NEAR(s.pu, 680.6928, 1e-3);
  EXPECT_NEAR(s.pm, 805.7140, 1e-3);
}

TEST(Silt, FourSegmentCurveOfTheWorkedExample) {
  const SiltCurve s = workedCurve();
  struct Row {
    double y, p;
    const char* why;
  } rows[] = {
      {0.0, 0.0, "origin"},
      {0.01, 48.0, "initial line k Zeq y"},
      {0.1, 480.0, "initial line below yk = 0.1484"},
      {0.3, 777.4486, "parabola C y^(1/n)"},
      {0.4, 805.7140, "pm at ym = D / 60"},
      {0.6, 855.7225, "straight segment pm + m (y - ym)"},
      {0.9, 930.7353, "2 pm - pu at yu = 3 D / 80"},
      {0.91, 680.6928, "pu beyond yu (a step down when pm > pu)"},
      {5.0, 680.6928, "pu"},
  };
  for (const Row& r : rows) EXPECT_NEAR(siltP(s, r.y), r.p, 1e-3) << r.why;
}

TEST(Silt, ParabolaJoinsItsNeighboursSmoothly) {
  const SiltCurve s = workedCurve();
  // Meets the initial line at yk and the straight segment at ym with its slope.
  EXPECT_NEAR(s.cpar * std::pow(s.yk, 1 / s.n), s.kz * s.yk, 1e-9 * s.kz);
  EXPECT_NEAR(s.cpar * std::pow(s.ym, 1 / s.n), s.pm, 1e-9 * s.pm);
  EXPECT_NEAR(s.cpar / s.n * std::pow(s.ym, 1 / s.n - 1), s.m, 1e-9 * s.m);
}

TEST(Silt, CohesionAndDepthLimits) {
  // c = 0: no cohesive part, pm = 1.5 pphi, and nothing undefined.
  const SiltCurve c0 = siltCurve(24, 0.04, 0, kPhi30, 100, 48, 1.48);
  EXPECT_EQ(c0.pc, 0.0);
  EXPECT_DOUBLE_EQ(c0.pm, 1.5 * c0.pphi);
  for (double y : {0.05, 0.3, 0.6, 2.0}) EXPECT_TRUE(std::isfinite(siltP(c0, y))) << y;
  // Nc exactly 9: gamma Zeq / c = 3.75 / 0.75 = 5 and 0.5 Zeq / D = 1.
  const SiltCurve n9 = siltCurve(24, 0.078125, 0.75, kPhi30, 100, 48, 1.48);
  EXPECT_EQ(n9.pc, 9 * 0.75 * 24);
  // Zeq = 0: no resistance at any deflection.
  const SiltCurve z0 = siltCurve(24, 0.04, 2, kPhi30, 100, 0, 2.83);
  for (double y : {0.0, 0.01, 0.5, 3.0}) EXPECT_EQ(siltP(z0, y), 0.0) << y;
}

TEST(Silt, EqualPmAndPuGiveTheInitialLineCappedAtPm) {
  // c = 0 and A = 1.5 make pu = pm: the straight segment is flat, so there is
  // no parabola, and p = min(pm, k Zeq y) up to yu, pu beyond.
  const SiltCurve s = siltCurve(24, 0.04, 0, kPhi30, 100, 48, 1.5);
  ASSERT_DOUBLE_EQ(s.pu, s.pm);
  EXPECT_FALSE(s.parabola);
  EXPECT_NEAR(siltP(s, 0.01), 48.0, 1e-9);
  EXPECT_DOUBLE_EQ(siltP(s, 0.3), s.pm);
  EXPECT_DOUBLE_EQ(siltP(s, 0.9), s.pm);
  EXPECT_DOUBLE_EQ(siltP(s, 3.0), s.pu);
  for (double y : {0.05, 0.1, 0.2, 0.5}) EXPECT_TRUE(std::isfinite(siltP(s, y))) << y;
}

TEST(Silt, DefaultLadder) {
  double y[17];
  siltLadder(72, y);
  EXPECT_EQ(y[0], 0.0);
  EXPECT_NEAR(y[1], 0.1, 1e-12);
  EXPECT_NEAR(y[12], 1.2, 1e-12);
  EXPECT_NEAR(y[13], 2.7, 1e-12);
  EXPECT_NEAR(y[16], 2.7 + 3 * 72, 1e-9);
}

// ---- The model on a pile ----------------------------------------------------

Side siltSide(double phiDeg, double k) {
  Side s;
  s.gam = 0.04;
  s.c = 2.0;
  s.phi = phiDeg * 3.141592653589793 / 180.0;
  s.k = k;
  return s;
}

TEST(Silt, WorkedExampleOnAPile) {
  // Node 3 lies at Zeq = 48 in = 2 D, where the static A is 1.48: the curve of
  // the worked example above.
  pyfix::pile24({Layer{7, 0.0, 1000.0, siltSide(30, 100), siltSide(30, 100)}});
  Nodes n;
  n.y(3) = 0.3;
  n.y(4) = 0.0;
  int istat = 0;
  n.run(PYSILT, 1, istat);
  ASSERT_EQ(istat, 0);
  EXPECT_NEAR(n.p(3), -777.4486, 1e-3);
  EXPECT_NEAR(n.es(3), 777.4486 / 0.3, 1e-2);
  EXPECT_EQ(n.es(4), 100.0 * 72.0);  // k Zeq at zero deflection
  EXPECT_EQ(n.p(4), 0.0);
  EXPECT_GT(ULTACC(1, 1), 0.0);
}

TEST(Silt, MissingSubgradeModulusTakesTheSiltDefault) {
  // c = 2 psi and static loading: 250 lb/in^3 from the clay table, plus 20 for
  // phi = 25 deg and a unit weight not above 0.045 lb/in^3.
  pyfix::pile24({Layer{7, 0.0, 1000.0, siltSide(25, 0), siltSide(25, 0)}});
  Nodes n;
  int istat = 0;
  n.run(PYSILT, 1, istat);
  EXPECT_EQ(n.es(3), 270.0 * 48.0);
}

TEST(Silt, EquivalentDepthOfASecondLayerOfTheSameSilt) {
  // The same silt below X = 100: its top lies at an equivalent depth close to
  // its real depth, since the resistance above it is that of the same soil.
  pyfix::pile24({Layer{7, 0.0, 100.0, siltSide(30, 100), siltSide(30, 100)},
                 Layer{7, 100.0, 1000.0, siltSide(30, 100), siltSide(30, 100)}});
  Nodes n;
  int istat = 0;
  n.run(PYSILT, 1, istat);
  n.run(PYSILT, 2, istat);
  ASSERT_EQ(istat, 0);
  EXPECT_NEAR(ZEQ0(2, 1), 100.0, 5.0);
}

TEST(Silt, LoneFirstNodeOfALowerLayerAddsNothingToTheIntegral) {
  // Layer 2 (X = 100 to 130) holds only the node at X = 120: as in the sand
  // models, its first node adds nothing, so its integral stays 0; layer 3
  // below still builds its own.
  const Side s = siltSide(30, 100);
  using ModelFn = void (*)(int, int, int&, int, int, const NodeArray&, NodeArray&, const NodeArray&,
                           const NodeArray&, NodeArray&, NodeArray&);
  const struct {
    int code;
    ModelFn fn;
  } rows[] = {{7, PYSILT}, {8, PYAPISND}, {4, PYSAND}};
  for (const auto& r : rows) {
    pyfix::pile24({Layer{r.code, 0.0, 100.0, s, s}, Layer{r.code, 100.0, 130.0, s, s},
                   Layer{r.code, 130.0, 1000.0, s, s}});
    ASSERT_EQ(LAYNOD1(1, 2), 6);
    ASSERT_EQ(LAYNOD2(1, 2), 6);
    Nodes n;
    int istat = 0;
    for (int L = 1; L <= 3; ++L) r.fn(1, L, istat, 1, 1, n.Y, n.ES, n.SMY, n.SMZ, n.FSM, n.P);
    ASSERT_EQ(istat, 0) << r.code;
    EXPECT_GT(ULTACC(1, 1), 0.0) << r.code;
    EXPECT_EQ(ULTACC(2, 1), 0.0) << r.code;
    EXPECT_GT(ULTACC(3, 1), 0.0) << r.code;
  }
}

TEST(Silt, ZeroFrictionAngleStopsTheRun) {
  struct Row {
    bool secondLayer;
    int status;
    const char* text;
    const char* why;
  } rows[] = {
      {false, 28, "THE FRICTION ANGLE IS 0 FOR SILT ACCORING TO THE INPUT", "after the first node"},
      {true, 29, "be greater than the internal", "at the first node of a layer"},
  };
  for (const Row& r : rows) {
    if (r.secondLayer)
      pyfix::pile24({Layer{7, 0.0, 100.0, siltSide(30, 100), siltSide(30, 100)},
                     Layer{7, 100.0, 1000.0, siltSide(0, 100), siltSide(0, 100)}});
    else
      pyfix::pile24({Layer{7, 0.0, 1000.0, siltSide(0, 100), siltSide(0, 100)}});
    pyfix::Reports rep;
    Nodes n;
    int istat = 0;
    n.run(PYSILT, r.secondLayer ? 2 : 1, istat);
    EXPECT_EQ(istat, r.status) << r.why;
    EXPECT_NE(rep.read(32).find(r.text), std::string::npos) << r.why;
    EXPECT_NE(rep.read(10).find(r.text), std::string::npos) << r.why;
  }
}

TEST(Silt, PrintedCurveHeadingAndPoints) {
  pyfix::pile24({Layer{7, 0.0, 1000.0, siltSide(30, 100), siltSide(30, 100)}});
  XNODE(1, 1) = 48.0;
  XNODE(1, 2) = 72.0;
  LAYNOD1(1, 1) = 1;
  LAYNOD2(1, 1) = 1;
  KPYGEN = 1;
  KPYMODE = 1;
  KPYOUT = 1;
  IPYPRT = 1;
  PRDEFL(1, 1) = 0.3;
  pyfix::Reports rep;
  Nodes n;
  int istat = 0;
  n.run(PYSILT, 1, istat);
  // Depth 4 ft, phi 30 deg, 69.12 lb/ft^3, A = 1.48 and B = 1.05 at z/D = 2,
  // pc and pphi of the worked example; the point y = 0.3 of its curve.
  EXPECT_EQ(rep.read(32),
            "\n\n"
            "     DEPTH      DIAM      PHI  GAMMA AVG        A         B     Puc       Pu\xED\n"
            "       FT        IN            LBS/FT**3\n"
            "  0.40E+01  0.24E+02   0.3E+02    69.120  0.15E+01  0.10E+01   238.080   299.063\n"
            "\n"
            "                                     Y                   P\n"
            "                                     IN                LBS/IN\n"
            "                                  0.30000             777.449 \n");
  EXPECT_EQ(rep.read(17), "   48.000000000000000     \n   0.30000000        777.44864    \n");
}

TEST(Silt, CapPassUsesTheCapWidthAndStoresTheRawReaction) {
  // Head 48 in below the ground surface, embedded cap of width 60 in: the cap
  // pass gives the head node's curve for D = 60, unmultiplied, in CAPRES (the
  // factor A still comes from z/D of the pile, 2, so A = 1.48); the pile pass
  // then answers with D = 24.
  auto run = [](double d, int kcapopt, double pfac, Nodes& n) {
    pyfix::setUp(1, 48.0, -48.0, d, 480.0, 20,
                 {Layer{7, 0.0, 1000.0, siltSide(30, 100), siltSide(30, 100)}});
    KCAPOPT = kcapopt;
    ZZ = 60.0;
    XX = 20.0;
    PFAC(1) = pfac;
    n.y(1) = 0.3;
    int istat = 0;
    n.run(PYSILT, 1, istat);
    return istat;
  };
  Nodes cap, pile;
  ASSERT_EQ(run(24.0, 0, 0.5, pile), 0);
  EXPECT_EQ(CAPRES(1), 0.0);  // no cap, no cap pass
  ASSERT_EQ(run(24.0, 1, 0.5, cap), 0);
  const SiltCurve capCurve = siltCurve(60, 0.04, 2, kPhi30, 100, 48, f32(1.48));
  EXPECT_DOUBLE_EQ(CAPRES(1), siltP(capCurve, 0.3));
  EXPECT_EQ(cap.p(1), pile.p(1));
  EXPECT_EQ(cap.es(1), pile.es(1));
}

}  // namespace
}  // namespace korva
