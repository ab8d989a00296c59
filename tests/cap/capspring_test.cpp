// The embedded cap as a lateral spring: a rigid pseudo-pile of the cap's
// width on the p-y curves of the soil in front of it. Checked against the
// trapezoid sums over the cap thickness worked by hand for an elastic
// subgrade of constant modulus, the ground cutting the cap, the listing of
// every evaluation, the tangent of a linear spring, and a cap reaching below
// the deepest layer.
#include "cap/capspring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "io/channels.h"
#include "io/status.h"
#include "model/labels.h"
#include "model/pystate.h"
#include "model/soil.h"
#include "soil/pyfixture.h"
#include "support/group3d_fixture.h"

using namespace korva;
using korvatest::PlanePile;

namespace {

constexpr double THK = 30.0;      // cap thickness, in
constexpr double WID = 48.0;      // cap width, in
constexpr double ESCAP = 2000.0;  // k ZZ of the fixture's subgrade (k = 1000 / 24 pci), psi

// One pile with its head at the cap origin and the cap above it, its top at
// X = -30 in, on the fixture's elastic subgrade (no strength: p = k D y at
// every deflection) from the ground X down.
void embeddedCap(int ninc, double ground) {
  PlanePile g;
  g.ninc = 20;
  korvatest::setUpGroup3D(g);
  const int IC = 2;
  XX = CAPTHK = THK;
  ZZ = WID;
  NCAPINC = ninc;
  KCAPOPT = 2;
  KCAPEMB = 1;
  CAPTOP = -THK;
  korvatest::placeHead(IC, CAPTOP, 0.0, 0.0);
  GROUND(IC) = ground - CAPTOP;
  NOPILE(IC) = 1.0;
  PFAC(IC) = YFAC(IC) = 1.0;
  XLTOP(1) = SOILPT.SPX(1) = SOILPT.SPXG(1) = ground;
  ULEN3.set(" IN");
}

Vec6 capForce(const Vec6& U, int& st) {
  korvatest::ChannelFile out(IUOUT, "capspring_out.txt");
  Vec6 F;
  CAPFORCE(F, U, st);
  return F;
}

TEST(CapSpring, ForceAndMomentAreTheTrapezoidSumsOverTheThickness) {
  // Three increments of 10 in: nodes at 0, 10, 20, 30 in below the cap top
  // with weights 5, 10, 10, 5 and arms 2.5, 10, 20, 27.5. The origin lies
  // 30 in below the cap top, so a force F along Y at the top adds -30 F to
  // the moment about Z, along Z +30 F to the moment about Y.
  const double Y = 0.1, th = 1.0E-3;
  struct Row {
    const char* source;
    double ground;
    Vec6 U;
    Vec6 want;
  } rows[] = {
      // Closed form for a uniform deflection: F = -ES Y t, M = -ES Y t^2 / 2 at the top.
      {"uniform Y",
       -50.0,
       {0, Y, 0, 0, 0, 0},
       {0, -ESCAP * Y * THK, 0, 0, 0, -ESCAP * Y * THK * THK / 2.0 + THK * ESCAP * Y * THK}},
      {"uniform Z",
       -50.0,
       {0, 0, Y, 0, 0, 0},
       {0, 0, -ESCAP * Y * THK, 0, ESCAP * Y * THK * THK / 2.0 - THK * ESCAP * Y * THK, 0}},
      // Rotation about Z: y = -0.03, -0.02, -0.01, 0 at the four nodes;
      // SY = ES (5 (-0.03) + 10 (-0.02) + 10 (-0.01)) = -900,
      // SMZ = ES (5 (-0.03) 2.5 + 10 (-0.02) 10 + 10 (-0.01) 20) = -8750.
      {"rotation about Z", -50.0, {0, 0, 0, 0, 0, th}, {0, 900.0, 0, 0, 0, 8750.0 - THK * 900.0}},
      // Ground 15 in above the cap bottom: the two upper nodes have no
      // spring; SY = ES Y (10 + 5) = 3000, SMZ = ES Y (10 x 20 + 5 x 27.5) = 67500.
      {"ground cuts the cap",
       -15.0,
       {0, Y, 0, 0, 0, 0},
       {0, -3000.0, 0, 0, 0, -67500.0 + THK * 3000.0}},
      // Cap bottom (the pile heads) at the ground: every node at or above it.
      {"cap above the ground", 0.0, {0, Y, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
      {"cap at rest", -50.0, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
  };
  for (const Row& r : rows) {
    embeddedCap(3, r.ground);
    int st = 0;
    const Vec6 F = capForce(r.U, st);
    ASSERT_EQ(st, 0) << r.source;
    for (int k = 0; k < 6; ++k)
      EXPECT_NEAR(F[k], r.want[k], 1.0E-9 * 2.0E5) << r.source << " " << k;
    EXPECT_EQ(KCAPPY, 0);
  }
}

TEST(CapSpring, EveryEvaluationListsItsNodes) {
  // One increment: two nodes with half weights and arms 7.5 and 22.5 in.
  embeddedCap(1, -50.0);
  korvatest::ChannelFile out(IUOUT, "capspring_list.txt");
  Vec6 F;
  int st = 0;
  CAPFORCE(F, Vec6{0, 0.1, 0, 0, 0, 0}, st);
  ASSERT_EQ(st, 0);
  // Sums before node 1, before node 2 (15 x 200 = 3000, x 7.5) and the totals.
  EXPECT_EQ(out.text(),
            "\n"
            " REACTIONS CAP\n"
            "           4   2000.0000000000000        30.000000000000000     \n"
            " DISP    0.10000000000000001        0.0000000000000000     \n"
            " RES      200.00000000000000        0.0000000000000000     \n"
            " FORCE    0.0000000000000000        0.0000000000000000     \n"
            " MOMENT   0.0000000000000000        0.0000000000000000     \n"
            "           5   2000.0000000000000        30.000000000000000     \n"
            " DISP    0.10000000000000001        0.0000000000000000     \n"
            " RES      200.00000000000000        0.0000000000000000     \n"
            " FORCE    3000.0000000000000        0.0000000000000000     \n"
            " MOMENT   22500.000000000000        0.0000000000000000     \n"
            " FORCE    6000.0000000000000        0.0000000000000000     \n"
            " MOMENT   90000.000000000000        0.0000000000000000     \n");
}

TEST(CapSpring, TangentOfALinearSpringReproducesItsForce) {
  // On a subgrade without strength the cap's force is linear in the cap
  // displacement: K U = F(U) for any U, whatever the steps.
  embeddedCap(4, -50.0);
  const Vec6 U{0.01, 0.05, -0.03, 1.0E-4, 2.0E-4, -3.0E-4};
  korvatest::ChannelFile out(IUOUT, "capspring_tangent.txt");
  Mat6 K;
  CAPTANG(K, U);
  Vec6 F, KU;
  int st = 0;
  CAPFORCE(F, U, st);
  ASSERT_EQ(st, 0);
  MATVEC6(KU, K, U);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(KU[i], F[i], 1.0E-5 * 1.0E5) << i;
  // One array may hold the displacement and receive the force.
  Vec6 V = U;
  CAPFORCE(V, V, st);
  EXPECT_EQ(V, F);
  // The vertical and torsional rows carry nothing, and a uniform Y move is
  // resisted by ES over the whole thickness.
  EXPECT_NEAR(K[ix6(2, 2)], -ESCAP * THK, 1.0E-3);
  for (int j = 1; j <= 6; ++j) EXPECT_NEAR(K[ix6(4, j)], 0.0, 1.0E-3) << j;
}

TEST(CapSpring, CapBelowTheDeepestLayerIsFatal) {
  // The deepest layer ends 5 in above the cap bottom: node 3 (X = -10) lies
  // below it. The cap's status reaches the caller, whose earlier code stays.
  embeddedCap(3, -50.0);
  XLBOT(1) = -5.0;
  for (int before : {0, ST_DEPSIDE}) {
    korvatest::ChannelFile out(IUOUT, "capspring_deep.txt");
    Vec6 F;
    int st = before;
    CAPFORCE(F, Vec6{0, 0.1, 0, 0, 0, 0}, st);
    EXPECT_EQ(st, before == 0 ? ST_NODEDEEP : before);
    for (double f : F) EXPECT_EQ(f, 0.0);
    EXPECT_EQ(out.text(),
              "\n\n\n     **** FATAL ERROR ****\n"
              "     THE PILE LENGTH,   0.30E+02( IN), EXTENDS BELOW THE\n"
              "     BOTTOM OF THE DEEPEST LAYER.\n");
  }
  // The tangent reports nothing and enters every failed evaluation as 0.
  korvatest::ChannelFile out(IUOUT, "capspring_deep_k.txt");
  Mat6 K;
  CAPTANG(K, Vec6{0, 0.1, 0, 0, 0, 0});
  for (double k : K) EXPECT_EQ(k, 0.0);
  EXPECT_EQ(KCAPPY, 0);
}

TEST(CapSpring, NodesAndStepsOfTheCap) {
  // Cap nodes from the cap top in equal steps, the layer map by the piles'
  // rule, and a refused increment count.
  embeddedCap(3, -15.0);
  int st = 7;
  CAPNODE(st);
  ASSERT_EQ(st, 0);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(XNODE(2, i), -30.0 + 10.0 * (i - 1));
  EXPECT_EQ(LAYNOD1(2, 1), 3);
  EXPECT_EQ(LAYNOD2(2, 1), 4);
  EXPECT_EQ(XLTOP(2), XLBOT(1));
  NCAPINC = 0;
  korvatest::ChannelFile out(IUOUT, "capspring_ninc.txt");
  CAPNODE(st);
  EXPECT_EQ(st, ST_PILENODES);
  EXPECT_NE(out.text().find("THE EMBEDDED CAP HAS NO VALID NUMBER OF INCREMENTS"),
            std::string::npos);
}

TEST(CapSpring, EverySoilModelSeesTheCapAsAPileOfItsWidth) {
  // The cap has no pile property; every soil model must take it as a pile
  // of the cap's width, thickness and increments. Its twin, a pile of
  // diameter 48 in and length 30 in in 3 increments with its head at the cap
  // top, gives the moduli whose trapezoid sum the cap's force must equal.
  // Two layers of each model: ground at X = -40, the second layer from -15.
  using pyfix::Side;
  const double deg = 3.141592653589793 / 180.0;
  struct Row {
    int code;
    Side side;
  } rows[] = {
      {1, {.gam = 0.02, .c = 4.0, .e50 = 0.02}},
      {2, {.gam = 0.04, .c = 15.0, .k = 500.0, .e50 = 0.005}},
      {3, {.gam = 0.04, .c = 15.0, .k = 500.0, .e50 = 0.005}},
      {4, {.gam = 0.035, .phi = 34.0 * deg, .k = 90.0}},
      {6, {.gam = 0.05, .c = 800.0}},
      {7, {.gam = 0.03, .c = 2.0, .phi = 28.0 * deg, .e50 = 0.01}},
      {8, {.gam = 0.035, .phi = 34.0 * deg, .k = 90.0}},
      {9, {.gam = 0.05, .c = 500.0, .e50 = 0.0005, .rqd = 60.0, .er = 50000.0}},
      {10, {.gam = 0.04, .c = 20.0}},
      {11, {.gam = 0.03}},
      {12, {.gam = 0.03, .c = 20.0, .k = 300.0}},
      {13, {.gam = 0.02, .c = 5.0, .e50 = 0.02, .rqd = 0.25}},
  };
  const double Y = 0.1;
  for (const Row& r : rows) {
    pyfix::setUp(
        1, -THK, -10.0, WID, THK, 3,
        {pyfix::layer(r.code, -40.0, -15.0, r.side), pyfix::layer(r.code, -15.0, 600.0, r.side)});
    KCAPOPT = 2;
    pyfix::Nodes twin;
    twin.deflect(Y);
    ASSERT_EQ(twin.eval(), 0) << r.code;
    const double w[4] = {5.0, 10.0, 10.0, 5.0};
    double FY = 0.0;
    for (int k = 1; k <= 4; ++k) FY -= w[k - 1] * twin.es(k) * Y;

    const int IC = 2;
    IPROP(IC) = 0;
    korvatest::placeHead(IC, -THK, 0.0, 0.0);
    GROUND(IC) = GROUND(1);
    ALPHA(IC) = 0.0;
    BETA(IC) = PI / 2.0;
    NOPILE(IC) = PFAC(IC) = YFAC(IC) = 1.0;
    XX = CAPTHK = THK;
    ZZ = WID;
    NCAPINC = 3;
    int st = 0;
    const Vec6 F = capForce(Vec6{0, Y, 0, 0, 0, 0}, st);
    ASSERT_EQ(st, 0) << r.code;
    EXPECT_LT(FY, 0.0) << r.code;
    EXPECT_NEAR(F[1], FY, 1.0E-12 * std::fabs(FY)) << r.code;
  }
}

}  // namespace
