// The p-y dispatcher and the frame the soil models share: soil codes outside
// 1 to 13, nodes above the ground, soil movement, p- and y-multipliers, the
// embedded-cap pass, printed and plotted curves, status from a look-up, and
// thread independence.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "io/status.h"
#include "model/f32.h"
#include "soil/py_liqsand.h"
#include "soil/py_sand.h"
#include "soil/py_silt.h"
#include "soil/py_softclay.h"
#include "soil/py_stiffclay.h"
#include "soil/py_subgrade.h"
#include "soil/py_weakrock.h"
#include "soil/pyfixture.h"
#include "soil/soilmodels.h"
#include "soil/wedge.h"

namespace korva {
namespace {

using pyfix::Nodes;
using pyfix::Side;

const Side kClay{.gam = 0.04, .c = 10.0, .e50 = 0.01};

void clayPile(int code) {
  pyfix::setUp(1, 0.0, 0.0, 24.0, 480.0, 20, {pyfix::layer(code, 0.0, 600.0, kClay)});
}

double rel(double a, double b) { return std::fabs(a - b) / std::fabs(b); }

TEST(PyDispatch, CodesOutsideOneToThirteenAreSoftClay) {
  Nodes ref;
  clayPile(1);
  ref.deflect(0.7);
  ref.eval();
  for (int code : {0, 14, -1}) {
    clayPile(code);
    Nodes n;
    n.deflect(0.7);
    ASSERT_EQ(n.eval(), 0);
    for (int k = 1; k <= 21; ++k) {
      EXPECT_EQ(n.p(k), ref.p(k)) << code;
      EXPECT_EQ(n.es(k), ref.es(k)) << code;
    }
  }
}

TEST(SoilModels, EachCodeFindsItsOwnRowAndOtherCodesTheSoftClayRow) {
  // Which model a row names is the table itself; what its look-up must
  // hold: a code of the table finds its own row, and only the user curves
  // take the set's curves; a code outside it has no row, and its p-y
  // curves are those of the soft clay.
  for (int code = 1; code <= NSOILCODE; ++code) {
    EXPECT_EQ(soilModel(code).code, code);
    EXPECT_EQ(knownSoilModel(code), &soilModel(code)) << code;
    EXPECT_EQ(soilModel(code).userCurves, code == SOIL_USER) << code;
  }
  for (int code : {0, -1, 14, 99}) {
    EXPECT_EQ(&soilModel(code), &soilModel(SOIL_SOFT_CLAY)) << code;
    EXPECT_EQ(knownSoilModel(code), nullptr) << code;
  }
}

TEST(SoilModels, EachModelHandsTheEquivalentDepthTheFormOfItsSoil) {
  // Two layers of one soil: the second layer's first node (X = 120, 120
  // below the ground, D = 24) finds its equivalent depth by the form of its
  // soil. The same EQDEPTH call with the form named here, on what the first
  // layer offered, gives the same depth: a model that handed another form
  // gives another (the clay is weak enough, 0.5 psi, for its transition depth
  // to lie above the layer top, where the user's J of 0.25 and soft clay's
  // 0.5 part; the stiff clays differ from each other, the wedges by their A
  // factor and the silt's cohesion).
  const double deg = 3.141592653589793 / 180.0;
  const Side clay{.gam = 0.04, .c = 0.5, .e50 = 0.01, .rqd = 0.25};
  const Side stiff{.gam = 0.04, .c = 15.0, .k = 500.0, .e50 = 0.005};
  const Side sand{.gam = 0.035, .c = 1.0, .phi = 34.0 * deg, .k = 90.0};
  const struct {
    int code;
    Side side;
    EqDepthForm form;
    bool wedge;
  } rows[] = {
      {SOIL_SOFT_CLAY, clay, eqDepthSoftClay, false},
      {99, clay, eqDepthSoftClay, false},
      {SOIL_SOFT_CLAY_J, clay, eqDepthSoftClayJ, false},
      {SOIL_STIFF_CLAY_WATER, stiff, eqDepthStiffWater, false},
      {SOIL_STIFF_CLAY, stiff, eqDepthStiffClay, false},
      {SOIL_STIFF_CLAY_K, stiff, eqDepthStiffClay, false},
      {SOIL_SAND, sand, eqDepthSand, true},
      {SOIL_API_SAND, sand, eqDepthApiSand, true},
      {SOIL_SILT, sand, eqDepthSilt, true},
  };
  for (int kstatic : {1, 0})
    for (const auto& r : rows) {
      pyfix::setUp(
          1, 0.0, 0.0, 24.0, 480.0, 20,
          {pyfix::layer(r.code, 0.0, 120.0, r.side), pyfix::layer(r.code, 120.0, 600.0, r.side)});
      KSTATIC = kstatic;
      NCYCLE = 10.0;
      Nodes n;
      n.deflect(0.1);
      ASSERT_EQ(n.eval(), 0) << r.code;
      const double found = ZEQ0(2, 1);
      ASSERT_GT(found, 0.0) << r.code;
      ZEQ0(2, 1) = 0.0;
      const Side& s = r.side;
      if (r.wedge) {
        // The sand passes no cohesion; the API sand and the silt pass theirs.
        const Wedge w = wedge(s.phi, PI);
        const double c = r.code == SOIL_SAND ? 0.0 : s.c;
        EQDEPTH(r.form, 1, 2, 1, 24.0, c, 0.0, s.gam, s.phi, w.alpha, w.beta, SAND_K0, w.ka, w.t,
                120.0, 0.0, SAND_ZD);
      } else {
        EQDEPTH(r.form, 1, 2, 1, 24.0, s.c, s.c, s.gam, 0, 0, 0, 0, 0, 0, 0, s.rqd, nullptr);
      }
      EXPECT_EQ(ZEQ0(2, 1), found) << r.code << (kstatic == 1 ? " static" : " cyclic");
    }
}

TEST(PyDispatch, NodesAtOrAboveGroundHaveNoSpringAndKeepTheirReaction) {
  // Head at X = -2, ground 5 below it (X = 3); nodes every 5; the only layer
  // starts at X = 10, so nodes 1 to 3 lie in no layer.
  pyfix::setUp(1, -2.0, 5.0, 24.0, 100.0, 20, {pyfix::layer(1, 10.0, 600.0, kClay)});
  Nodes n;
  n.deflect(0.5);
  for (int k = 1; k <= 21; ++k) {
    n.ES[k + NODOFF] = 99.0;
    n.P[k + NODOFF] = 7.0;
  }
  ASSERT_EQ(n.eval(), 0);
  EXPECT_EQ(n.es(1), 0.0);   // X = -2
  EXPECT_EQ(n.es(2), 0.0);   // X = 3, at the ground surface
  EXPECT_EQ(n.es(3), 99.0);  // X = 8: below the ground, but in no layer
  EXPECT_EQ(n.p(1), 7.0);
  EXPECT_EQ(n.p(2), 7.0);
  EXPECT_GT(n.es(4), 0.0);  // X = 13 in the clay
  EXPECT_LT(n.p(4), 0.0);
}

TEST(PyDispatch, SoilMovementSetsSignAndMovementTerm) {
  clayPile(1);
  NJ2PT = 1;
  Nodes n, ref;
  for (int k = 1; k <= 21; ++k) {
    n.SMY[k + NODOFF] = 0.3;
    n.SMZ[k + NODOFF] = 0.4;  // movement 0.5
  }
  n.y(4) = 1.5;  // pile passes the soil: y = 1.0
  n.y(5) = 0.2;  // soil passes the pile: y = 0.3
  ASSERT_EQ(n.eval(), 0);
  ref.y(4) = 1.0;
  ref.y(5) = 0.3;
  NJ2PT = 0;
  ref.eval();
  EXPECT_EQ(n.p(4), ref.p(4));
  EXPECT_LT(n.p(4), 0.0);
  EXPECT_EQ(n.p(5), -ref.p(5));
  EXPECT_GT(n.p(5), 0.0);
  EXPECT_DOUBLE_EQ(n.fsm(4), n.es(4) * 0.5);
  EXPECT_DOUBLE_EQ(n.fsm(5), n.es(5) * 0.5);
}

TEST(PyDispatch, GroupAndDepthMultipliersScaleReactionAndModulus) {
  clayPile(1);
  Nodes ref;
  ref.deflect(0.9);
  ref.eval();
  PFAC(1) = 0.8;
  YFAC(1) = 1.25;
  PFAC(2) = 0.1;  // IPF is not used during the analysis
  KJ1 = 1;
  IRFLSET(1) = 1;
  NJ1SET = 1;
  NJ1PT(1) = 2;
  J1DEP(1, 1) = 0.0;
  J1DEP(1, 2) = 600.0;
  J1PFAC(1, 1) = J1PFAC(1, 2) = 0.5;
  J1YFAC(1, 1) = J1YFAC(1, 2) = 2.0;
  Nodes n;
  n.deflect(0.9);
  int istat = 0;
  PYEVAL(1, istat, 1, 2, n.Y, n.ES, n.SMY, n.SMZ, n.FSM, n.P);
  ASSERT_EQ(istat, 0);
  for (int k = 2; k <= 21; ++k) {
    const double p = -ref.p(k);
    EXPECT_LT(rel(n.p(k), -p * 0.8 * 0.5), 1e-14);
    EXPECT_LT(rel(n.es(k), p * 0.8 / 0.9 / 1.25 * 0.5 / 2.0), 1e-14);
  }
}

TEST(PyDispatch, EmbeddedCapPassUsesCapWidthAndStoresRawResistance) {
  // Head 30 below the ground surface (GROUND = -30), cap 120 wide, 30 thick.
  pyfix::setUp(1, 30.0, -30.0, 24.0, 480.0, 20, {pyfix::layer(1, 0.0, 600.0, kClay)});
  KCAPOPT = 1;
  ZZ = 120.0;
  XX = 30.0;
  PFAC(1) = 0.5;
  Nodes n;
  n.deflect(0.3);
  ASSERT_EQ(n.eval(), 0);
  // Node 1 at Z = 30: the cap pass with D = 120 (raw p), then the pile pass
  // with the pile's 24 in.
  const auto cap = softClayCurve(10.0, 0.04, 0.01, 120.0, 30.0, 0.5, 1);
  const auto pile = softClayCurve(10.0, 0.04, 0.01, 24.0, 30.0, 0.5, 1);
  EXPECT_DOUBLE_EQ(CAPRES(1), softClayP(cap, 0.3));
  EXPECT_DOUBLE_EQ(n.p(1), -softClayP(pile, 0.3) * 0.5);
  // Buried head: the layer integral starts with 0.5 pu x 30 of the soil above.
  double s = 0.5 * pile.pu * 30.0;
  for (int k = 1; k <= 21; ++k) {
    const double z = 30.0 + 24.0 * (k - 1);
    s += 24.0 * softClayCurve(10.0, 0.04, 0.01, 24.0, z, 0.5, 1).pu;
  }
  EXPECT_LT(rel(ULTACC(1, 1), s), 1e-12);
  // Cap option 2 loads the head node's curve on the pile's own diameter and
  // still leaves its raw reaction for the cap's passive resistance: the same
  // curve as the pile pass, without the p-multiplier.
  KCAPOPT = 2;
  CAPRES(1) = 0.0;
  ASSERT_EQ(n.eval(), 0);
  EXPECT_DOUBLE_EQ(CAPRES(1), softClayP(pile, 0.3));
  EXPECT_DOUBLE_EQ(n.p(1), -CAPRES(1) * 0.5);
  KCAPOPT = 1;
  // Solved as the pseudo-pile of the embedded cap, every node takes the cap width.
  KCAPPY = 1;
  ASSERT_EQ(n.eval(), 0);
  for (int k : {1, 5}) {
    const double z = 30.0 + 24.0 * (k - 1);
    const auto cv = softClayCurve(10.0, 0.04, 0.01, 120.0, z, 0.5, 1);
    EXPECT_DOUBLE_EQ(n.p(k), -softClayP(cv, 0.3) * 0.5) << k;
  }
}

TEST(PyDispatch, SubgradeLimestoneAndRockHaveNoCapPass) {
  // The head node printed alone, 30 below the ground surface and inside an
  // embedded cap 30 thick. Under cap option 2 a model with the cap pass
  // prints its curve twice (the cap pass, then the pile pass, both on the
  // pile's diameter); the elastic subgrade, the vuggy limestone and the weak
  // rock walk the layer once. A curve is its depth record and 17 points on
  // the plot output file.
  const Side s{.gam = 0.04, .c = 10.0, .k = 500.0, .e50 = 0.01, .rqd = 50.0, .er = 1000.0};
  struct Row {
    int code, curves;
  } rows[] = {
      {SOIL_SOFT_CLAY, 2},
      {SOIL_ELASTIC_SUBGRADE, 1},
      {SOIL_VUGGY_LIMESTONE, 1},
      {SOIL_WEAK_ROCK, 1},
  };
  for (const Row& r : rows) {
    pyfix::setUp(1, 30.0, -30.0, 24.0, 480.0, 20, {pyfix::layer(r.code, 0.0, 600.0, s)});
    KCAPOPT = 2;
    ZZ = 120.0;
    XX = 30.0;
    KPYGEN = 1;
    KPYMODE = 1;
    LAYNOD1(1, 1) = LAYNOD2(1, 1) = 1;
    pyfix::Reports rep;
    Nodes n;
    ASSERT_EQ(n.eval(), 0) << r.code;
    const std::string plot = rep.read(17);
    EXPECT_EQ(std::count(plot.begin(), plot.end(), '\n'), 18 * r.curves) << r.code;
  }
}

TEST(PyDispatch, LayersThePileDoesNotReachCallNoModel) {
  // A stiff clay without strain (other units) refuses any node it is asked
  // for; placed below the pile it is never asked during the analysis.
  const Side noStrain{.gam = 0.04, .c = 15.0};
  pyfix::setUp(3, 0.0, 0.0, 24.0, 480.0, 20,
               {pyfix::layer(1, 0.0, 480.0, noStrain), pyfix::layer(3, 480.0, 600.0, noStrain),
                pyfix::layer(3, 600.0, 700.0, noStrain)});
  EXPECT_EQ(LAYNOD1(1, 3), 0);
  // The node set-up leaves the tip marker in the first layer below the pile.
  LAYNOD1(1, 1) = 1;
  LAYNOD2(1, 1) = 20;
  LAYNOD1(1, 2) = LAYNOD2(1, 2) = 21;
  Nodes n;
  n.deflect(0.2);
  EXPECT_EQ(n.eval(), 0);
  // Generating curves, the tip marker's layer is a layer like any other.
  KPYGEN = 1;
  pyfix::Reports rep;
  EXPECT_EQ(n.eval(), ST_PYE50);
}

TEST(PyDispatch, LookupFailureReturnsStatusWithoutFinalZeroing) {
  // The second layer's lists end at X = 300, above the tip.
  pyfix::setUp(1, -24.0, 24.0, 24.0, 480.0, 20,
               {pyfix::layer(1, 0.0, 120.0, kClay), pyfix::layer(1, 120.0, 300.0, kClay)});
  LAYNOD2(1, 2) = 21;
  pyfix::Reports rep;
  Nodes n;
  n.deflect(0.3);
  n.ES[1 + NODOFF] = 99.0;
  EXPECT_EQ(n.eval(), 23);
  EXPECT_EQ(n.es(1), 99.0);  // the head above the ground was not zeroed
  EXPECT_NE(rep.read(10).find("THE INPUT STRENGTH CURVE"), std::string::npos);
}

TEST(PyDispatch, PrintedCurveHasRequestedPoints) {
  clayPile(1);
  pyfix::Reports rep;
  KPYGEN = 1;
  KPYMODE = 1;
  XNODE(1, 1) = 72.0;
  XNODE(1, 2) = 96.0;
  LAYNOD1(1, 1) = LAYNOD2(1, 1) = 1;
  Nodes n;
  ASSERT_EQ(n.eval(), 0);  // default ladder: 17 points
  IPYPRT = 2;
  KPYOUT = 4;
  PRNDEF(2) = 4;
  for (int i = 1; i <= 4; ++i) PRDEFL(2, i) = 0.1 * i;
  ASSERT_EQ(n.eval(), 0);
  const std::string echo = rep.read(32), plot = rep.read(17);
  auto count = [](const std::string& s, const std::string& w) {
    int c = 0;
    for (std::size_t p = s.find(w); p != std::string::npos; p = s.find(w, p + 1)) ++c;
    return c;
  };
  EXPECT_EQ(count(echo, "DEPTH BELOW GS"), 2);
  EXPECT_EQ(count(echo, "LBS/FT**2"), 2);
  EXPECT_EQ(count(echo, "Y,IN"), 2);
  // Heading of 4 lines and column row of 2 per curve, then one row per point.
  EXPECT_EQ(count(echo, "\n"), 2 * 6 + 17 + 4);
  EXPECT_EQ(count(plot, "\n"), 2 + 17 + 4);
  // The first requested point, and the depth record before each curve.
  EXPECT_NE(echo.find("\n" + std::string(32, ' ') + "0.1000000" + std::string(13, ' ') + "316.193"),
            std::string::npos);
  EXPECT_NE(plot.find("\n  0.10000000       316.19255    \n"), std::string::npos);
  EXPECT_EQ(count(plot, "   72.000000000000000"), 2);
}

TEST(PyDispatch, ResultsDoNotDependOnThreadCount) {
  // Four piles with their heads at different depths, each solved alone and
  // then all four at once on four threads.
  clayPile(1);
  NPILES = 4;
  sizePileTables(NPILES);
  for (int ip = 1; ip <= 4; ++ip) {
    IPROP(ip) = 1;
    CorX(ip) = XHEAD(ip) = 6.0 * (ip - 1);
    GROUND(ip) = -6.0 * (ip - 1);
    PFAC(ip) = YFAC(ip) = 1.0;
    pyfix::layNodes(ip, XHEAD(ip), 480.0, 20);
  }
  Nodes serial[4], par[4];
  for (int ip = 1; ip <= 4; ++ip) {
    serial[ip - 1].deflect(0.1 * ip);
    par[ip - 1].deflect(0.1 * ip);
    serial[ip - 1].eval(ip);
  }
  const double ult = ULTACC(1, 4);
#pragma omp parallel for num_threads(4) schedule(static)
  for (int ip = 1; ip <= 4; ++ip) par[ip - 1].eval(ip);
  for (int ip = 0; ip < 4; ++ip)
    for (int k = 1; k <= 21; ++k) {
      EXPECT_EQ(serial[ip].p(k), par[ip].p(k));
      EXPECT_EQ(serial[ip].es(k), par[ip].es(k));
    }
  EXPECT_EQ(ULTACC(1, 4), ult);
}

}  // namespace
}  // namespace korva
