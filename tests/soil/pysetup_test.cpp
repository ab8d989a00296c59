// The per-case p-y set-up: a pile set up by PYSETUP and evaluated by PYEVAL
// gives, bit for bit, what the full evaluation of every model gives (the
// written node positions, ES, P, FSM and the cap reaction), whatever the
// deflections, multipliers and soil movement; and the set-up serves only the
// case scope, mode and pile it was made for.
#include "soil/pysetup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "io/status.h"
#include "model/input.h"
#include "model/working.h"
#include "soil/pyfixture.h"

namespace korva {
namespace {

using pyfix::layer;
using pyfix::Layer;
using pyfix::Nodes;
using pyfix::Side;

const double kDeg = 3.141592653589793 / 180.0;
const Side kSoft{.gam = 0.02, .c = 4.0, .e50 = 0.02};
const Side kSoftDeep{.gam = 0.02, .c = 9.0, .e50 = 0.0};
const Side kSoftJ{.gam = 0.02, .c = 5.0, .e50 = 0.02, .rqd = 0.25};
const Side kSand{.gam = 0.035, .phi = 34.0 * kDeg, .k = 90.0};
const Side kSandNoK{.gam = 0.036, .phi = 30.0 * kDeg};
const Side kStiff{.gam = 0.04, .c = 15.0, .k = 500.0, .e50 = 0.005};
const Side kStiffDef{.gam = 0.04, .c = 20.0};
const Side kSilt{.gam = 0.03, .c = 2.0, .phi = 28.0 * kDeg, .e50 = 0.01};
const Side kRock{.gam = 0.05, .c = 500.0, .e50 = 0.0005, .rqd = 60.0, .er = 50000.0};
const Side kLiq{.gam = 0.03};
const Side kElastic{.gam = 0.03, .c = 20.0, .k = 300.0};
const Side kVuggy{.gam = 0.05, .c = 800.0};

struct Case {
  const char* name;
  std::initializer_list<Layer> layers;
};

// Every analytical model, alone and under others (equivalent depths).
const Case kCases[] = {
    {"soft clay", {layer(1, -12.0, 600.0, kSoft)}},
    {"soft clay over API sand",
     {layer(1, -12.0, 100.0, kSoftDeep), layer(8, 100.0, 600.0, kSandNoK)}},
    {"API sand over soft clay", {layer(8, -12.0, 90.0, kSandNoK), layer(1, 90.0, 600.0, kSoft)}},
    {"sand over stiff clay", {layer(4, -12.0, 130.0, kSand), layer(3, 130.0, 600.0, kStiff)}},
    {"stiff clay with free water",
     {layer(2, -12.0, 160.0, kStiff), layer(2, 160.0, 600.0, kStiffDef)}},
    {"stiff clay with k over soft clay with J",
     {layer(10, -12.0, 120.0, kStiffDef), layer(13, 120.0, 600.0, kSoftJ)}},
    {"silt over weak rock", {layer(7, -12.0, 240.0, kSilt), layer(9, 240.0, 600.0, kRock)}},
    {"liquefied sand, subgrade, limestone",
     {layer(11, -12.0, 100.0, kLiq), layer(12, 100.0, 300.0, kElastic),
      layer(6, 300.0, 600.0, kVuggy)}},
};

// A deflection profile: zero at the tip, a node of exactly zero and one
// below EPS14, sign changes.
void profile(Nodes& n, double scale) {
  for (int k = 1; k <= NINC(1) + 1; ++k)
    n.y(k) = scale * (1.0 - (k - 1) / 20.0) * (k % 5 == 3 ? -1 : 1);
  n.y(4) = 0.0;
  n.y(6) = 3.0E-15;
}

// The node arrays as a caller leaves them: every position marked.
void mark(Nodes& n) {
  n.ES.fill(99.0);
  n.P.fill(-7.0);
  n.FSM.fill(5.0);
}

bool same(const NodeArray& a, const NodeArray& b) {
  return std::memcmp(a.data(), b.data(), sizeof(double) * a.size()) == 0;
}

// The full evaluation and the replay of one set-up, at several deflections,
// with multiplier pairs (p, y) changed after the set-up: both scaled, each
// alone at 1 (a replay that takes the unit curve's shortcut must look at
// both), and both 1.
void compareReplay(const char* name) {
  int st = 0;
  PYSETUP(1, st);
  ASSERT_EQ(st, 0) << name;
  ASSERT_TRUE(pySetUpServes(1, 1)) << name;
  const double pairs[][2] = {{0.7, 1.3}, {1.0, 1.3}, {0.7, 1.0}, {1.0, 1.0}};
  for (const auto& [pfac, yfac] : pairs) {
    PFAC(1) = pfac;
    YFAC(1) = yfac;
    const std::string at = std::string(name) + ", multipliers " + std::to_string(pfac) + ", " +
                           std::to_string(yfac) + ", deflection scale ";
    for (double scale : {0.0, 1.0E-9, 0.05, 1.5, 40.0}) {
      Nodes full, replay;
      for (Nodes* n : {&full, &replay}) {
        profile(*n, scale);
        mark(*n);
        for (int k = 1; k <= NINC(1) + 1; ++k) n->SMY[k + NODOFF] = NJ2PT > 0 ? 0.01 * k : 0.0;
      }
      CAPRES(1) = -1.0;
      int s1 = 0;
      pyEvalLayers(1, s1, 1, 1, full.Y, full.ES, full.SMY, full.SMZ, full.FSM, full.P);
      const double capFull = CAPRES(1);
      CAPRES(1) = -1.0;
      ASSERT_EQ(replay.eval(), 0);
      EXPECT_EQ(s1, 0) << name;
      EXPECT_TRUE(same(full.ES, replay.ES)) << at << scale;
      EXPECT_TRUE(same(full.P, replay.P)) << at << scale;
      EXPECT_TRUE(same(full.FSM, replay.FSM)) << at << scale;
      EXPECT_EQ(capFull, CAPRES(1)) << at << scale;
    }
  }
}

// Ground 12 in above the head, or 30 in below it: then the first two nodes
// lie above the ground surface, in the first layer.
TEST(PySetUp, ReplayEqualsFullEvaluationOfEveryModel) {
  for (double ground : {-12.0, 30.0})
    for (int kstatic : {1, 0})
      for (const Case& c : kCases) {
        pyfix::setUp(1, 0.0, ground, 24.0, 480.0, 20, c.layers);
        KSTATIC = kstatic;
        NCYCLE = 5.0;
        compareReplay(c.name);
      }
}

TEST(PySetUp, ReplayEqualsFullEvaluationWithCapPassFactorsAndSoilMovement) {
  for (const Case& c : kCases) {
    pyfix::setUp(1, 0.0, -12.0, 24.0, 480.0, 20, c.layers);
    // Embedded cap of width 60 in: the head node is evaluated twice.
    KCAPOPT = 1;
    ZZ = 60.0;
    XX = 36.0;
    // TABLE J1 factors down to X = 200.
    KJ1 = 1;
    IRFLSET(1) = 1;
    NJ1PT(1) = 3;
    J1DEP(1, 1) = 0.0;
    J1DEP(1, 2) = 100.0;
    J1DEP(1, 3) = 200.0;
    J1PFAC(1, 1) = 0.5;
    J1PFAC(1, 2) = 0.8;
    J1PFAC(1, 3) = 1.0;
    J1YFAC(1, 1) = 1.0;
    J1YFAC(1, 2) = 1.2;
    J1YFAC(1, 3) = 1.0;
    NJ2PT = 2;
    compareReplay(c.name);
  }
}

TEST(PySetUp, ServesOnlyItsCaseScopeModeAndProperty) {
  pyfix::setUp(1, 0.0, -12.0, 24.0, 480.0, 20, {layer(1, -12.0, 600.0, kSoft)});
  int st = 0;
  PYSETUP(1, st);
  EXPECT_TRUE(pySetUpServes(1, 1));
  EXPECT_FALSE(pySetUpServes(1, 2));
  EXPECT_FALSE(pySetUpKept(1));  // outside the driver's case scopes nothing is kept
  KPYMODE = 1;
  EXPECT_FALSE(pySetUpServes(1, 1));
  KPYMODE = 0;
  pyNewCase();
  EXPECT_FALSE(pySetUpServes(1, 1));
  PYSETUP(1, st);
  EXPECT_TRUE(pySetUpKept(1));
  pyDropSetUp(1);
  EXPECT_FALSE(pySetUpServes(1, 1));
  EXPECT_FALSE(pySetUpKept(1));
}

TEST(PySetUp, KeepsNothingForUserCurvesOrAFailedSetUp) {
  // A layer of user curves reports at every call: the pile is evaluated in full.
  pyfix::setUp(1, 0.0, -12.0, 24.0, 480.0, 20,
               {layer(1, -12.0, 100.0, kSoft), layer(5, 100.0, 600.0, kSoft)});
  int st = 0;
  PYSETUP(1, st);
  EXPECT_EQ(st, 0);
  EXPECT_FALSE(pySetUpServes(1, 1));

  // Sand without friction angle: the set-up refuses it as the evaluation does.
  pyfix::setUp(1, 0.0, -12.0, 24.0, 480.0, 20, {layer(4, -12.0, 600.0, Side{.gam = 0.03})});
  pyfix::Reports r;
  PYSETUP(1, st);
  EXPECT_EQ(st, ST_SANDPHI);
  EXPECT_FALSE(pySetUpServes(1, 1));
  EXPECT_NE(r.read(10).find("THE FRICTION ANGLE IS 0 FOR SAND"), std::string::npos);
}

}  // namespace
}  // namespace korva
