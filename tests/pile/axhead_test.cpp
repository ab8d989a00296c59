// Axial head force of a pile from its load-settlement curve: interpolation,
// movements beyond the curve ends with their warning records and counts, and
// the head force of the solution along a pile on a generated curve.
#include "pile/axhead.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "axial/axfixture.h"
#include "axial/axpile.h"
#include "axial/lscurv.h"
#include "io/channels.h"
#include "io/pilescope.h"
#include "lateral/pile2d_fixture.h"
#include "model/analysis.h"
#include "model/curves.h"
#include "model/f32.h"

using namespace korva;

namespace {

// The generated 19-point curve of property 1: pull-out to -0.9 in (-90 kips),
// compression to 0.9 in (180 kips), point 10 the origin.
void generatedCurve() {
  korvatest::setUpPlanePiles(korvatest::PlanePile{});
  NAXGPT(1) = 19;
  for (int k = 1; k <= 19; ++k) {
    const double u = 0.1 * (k - 10);
    AXGD(1, k) = u;
    AXGL(1, k) = u < 0.0 ? 1.0E5 * u : 2.0E5 * u;
  }
  ILSCRV(1) = -1;
}

double axialForce(double u, int& status) {
  NodeArray ux, px;
  ux.fill(7.0);
  px.fill(7.0);
  double pax = -1.0;
  AXHEAD(1, pax, u, ux, px, status);
  for (int p = 1; p <= MXNODE; ++p) EXPECT_EQ(ux[p] + px[p], 0.0);  // cleared, not solved
  return pax;
}

TEST(AxialHeadForce, InterpolatesTheCurve) {
  generatedCurve();
  int st = 0;
  struct Case {
    double u, pax;
  };
  const Case cases[] = {{0.0, 0.0},      {0.05, 1.0E4}, {0.25, 5.0E4},
                        {-0.35, -3.5E4}, {0.9, 1.8E5},  {-0.9, -0.9E5}};
  for (const Case& c : cases) EXPECT_NEAR(axialForce(c.u, st), c.pax, 1.0E-6) << c.u;
  EXPECT_EQ(st, 0);
  // A curve named by the input is used as it stands.
  NAXUPT(2) = 2;
  AXUD(2, 1) = -1.0;
  AXUD(2, 2) = 1.0;
  AXUL(2, 1) = -10.0;
  AXUL(2, 2) = 30.0;
  ILSCRV(1) = 2;
  KAXVAR = 1;
  EXPECT_DOUBLE_EQ(axialForce(0.5, st), 20.0);
}

TEST(AxialHeadForce, BeyondTheCurveEndsWarnsOnlyInWarningPass) {
  generatedCurve();
  int st = 0;
  korvatest::ChannelFile warn(IUWARN, "axhead_warn.txt");
  // Outside the warning pass: zero force, no record, no count.
  EXPECT_EQ(axialForce(1.2, st), 0.0);
  EXPECT_EQ(NFBEAR, 0);
  KWRNAX = 1;
  EXPECT_EQ(axialForce(0.0, st), 0.0);  // no movement, no record
  EXPECT_EQ(axialForce(-0.9, st), -0.9E5);
  EXPECT_EQ(axialForce(1.2, st), 0.0);
  EXPECT_EQ(axialForce(-0.95, st), 0.0);
  NAXGPT(1) = 1;  // a curve of one point counts as a bearing failure at limit 0
  EXPECT_EQ(axialForce(0.1, st), 0.0);
  EXPECT_EQ(NFBEAR, 2);
  EXPECT_EQ(NFPULL, 1);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(warn.text(),
            "\n"
            "     ** WARNING **  APPARENT FAILURE IN BEARING       PILE GROUP    1\n"
            "                    AX. DISP.=  0.1200E+01 >   0.9000E+00     AX. FORCE=  "
            "0.0000E+00\n"
            "\n"
            "     ** WARNING **  APPARENT FAILURE IN PULL OUT      PILE GROUP    1\n"
            "                    AX. DISP.= -0.9500E+00 >  -0.9000E+00     AX. FORCE=  "
            "0.0000E+00\n"
            "\n"
            "     ** WARNING **  APPARENT FAILURE IN BEARING       PILE GROUP    1\n"
            "                    AX. DISP.=  0.1000E+00 >   0.0000E+00     AX. FORCE=  "
            "0.0000E+00\n");
}

// The stepping's judgement of a converged state names the same piles as
// the warning records: a movement exactly at an end of the curve lies on
// it, one beyond either end does not, and no movement is judged on no
// curve at all; nothing is written or counted.
TEST(AxialHeadForce, CurveEndTellsWhichEndAMovementPassed) {
  generatedCurve();
  KWRNAX = 1;
  NFBEAR = 0;
  NFPULL = 0;
  const struct {
    double u;
    int end;
  } rows[] = {{0.0, 0}, {0.5, 0}, {0.9, 0}, {0.9000001, PWBEAR}, {-0.9, 0}, {-0.95, PWPULL}};
  for (const auto& r : rows) EXPECT_EQ(axialCurveEnd(1, r.u), r.end) << r.u;
  NAXGPT(1) = 1;
  EXPECT_EQ(axialCurveEnd(1, 0.1), PWBEAR);
  EXPECT_EQ(axialCurveEnd(1, 0.0), 0);
  EXPECT_EQ(NFBEAR + NFPULL, 0);
  KWRNAX = 0;
}

// A pile that takes no tension, on a user curve (-0.005, e), (0, 0),
// (0.01, 1000), (0.05, 1500) (in, lb) whose pull-out end e a front end may
// write as round-off of 0: the judgement of a pile lifted past that end is
// continuous in e. An end within kEndLoadNoise (1E-6) of the peak of 1,500
// carries no load, as one at exactly 0; a real tension (1 % of the peak)
// is judged as ever. The rows step from 0 through round-off to the bound
// (exactly at it, and one unit of round-off either side), then past it.
TEST(AxialHeadForce, EndWithinRoundOffOfZeroLoadCarriesNone) {
  generatedCurve();
  NAXUPT(1) = 4;
  const double d[4] = {-0.005, 0.0, 0.01, 0.05}, l[4] = {0.0, 0.0, 1000.0, 1500.0};
  for (int k = 1; k <= 4; ++k) {
    AXUD(1, k) = d[k - 1];
    AXUL(1, k) = l[k - 1];
  }
  ILSCRV(1) = 1;
  const double edge = kEndLoadNoise * 1500.0;
  const struct Row {
    const char* what;
    double end;  // load of the pull-out end, lb
    bool carries;
  } rows[] = {
      {"none", 0.0, false},
      {"round-off, as a front end wrote it", -1.5E-9, false},
      {"round-off of the other sign", 1.5E-9, false},
      {"just inside the bound", -0.999 * edge, false},
      {"at the bound", -edge, false},
      {"one unit of round-off inside", std::nextafter(-edge, 0.0), false},
      {"one unit of round-off outside", std::nextafter(-edge, -1.0), true},
      {"just outside the bound", -1.001 * edge, true},
      {"a real tension, 1 % of the peak", -15.0, true},
  };
  for (const Row& r : rows) {
    AXUL(1, 1) = r.end;
    EXPECT_EQ(endCarriesLoad(r.end, 1500.0), r.carries) << r.what;
    EXPECT_EQ(axialCurveEnd(1, -0.006), r.carries ? PWPULL : 0) << r.what;
    EXPECT_EQ(axialCurveEnd(1, 0.06), PWBEAR) << r.what;
    const AxialCurveEnds e = axialCurveEnds(1);
    EXPECT_TRUE(e.curve && e.lastCarries && e.first == -0.005 && e.last == 0.05) << r.what;
    EXPECT_EQ(e.firstCarries, r.carries) << r.what;
    // The warning pass names the pile by the same judgement: lifting off
    // an end that carries nothing, or failing in pull-out; a count of the
    // pull-outs either way.
    korvatest::ChannelFile warn(IUWARN, "axhead_lift.txt");
    NFPULL = 0;
    KWRNAX = 1;
    int st = 0;
    EXPECT_EQ(axialForce(-0.006, st), 0.0) << r.what;
    KWRNAX = 0;
    EXPECT_EQ(NFPULL, 1) << r.what;
    const std::string t = warn.text();
    EXPECT_NE(t.find(r.carries ? "APPARENT FAILURE IN PULL OUT" : "LIFTS OFF, TAKES NO TENSION"),
              std::string::npos)
        << r.what << t;
    EXPECT_NE(t.find(r.carries ? "-0.6000E-02 >  -0.5000E-02" : "-0.6000E-02 <  -0.5000E-02"),
              std::string::npos)
        << r.what << t;
  }
  NFPULL = 0;
  // The pull-out end is the curve's peak: the bound scales with it.
  AXUL(1, 1) = -2000.0;
  AXUL(1, 4) = 0.001;
  EXPECT_FALSE(axialCurveEnds(1).lastCarries);
  EXPECT_EQ(axialCurveEnd(1, 0.06), 0);
  EXPECT_EQ(axialCurveEnd(1, -0.006), PWPULL);
}

// A movement that a diverged iteration carried beyond any use: not finite,
// or more than 1E10 times the curve's reach; a curve that reaches nowhere
// judges only the number's finiteness.
TEST(AxialHeadForce, MovementBeyondUseIsNonFiniteOrPastTenBillionTimesTheReach) {
  const struct Row {
    double u, reach;
    bool beyond;
  } rows[] = {{0.1184E+32, 0.0586, true},
              {-0.2408E+38, 0.0586, true},
              {kBeyondUse * 0.0586 * 1.000001, 0.0586, true},
              {-kBeyondUse * 0.0586 * 0.999999, 0.0586, false},
              {-0.8927E+06, 0.2277, false},
              {std::numeric_limits<double>::infinity(), 1.0, true},
              {std::numeric_limits<double>::quiet_NaN(), 1.0, true},
              {1.0E30, 0.0, false},
              {-std::numeric_limits<double>::infinity(), 0.0, true}};
  for (const Row& r : rows) EXPECT_EQ(movementBeyondUse(r.u, r.reach), r.beyond) << r.u;
}

// A twist that a diverged iteration carried beyond any use: as a movement,
// or past a whole turn of the pile head, whatever the torque curve's reach
// (0.89E6 rad and 882 rad under a vertical push, on curves that reach 0.23
// and 0.20 rad). Rows at the turn, one round-off either side, and below it.
TEST(AxialHeadForce, TwistBeyondUseIsAlsoPastAWholeTurn) {
  const struct Row {
    double t, reach;
    bool beyond;
  } rows[] = {{-0.8927E+06, 0.2277, true},
              {-0.8820E+03, 0.1991, true},
              {kWholeTurn, 0.2, false},
              {-kWholeTurn, 0.2, false},
              {std::nextafter(kWholeTurn, 10.0), 0.2, true},
              {std::nextafter(-kWholeTurn, -10.0), 0.2, true},
              {std::nextafter(kWholeTurn, 0.0), 0.2, false},
              {3.0, 0.2, false},
              {-0.25, 0.2, false},
              {std::numeric_limits<double>::quiet_NaN(), 0.2, true},
              {kBeyondUse * 1.0E-12 * 1.000001, 1.0E-12, true}};
  for (const Row& r : rows) EXPECT_EQ(twistBeyondUse(r.t, r.reach), r.beyond) << r.t;
  EXPECT_FALSE(movementBeyondUse(-0.8820E+03, 0.1991));
}

}  // namespace

namespace {

// Torque-rotation user curve 1 of the pile: (-0.01, -300), (-0.002, 100),
// (0.02, 1200), so that a zero twist has a moment of 200 of its own.
double torque(double twist) {
  const Vec6 ul{9.0, 9.0, 9.0, twist, 9.0, 9.0};
  double tq = -1.0;
  TORHEAD(1, tq, ul);
  return tq;
}

void torqueCurve() {
  korvatest::setUpPlanePiles(korvatest::PlanePile{});
  IANTYP = 3;
  NTQUPT(1) = 3;
  const double r[3] = {-0.01, -0.002, 0.02}, t[3] = {-300.0, 100.0, 1200.0};
  for (int k = 1; k <= 3; ++k) {
    TQUR(1, k) = r[k - 1];
    TQUT(1, k) = t[k - 1];
  }
  ITRCRV(1) = 1;
}

TEST(TorsionHeadMoment, InterpolatesAndLooksUpZeroTwistLikeAnyOther) {
  torqueCurve();
  KWRNAX = 1;
  EXPECT_DOUBLE_EQ(torque(0.0), 200.0);  // 0.002 / 0.022 of 1100 above 100
  EXPECT_DOUBLE_EQ(torque(-0.006), -100.0);
  EXPECT_EQ(torque(0.02), 1200.0);  // both ends lie on the curve
  EXPECT_EQ(torque(-0.01), -300.0);
  // A generated curve of the pile's property by a curve number <= 0.
  NTQGPT(1) = 2;
  TQGR(1, 1) = -1.0;
  TQGR(1, 2) = 1.0;
  TQGT(1, 1) = -5.0;
  TQGT(1, 2) = 5.0;
  ITRCRV(1) = -1;
  EXPECT_EQ(torque(0.5), 2.5);
  EXPECT_EQ(NFTORS, 0);
}

TEST(TorsionHeadMoment, TwistOffTheCurveWarnsAsTorsionInWarningPassOnly) {
  torqueCurve();
  korvatest::ChannelFile warn(IUWARN, "torhead_warn.txt");
  EXPECT_EQ(torque(0.03), 0.0);
  EXPECT_EQ(NFTORS, 0);
  KWRNAX = 1;
  EXPECT_EQ(torque(0.03), 0.0);
  EXPECT_EQ(torque(-0.05), 0.0);
  // A curve starting above zero twist: zero twist is a failure at X(1).
  NTQUPT(1) = 2;
  TQUR(1, 1) = 0.001;
  TQUR(1, 2) = 0.02;
  EXPECT_EQ(torque(0.0), 0.0);
  EXPECT_EQ(NFTORS, 3);
  EXPECT_EQ(NFBEAR + NFPULL, 0);
  const std::string text = warn.text();
  const std::string rec =
      "\n"
      "     ** WARNING **  APPARENT FAILURE IN TORSION       PILE GROUP    1\n"
      "                    ROTATION =  0.3000E-01 >   0.2000E-01     T. MOMENT=  0.0000E+00\n"
      "\n"
      "     ** WARNING **  APPARENT FAILURE IN TORSION       PILE GROUP    1\n"
      "                    ROTATION = -0.5000E-01 >  -0.1000E-01     T. MOMENT=  0.0000E+00\n"
      "\n"
      "     ** WARNING **  APPARENT FAILURE IN TORSION       PILE GROUP    1\n"
      "                    ROTATION =  0.0000E+00 >   0.1000E-02     T. MOMENT=  0.0000E+00\n";
  EXPECT_EQ(text, rec);
  // Every record is three lines of 69 and 84 characters after the empty one.
  EXPECT_EQ(text.find('\n', 1) - 1, 69u);
}

TEST(AxialHeadForce, ThreeDimensionalBearingTextEndsWithAComma) {
  generatedCurve();
  IANTYP = 3;
  KWRNAX = 1;
  korvatest::ChannelFile warn(IUWARN, "axhead3d_warn.txt");
  int st = 0;
  EXPECT_EQ(axialForce(1.25, st), 0.0);
  EXPECT_EQ(warn.text(),
            "\n"
            "     ** WARNING **  APPARENT FAILURE IN BEARING    ,  PILE GROUP    1\n"
            "                    AX. DISP.=  0.1250E+01 >   0.9000E+00     AX. FORCE=  "
            "0.0000E+00\n");
}

}  // namespace

namespace {

// A driven pile in an elastic subgrade on the curve generated for its
// property (the property's load-settlement table, and the 19-point curve the
// input echo builds from it), in a case with the variation of axial load
// along the piles and an axial load factor of 2.
struct AxialHeadForceAlongPile : korvatest::AxialFixture {
  void SetUp() override {
    AxialFixture::SetUp();
    soil({korvatest::Layer{.code = 12, .top = 0.0, .bot = 200.0, .fs = 10.0, .qt = 100.0}});
    const double area = 113.09733552923255;
    pile(1, 1, 100.0, 10, 12.0, area, 1.0e9 / area);
    row(1, 1);
    NAXPT = 19;
    BranchPts a1{}, b1{}, a2{}, b2{};
    int ist = 0, n = 0;
    LSCURV(1, 1, 1, ist, n, a1, b1);
    LSCURV(1, 2, 1, ist, n, a2, b2);
    ASSERT_EQ(ist, 0);
    for (int j = 1; j <= 9; ++j) {
      AXGD(1, j) = -b1[10 - j];
      AXGL(1, j) = -a1[10 - j];
      AXGD(1, 10 + j) = b2[j];
      AXGL(1, 10 + j) = a2[j];
    }
    NAXGPT(1) = 19;
    ILSCRV(1) = -1;
    FACTAX(1) = 2.0;
    KAXVAR = 1;
  }
  // The head force of the solution along the pile for the head movement u.
  static double alongPile(double u) {
    AxialWork w;
    NodeArray ux{}, px{};
    int ist = 0;
    TZSIDE(1, 1, u, ist, w);
    QWTIP(1, 1, u, ist, w);
    AXPILE(1, 1, u, ist, 19, ux, px, w);
    EXPECT_EQ(ist, 0);
    return px[1 + NODOFF];
  }
};

TEST_F(AxialHeadForceAlongPile, HeadMovementBelowTheSolutionsResolutionIsItsOwnHeadForce) {
  // Below 1.0E-25 (as a single-precision constant, 1.0000000195E-25) the
  // head force is the movement itself; the distributions stay those of the
  // solution, times the load factor. From the constant on, the solution's
  // head force.
  struct Case {
    double u;
    bool own;
  };
  const Case cases[] = {{1.0E-26, true},         {-3.0E-26, true},      {1.00000001E-25, true},
                        {-1.00000001E-25, true}, {f32(1.0E-25), false}, {-2.0E-25, false},
                        {1.0E-3, false}};
  for (const Case& c : cases) {
    const double along = alongPile(c.u);
    NodeArray ux, px;
    double pax = 0.0;
    int ist = 0;
    AXHEAD(1, pax, c.u, ux, px, ist);
    ASSERT_EQ(ist, 0) << c.u;
    EXPECT_EQ(px[1 + NODOFF], 2.0 * along) << c.u;
    EXPECT_EQ(pax, c.own ? c.u : along) << c.u;
    // The solution's head force is another number: the two are told apart.
    EXPECT_NE(along, c.u) << c.u;
  }
}

}  // namespace
