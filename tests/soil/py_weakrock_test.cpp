// Curve of the weak-rock model.
#include "soil/py_weakrock.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <vector>

#include "model/input.h"
#include "model/pystate.h"
#include "model/working.h"
#include "soil/pyeval.h"
#include "soil/pyfixture.h"

namespace korva {
namespace {

using pyfix::Layer;
using pyfix::Nodes;
using pyfix::Side;

TEST(WeakRock, StrengthReductionByRqd) {
  EXPECT_EQ(weakRockAlpha(0), 1.0);
  EXPECT_NEAR(weakRockAlpha(100), 1.0 / 3.0, 1e-7);
  EXPECT_NEAR(weakRockAlpha(50), 2.0 / 3.0, 1e-7);
}

TEST(WeakRock, CurveOfTheWorkedExample) {
  // D = 24 in, qu = 1000 psi (savg = 500), RQD = 50 (alphar = 2/3), one
  // diameter into the rock, Er = 10000 psi, krm = 0.0005:
  // pur = 2/3 x 1000 x (24 + 1.4 x 24) = 38400, Kir = 10000 (100 + 400/3),
  // yrm = 0.012, yA = (19200 / 0.012^0.25 / Kir)^(4/3) = 0.0072557.
  const WeakRockCurve w = weakRockCurve(24, 2.0 / 3.0, 500, 24, 10000, 0.0005);
  EXPECT_NEAR(w.pur, 38400.0, 1e-6);
  EXPECT_NEAR(w.kir, 10000 * (100 + 400.0 / 3.0), 1e-6);
  EXPECT_NEAR(w.yrm, 0.012, 1e-15);
  EXPECT_NEAR(w.ya, 0.0072557, 1e-6);
  struct Row {
    double y, p;
    const char* why;
  } rows[] = {
      {0.0, 0.0, "origin"},
      {0.005, 11666.667, "initial line Kir y"},
      {0.012, 19200.0, "pur / 2 at yrm"},
      {0.096, 19200.0 * std::pow(8.0, 0.25), "quarter power at 8 yrm"},
      {0.192, 38400.0, "reaches pur at 16 yrm"},
      {1.0, 38400.0, "capped at pur"},
  };
  for (const Row& r : rows) EXPECT_NEAR(weakRockP(w, r.y), r.p, 1e-3) << r.why;
  // The two branches meet at yA, which belongs to the quarter-power branch.
  EXPECT_NEAR(weakRockP(w, w.ya), w.kir * w.ya, 1e-6 * w.pur);
}

TEST(WeakRock, BranchesMeetAtThreeDiameters) {
  const WeakRockCurve atLimit = weakRockCurve(24, 1, 500, 72, 10000, 0.0005);
  const WeakRockCurve deep = weakRockCurve(24, 1, 500, 72.0001, 10000, 0.0005);
  EXPECT_NEAR(atLimit.pur, 10.4 * 500 * 24, 1e-6);
  EXPECT_NEAR(atLimit.kir, 500 * 10000.0, 1e-6);
  EXPECT_NEAR(deep.pur, atLimit.pur, 1e-6);
  EXPECT_EQ(deep.kir, atLimit.kir);
}

TEST(WeakRock, ZeroStrainFactorLeavesTheInitialLine) {
  const WeakRockCurve w = weakRockCurve(24, 1, 500, 24, 10000, 0);
  EXPECT_TRUE(std::isinf(w.ya));
  for (double y : {0.001, 0.1, 10.0}) EXPECT_DOUBLE_EQ(weakRockP(w, y), w.kir * y) << y;
}

TEST(WeakRock, DefaultLadderEndsAtTwelveYrm) {
  EXPECT_NEAR(weakRockLadder(1), 0.0005, 1e-10);
  EXPECT_EQ(weakRockLadder(14), 1.0);
  EXPECT_EQ(weakRockLadder(17), 12.0);
  for (int i = 2; i <= 17; ++i) EXPECT_GT(weakRockLadder(i), weakRockLadder(i - 1));
}

// ---- The model on a pile ----------------------------------------------------

Side rock(double qu, double rqd) {
  Side s;
  s.gam = 0.08;
  s.c = qu;
  s.rqd = rqd;
  s.er = 10000.0;
  s.e50 = 0.0005;
  return s;
}

TEST(WeakRock, WorkedExampleOnAPile) {
  // Node 2 lies one diameter into the rock: the curve of the worked example
  // (pur = 38400, Kir = 2.3333E6, yA = 0.0072557); in layer 1 savg is half
  // the average strength from the surface, 500.
  pyfix::pile24({Layer{9, 0.0, 1000.0, rock(1000, 50), rock(1000, 50)}});
  PFAC(1) = 0.5;
  Nodes n;
  n.y(2) = 0.005;
  n.y(3) = 1.0;
  n.y(4) = 0.012;
  int istat = 0;
  n.run(PYWROCK, 1, istat);
  ASSERT_EQ(istat, 0);
  // On the initial line the modulus is Kir itself, without multipliers.
  EXPECT_NEAR(n.es(2), 10000 * (100 + 400.0 / 3.0), 1e-3);
  EXPECT_NEAR(n.p(2), -0.5 * 11666.667, 1e-2);
  // Two diameters in: pur = 2/3 x 1000 x (24 + 1.4 x 48) = 60800.
  EXPECT_NEAR(n.p(3), -0.5 * 60800.0, 1e-3);
  EXPECT_NEAR(n.es(3), 0.5 * 60800.0, 1e-3);
  EXPECT_GT(ULTACC(1, 1), 0.0);
  EXPECT_EQ(NCYCLE, 0.0);  // the pile loops leave the case's count alone
}

TEST(WeakRock, LowerLayerAveragesItsStrengthFromItsFirstNode) {
  // Layer 2 from X = 50, qu from 1000 at its top to 3000 at X = 1000, RQD 0:
  // nodes 4 (X = 72) and 5 (X = 96) give savg = (523.158 + 548.421) / 2 and,
  // 46 in into the rock, pur = 2 savg (24 + 1.4 x 46) = 94727.58.
  pyfix::pile24({Layer{9, 0.0, 50.0, rock(1000, 0), rock(1000, 0)},
                 Layer{9, 50.0, 1000.0, rock(1000, 0), rock(3000, 0)}});
  Nodes n;
  n.y(5) = 10.0;
  int istat = 0;
  n.run(PYWROCK, 2, istat);
  ASSERT_EQ(istat, 0);
  EXPECT_NEAR(n.p(5), -94727.58, 1e-2);
}

TEST(WeakRock, ZeroStrengthStopsTheRunAtAnyNode) {
  // The layer's first node (X = 72) has no strength: refused like any other.
  pyfix::pile24({Layer{9, 0.0, 50.0, rock(1000, 0), rock(1000, 0)},
                 Layer{9, 50.0, 1000.0, rock(0, 0), rock(0, 0)}});
  pyfix::Reports rep;
  Nodes n;
  int istat = 0;
  n.run(PYWROCK, 2, istat);
  EXPECT_EQ(istat, 21);
  const char* text = "THE UNIAXIAL COMPRESION STRENGTH IS 0 FOR WEAK ROCK ";
  EXPECT_NE(rep.read(32).find(text), std::string::npos);
  EXPECT_NE(rep.read(10).find(text), std::string::npos);
  for (int k = 1; k <= 21; ++k) EXPECT_FALSE(std::isnan(n.es(k))) << k;
}

TEST(WeakRock, PrintedDefaultCurve) {
  pyfix::pile24({Layer{9, 0.0, 1000.0, rock(1000, 50), rock(1000, 50)}});
  XNODE(1, 1) = 24.0;
  XNODE(1, 2) = 48.0;
  LAYNOD1(1, 1) = 1;
  LAYNOD2(1, 1) = 1;
  KPYGEN = 1;
  KPYMODE = 1;
  pyfix::Reports rep;
  Nodes n;
  int istat = 0;
  n.run(PYWROCK, 1, istat);
  const std::string echo = rep.read(32);
  const std::string plot = rep.read(17);
  // Heading, then 17 points from 0.0005 yrm to 12 yrm = 0.144 in, where the
  // quarter-power curve, 19200 x 12^0.25, has not yet reached pur.
  const std::string head =
      "\n\n"
      "              DEPTH     DIAM       C         PU    GAMMA AVG      E50\n"
      "                FT       IN    LBS/IN**2 LBS/IN**3 LBS/FT**3\n"
      "            0.20E+01 0.240E+02    500.00  38400.00    138.24       0.001\n"
      "                                     Y                   P\n"
      "                                     IN                LBS/IN\n"
      "                                    0.000              14.000\n";
  EXPECT_EQ(echo.substr(0, head.size()), head) << echo;
  EXPECT_NE(echo.find("\n                                    0.144           35735.226\n"),
            std::string::npos)
      << echo;
  int rows = 0;
  for (char ch : plot) rows += ch == '\n';
  EXPECT_EQ(rows, 18) << plot;
}

// ---- Many piles at once -------------------------------------------------------

TEST(RockAndSiltLayers, SamePileResultsOnOneAndFourThreads) {
  // Sixteen piles through silt, weak rock, silt again and liquefied sand:
  // each call
  // writes only its own pile's slots, and the equivalent depths it caches.
  Side silt;
  silt.gam = 0.04;
  silt.c = 2.0;
  silt.phi = 0.5;
  silt.k = 100;
  Side liq;
  liq.gam = 0.04;
  pyfix::setUp(
      1, 0.0, 0.0, 24.0, 480.0, 20,
      {Layer{7, 0.0, 100.0, silt, silt}, Layer{9, 100.0, 200.0, rock(1000, 50), rock(1000, 50)},
       Layer{7, 200.0, 300.0, silt, silt}, Layer{11, 300.0, 1000.0, liq, liq}});
  const int npile = 16;
  NPILES = npile;
  sizePileTables(NPILES);
  for (int i = 2; i <= npile; ++i) {
    CorX(i) = XHEAD(i) = XHEAD(1);
    GROUND(i) = GROUND(1);
    IPROP(i) = 1;
    PFAC(i) = YFAC(i) = 1.0;
    for (int k = 1; k <= 21; ++k) XNODE(i, k) = XNODE(1, k);
    for (int L = 1; L <= NSLAY; ++L) {
      LAYNOD1(i, L) = LAYNOD1(1, L);
      LAYNOD2(i, L) = LAYNOD2(1, L);
    }
  }
  auto run = [&](int threads) {
    ZEQ0.fill(0.0);
    std::vector<Nodes> n(npile);
    std::vector<int> st(npile, 0);
#pragma omp parallel for schedule(static) num_threads(threads)
    for (int i = 0; i < npile; ++i) {
      for (int k = 1; k <= 21; ++k) n[i].y(k) = 0.001 * (i + 1) * k;
      PYEVAL(1, st[i], i + 1, i + 1, n[i].Y, n[i].ES, n[i].SMY, n[i].SMZ, n[i].FSM, n[i].P);
    }
    for (int s : st) EXPECT_EQ(s, 0);
    return n;
  };
  const std::vector<Nodes> one = run(1);
  const std::vector<Nodes> four = run(4);
  for (int i = 0; i < npile; ++i)
    for (int k = 1; k <= 21; ++k) {
      EXPECT_EQ(one[i].p(k), four[i].p(k)) << i << " " << k;
      EXPECT_EQ(one[i].es(k), four[i].es(k)) << i << " " << k;
    }
  EXPECT_GT(ZEQ0(3, npile), 0.0);
  EXPECT_LT(one[5].p(15), 0.0);  // the liquefied sand answers too
}

}  // namespace
}  // namespace korva
