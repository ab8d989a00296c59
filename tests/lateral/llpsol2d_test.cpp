// Plane laterally loaded pile: closed forms of a beam on an elastic
// foundation, the head conditions, the head-shear quadrature, the iteration
// limits, and the stores of the print and stiffness passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "io/channels.h"
#include "io/status.h"
#include "lateral/pile2d_fixture.h"
#include "lateral/scheme_reference.h"
#include "model/curves.h"
#include "model/envelope.h"

using namespace korva;
using korvatest::HeadForce;
using korvatest::PlanePile;

namespace {

// Long pile (lambda L = 12.6) on a constant modulus k: the semi-infinite
// beam on an elastic foundation (Hetenyi), lambda = (k / 4EI)^(1/4).
// Fixed head, deflection y0: V0 = k y0 / lambda, M0 = 2 EI lambda^2 y0.
// Free head: V0 = k y0 / (2 lambda), M0 = 0.
struct Closed {
  double v, m;
};
Closed hetenyi(const PlanePile& g, double k, double y0, bool fixed) {
  const double lam = std::pow(k / (4.0 * g.ei), 0.25);
  if (fixed) return {k * y0 / lam, 2.0 * g.ei * lam * lam * y0};
  return {k * y0 / (2.0 * lam), 0.0};
}

TEST(PlaneLateralPile, LongPileMatchesBeamOnElasticFoundationAtSecondOrder) {
  for (int connect : {2, 1}) {
    double errV[3], errM[3];
    const int incs[3] = {25, 50, 100};
    for (int i = 0; i < 3; ++i) {
      PlanePile g;
      g.ninc = incs[i];
      g.connect = connect;
      korvatest::setUpPlanePiles(g);
      const HeadForce r = korvatest::solveLateral(1, 0.5, 0.0);
      ASSERT_EQ(r.status, 0);
      EXPECT_EQ(llpSolves(1), 2);  // a linear spring closes on the second solve
      const Closed c = hetenyi(g, 1000.0, 0.5, connect == 2);
      errV[i] = r.v - c.v;
      errM[i] = r.m - c.m;
      // Within the difference of the scheme: 1 % at lambda h = 0.126.
      if (g.ninc == 100) {
        EXPECT_NEAR(r.v, c.v, 0.01 * c.v);
        if (connect == 2) {
          EXPECT_NEAR(r.m, c.m, 0.01 * c.m);
        }
      }
      if (connect == 1) {
        EXPECT_NEAR(r.m, 0.0, 1.0E-6 * c.v * g.length);
      }
    }
    // Second-order scheme: the error falls about fourfold as h halves
    // (closer to 4 on the finer pair).
    for (int i = 0; i < 2; ++i) {
      const double tol = i == 0 ? 0.6 : 0.2;
      EXPECT_NEAR(errV[i] / errV[i + 1], 4.0, tol) << "connection " << connect;
      if (connect == 2) {
        EXPECT_NEAR(errM[i] / errM[i + 1], 4.0, tol);
      }
    }
  }
}

TEST(PlaneLateralPile, BandedSolveMatchesDenseReference) {
  // Tapered stiffness, axial compression and an imposed head slope: the
  // difference system with its head and tip rows, solved densely, gives the
  // deflections of the banded elimination.
  PlanePile g;
  g.ninc = 30;
  korvatest::setUpPlanePiles(g);
  PSECT.EIZT(1, 1) = 4.0E10;
  PSECT.EIZB(1, 1) = 1.0E10;
  KPASS = 1;
  NENVCAS = 1;
  const double y0 = 0.3, r0 = -0.004, pax = 2.0E5;
  const HeadForce r = korvatest::solveLateral(1, y0, r0, pax);
  ASSERT_EQ(r.status, 0);

  korvatest::Scheme sc = korvatest::taperedPile(g.ninc, g.length, 4.0E10, 1.0E10, pax, 1000.0);
  sc.y0 = y0;
  sc.slope = r0;
  const std::vector<double> y = korvatest::schemeDeflections(sc);
  const int t = g.ninc + 4;
  for (int p = 4; p <= t; ++p) EXPECT_NEAR(PNVAL(1, p, 2), y[p], 1.0E-9 * y0) << p;
  EXPECT_NEAR(PTOP(1, 16), r0, 1.0E-12);
}

TEST(PlaneLateralPile, ZeroHeadMovementGivesZeroForcesOnSecondSolve) {
  korvatest::setUpPlanePiles(PlanePile{});
  const HeadForce r = korvatest::solveLateral(1, 0.0, 0.0);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.v, 0.0);
  EXPECT_EQ(r.m, 0.0);
  EXPECT_EQ(llpSolves(1), 2);
}

TEST(PlaneLateralPile, ChangeOfExactlyTheToleranceDoesNotClose) {
  // Without head movement every solve gives zero deflections, a change of
  // exactly 0 between solves: it closes under any positive tolerance and
  // never under a tolerance of 0, the test being strictly "less than".
  struct Case {
    double tol;
    int solves, kfail;
  };
  for (const Case c : {Case{1.0E-30, 2, 0}, Case{0.0, 5, 1}}) {
    korvatest::setUpPlanePiles(PlanePile{});
    TOLPIL = c.tol;
    MAXITLLP = 5;
    const HeadForce r = korvatest::solveLateral(1, 0.0, 0.0);
    EXPECT_EQ(r.status, 0) << c.tol;
    EXPECT_EQ(llpSolves(1), c.solves) << c.tol;
    EXPECT_EQ(KFAIL, c.kfail) << c.tol;
  }
}

TEST(PlaneLateralPile, LinearUserCurvesMatchTheSubgradeOfTheSameModulus) {
  // A user curve set of one linear curve p = 1000 y serving the whole pile
  // is the elastic subgrade of the fixture. The user-curve branch starts
  // from the moduli (k - 1) h, so its second solve differs from the first
  // and the third closes; the closed answer is the subgrade's.
  korvatest::setUpPlanePiles(PlanePile{});
  const HeadForce subgrade = korvatest::solveLateral(1, 0.5, 0.0);
  ASSERT_EQ(llpSolves(1), 2);
  KPYIN = 1;
  IPYSET(1) = 1;
  NPYCRV(1) = 1;
  NPYPT(1, 1) = 2;
  PYY(1, 1, 1) = 0.0;  // X of the curve
  PYY(1, 1, 2) = 0.0;
  PYY(1, 1, 3) = 10.0;
  PYP(1, 1, 2) = 0.0;
  PYP(1, 1, 3) = 1.0E4;
  const HeadForce user = korvatest::solveLateral(1, 0.5, 0.0);
  ASSERT_EQ(user.status, 0);
  EXPECT_EQ(llpSolves(1), 3);
  EXPECT_EQ(KFAIL, 0);
  EXPECT_NEAR(user.v, subgrade.v, 1.0E-9 * subgrade.v);
  EXPECT_NEAR(user.m, subgrade.m, 1.0E-9 * subgrade.m);
}

TEST(PlaneLateralPile, SoilModelFailureEndsTheCallWithItsStatus) {
  // Sand without a friction angle: the p-y evaluation refuses it (30), and
  // the lateral solution returns at once with its outputs unwritten.
  korvatest::setUpPlanePiles(PlanePile{});
  KSOIL(1) = 4;
  KPASS = 1;
  NENVCAS = 1;
  PTOP(1, 15) = -7.0;
  korvatest::LateralCall c;
  c.y0 = 0.5;
  c.before = 123.0;
  const HeadForce r = korvatest::solveLateral(1, c);
  EXPECT_EQ(r.status, 30);
  EXPECT_EQ(r.v, 123.0);
  EXPECT_EQ(r.m, 123.0);
  EXPECT_EQ(PTOP(1, 15), -7.0);  // nothing stored
  EXPECT_EQ(KFAIL, 0);
}

TEST(PlaneLateralPile, HeadConditionsOfTheConnectionCodes) {
  // Print pass so that the head slope and the head deflection are stored.
  struct Case {
    int connect;
    double spy;
    const char* source;
  };
  const Case cases[] = {{1, 0.0, "zero moment"},
                        {3, 0.0, "spring of zero stiffness = code 1"},
                        {2, 0.0, "imposed slope"}};
  double freeV = 0.0;
  for (const Case& c : cases) {
    PlanePile g;
    g.connect = c.connect;
    korvatest::setUpPlanePiles(g);
    SPy(1) = c.spy;
    KPASS = 1;
    NENVCAS = 1;
    const double y0 = 0.3, r0 = -0.002;
    const HeadForce r = korvatest::solveLateral(1, y0, r0);
    ASSERT_EQ(r.status, 0) << c.source;
    EXPECT_EQ(PTOP(1, 15), y0) << c.source;  // the head deflection is imposed exactly
    if (c.connect != 2) {
      EXPECT_NEAR(r.m, 0.0, 1.0E-6 * std::fabs(r.v) * 10.0) << c.source;
      if (freeV == 0.0) freeV = r.v;
      EXPECT_DOUBLE_EQ(r.v, freeV) << c.source;
    } else {
      EXPECT_NEAR(PTOP(1, 16), r0, 1.0E-12) << c.source;
    }
  }
}

TEST(PlaneLateralPile, StiffHeadSpringApproachesImposedSlope) {
  PlanePile g;
  g.connect = 2;
  korvatest::setUpPlanePiles(g);
  const HeadForce fixed = korvatest::solveLateral(1, 0.3, 0.001);
  g.connect = 3;
  korvatest::setUpPlanePiles(g);
  SPy(1) = 1.0E16;
  const HeadForce spring = korvatest::solveLateral(1, 0.3, 0.001);
  EXPECT_NEAR(spring.v, fixed.v, 1.0E-5 * std::fabs(fixed.v));
  EXPECT_NEAR(spring.m, fixed.m, 1.0E-5 * std::fabs(fixed.m));
}

TEST(PlaneLateralPile, HeadShearIsTrapezoidSumOfSoilReactions) {
  // A pile far stiffer than the soil translates rigidly: every node moves y0,
  // and the trapezoid rule gives V = k y0 L exactly (a plain node sum would
  // give k y0 (L + h)).
  PlanePile g;
  g.ei = 1.0E18;
  g.ninc = 20;
  korvatest::setUpPlanePiles(g);
  KPASS = 1;
  NENVCAS = 1;
  const HeadForce r = korvatest::solveLateral(1, 0.25, 0.0);
  ASSERT_EQ(r.status, 0);
  EXPECT_NEAR(r.v, 1000.0 * 0.25 * g.length, 1.0E-4 * r.v);
  // The same quadrature over the stored soil reactions of any solution.
  g.ei = 1.0E10;
  korvatest::setUpPlanePiles(g);
  KPASS = 1;
  NENVCAS = 1;
  const HeadForce s = korvatest::solveLateral(1, 0.25, 0.0);
  const double h = g.length / g.ninc;
  double sum = 0.5 * PNVAL(1, 4, 15) + 0.5 * PNVAL(1, g.ninc + 4, 15);
  for (int p = 5; p < g.ninc + 4; ++p) sum += PNVAL(1, p, 15);
  EXPECT_NEAR(s.v, h * sum, 1.0E-12 * std::fabs(s.v));
}

TEST(PlaneLateralPile, IterationLimitReportsNoClosure) {
  korvatest::setUpPlanePiles(PlanePile{});
  MAXITLLP = 1;
  korvatest::ChannelFile out(IUOUT, "llp2d_out.txt");
  korvatest::LateralCall c;
  c.y0 = 0.5;
  c.before = 123.0;
  const HeadForce r = korvatest::solveLateral(1, c);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(KFAIL, 1);
  EXPECT_EQ(r.v, 123.0);  // outputs untouched
  EXPECT_EQ(r.m, 123.0);
  EXPECT_EQ(out.text(),
            "\n\n     ** WARNING **  NO CLOSURE OF A LLP AFTER     1  ITERATIONS          "
            "PILE GROUP    1\n");
}

// Deflections that are not numbers end the solution at once, as a singular
// solve does, whatever the iteration limit: a NaN head movement under the
// largest limit the input can give closes nothing and returns at the first
// solve with the outputs untouched.
TEST(PlaneLateralPile, NonFiniteDeflectionsEndTheSolutionAtOnce) {
  korvatest::setUpPlanePiles(PlanePile{});
  korvatest::softClayLayer();
  MAXITLLP = 2147483647;
  korvatest::ChannelFile out(IUOUT, "llp2d_nan.txt");
  korvatest::LateralCall c;
  c.y0 = std::numeric_limits<double>::quiet_NaN();
  c.before = 123.0;
  const HeadForce r = korvatest::solveLateral(1, c);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(KFAIL, KF_NOCLOSE);
  EXPECT_EQ(r.v, 123.0);
  EXPECT_EQ(r.m, 123.0);
  EXPECT_EQ(llpSolves(1), 0);
  EXPECT_NE(out.text().find("NO CLOSURE OF A LLP AFTER     0  ITERATIONS"), std::string::npos);
}

TEST(PlaneLateralPile, SoftClayIteratesToClosure) {
  korvatest::setUpPlanePiles(PlanePile{});
  korvatest::softClayLayer();
  const HeadForce r = korvatest::solveLateral(1, 1.0, 0.0);
  EXPECT_EQ(r.status, 0);
  EXPECT_GT(llpSolves(1), 3);
  EXPECT_EQ(KFAIL, 0);
  // Softening soil: half the head deflection takes more than half the shear.
  const HeadForce half = korvatest::solveLateral(1, 0.5, 0.0);
  EXPECT_GT(r.v, 0.0);
  EXPECT_GT(half.v, 0.5 * r.v);
  EXPECT_LT(half.v, r.v);
}

TEST(PlaneLateralPile, FinerClosureCarriesAClosedSolutionOn) {
  // Soft clay, the head pushed 1 in, TOLPIL 1.0E-4 in: closed at TOLPIL the
  // head forces are rough by what TOLPIL lets the deflections move, against
  // the solution closed at 1.0E-13 in. A finer closure of 0, of TOLPIL itself
  // or above it changes nothing, solve for solve; one of 1.0E-10 in goes on
  // from the closure at TOLPIL to forces a thousand times nearer the close
  // solution; one that cannot be met (1.0E-14 in) ends at the solve limit as
  // closed, with no warning; a limit below the closure at TOLPIL fails the
  // solution as it fails without a finer closure.
  korvatest::setUpPlanePiles(PlanePile{});
  korvatest::softClayLayer();
  korvatest::LateralCall c;
  c.y0 = 1.0;
  TOLPIL = 1.0E-13;
  const HeadForce close = korvatest::solveLateral(1, c);
  ASSERT_EQ(close.status, 0);
  TOLPIL = 1.0E-4;
  const HeadForce coarse = korvatest::solveLateral(1, c);
  ASSERT_EQ(coarse.status, 0);
  const int solves = llpSolves(1);
  auto off = [&](const HeadForce& f) {
    return std::max(std::fabs(f.v - close.v), std::fabs(f.m - close.m) / 100.0);
  };
  EXPECT_GT(off(coarse), 1.0E-5 * std::fabs(close.v));
  for (const double tolfine : {0.0, 1.0E-4, 1.0}) {
    c.tolfine = tolfine;
    const HeadForce f = korvatest::solveLateral(1, c);
    EXPECT_EQ(llpSolves(1), solves) << tolfine;
    EXPECT_EQ(f.v, coarse.v) << tolfine;
    EXPECT_EQ(f.m, coarse.m) << tolfine;
  }
  c.tolfine = 1.0E-10;
  const HeadForce fine = korvatest::solveLateral(1, c);
  EXPECT_EQ(fine.status, 0);
  EXPECT_GT(llpSolves(1), solves);
  EXPECT_LT(off(fine), 1.0E-3 * off(coarse));

  korvatest::ChannelFile out(IUOUT, "llp2d_fine_out.txt");
  c.tolfine = 1.0E-14;
  MAXITLLP = solves + 1;
  const HeadForce limit = korvatest::solveLateral(1, c);
  EXPECT_EQ(limit.status, 0);
  EXPECT_EQ(llpSolves(1), solves + 1);
  EXPECT_EQ(KFAIL, 0);
  EXPECT_LT(off(limit), off(coarse));
  c.tolfine = 1.0E-10;
  MAXITLLP = solves - 1;
  c.before = 123.0;
  const HeadForce failed = korvatest::solveLateral(1, c);
  EXPECT_EQ(KFAIL, KF_NOCLOSE);
  EXPECT_EQ(failed.v, 123.0);
  EXPECT_EQ(failed.m, 123.0);
  EXPECT_NE(out.text().find("NO CLOSURE OF A LLP AFTER"), std::string::npos);
}

TEST(PlaneLateralPile, ZeroBendingStiffnessIsFatal) {
  PlanePile g;
  g.ei = 0.0;
  korvatest::setUpPlanePiles(g);
  const HeadForce r = korvatest::solveLateral(1, 0.5, 0.0);
  EXPECT_EQ(r.status, 222);
}

TEST(PlaneLateralPile, SectionWithoutAreaIsRefusedWhereStressesAreStored) {
  // The iteration does not need the area; the print and stiffness passes
  // divide the axial force by it, which would store no number (0 / 0 here).
  for (const int pass : {0, 1, 2}) {
    korvatest::setUpPlanePiles(PlanePile{});
    PSECT.AREAT(1, 1) = PSECT.AREAB(1, 1) = 0.0;
    KPASS = pass;
    NENVCAS = 1;
    korvatest::ChannelFile out(IUOUT, "llp2d_area.txt");
    const HeadForce r = korvatest::solveLateral(1, 0.5, 0.0);
    const std::string text = out.text();
    if (pass == 0) {
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(text, "");
    } else {
      EXPECT_EQ(r.status, 223) << pass;
      EXPECT_EQ(text,
                "\n\n     **** FATAL ERROR ****\n"
                "     THE SECTION AREA OF PILE GROUP    1 IS ZERO OR NEGATIVE AT A NODE.\n")
          << pass;
      EXPECT_EQ(PTOP(1, 7), 0.0);
    }
  }
}

TEST(PlaneLateralResults, PrintPassStoresPileTopAndAlongPileValues) {
  PlanePile g;
  g.ninc = 40;
  korvatest::setUpPlanePiles(g);
  KPASS = 1;
  NENVCAS = 1;
  const double pax = 5.0E4;
  korvatest::LateralCall call;
  call.y0 = 0.4;
  call.pax = pax;
  call.u = 0.01;
  HeadForce r = korvatest::solveLateral(1, call);
  ASSERT_EQ(r.status, 0);
  double v = r.v, m = r.m;
  // Vertical pile: cap-axis displacements are the axial and lateral ones.
  EXPECT_EQ(PTOP(1, 1), 0.01);
  EXPECT_EQ(PTOP(1, 2), 0.4);
  EXPECT_EQ(PTOP(1, 14), 0.01);
  EXPECT_EQ(PTOP(1, 17), pax);
  EXPECT_EQ(PTOP(1, 18), v);
  EXPECT_EQ(PTOP(1, 6), m);
  EXPECT_EQ(PTOP(1, 19), m);
  // The head moment of the pile top and of node 1 along the pile differ in sign.
  EXPECT_EQ(PNVAL(1, 4, 9), -m);
  for (int p = 4; p <= g.ninc + 4; ++p) {
    EXPECT_EQ(PNVAL(1, p, 18), pax);  // no axial variation: PAX at every node
    EXPECT_EQ(PNVAL(1, p, 1), 0.0);
    EXPECT_EQ(PNVAL(1, p, 6), PNVAL(1, p, 2));
    EXPECT_EQ(PNVAL(1, p, 24), 0.0);  // ratios for combinations only
    EXPECT_EQ(PNVAL(1, p, 20), g.ei);
  }
  // Head stress: |M| c / I + |P| / A.
  const double iz = g.ei / g.e;
  EXPECT_DOUBLE_EQ(PTOP(1, 7), std::fabs(m) * 12.0 / iz + pax / 100.0);
  // First folded case: both envelopes hold the current values.
  for (int c = 1; c <= 7; ++c) {
    EXPECT_EQ(ENVMIN.ENVTOP1(1, c), PTOP(1, c));
    EXPECT_EQ(ENVMAX.ENVTOP2(1, c), PTOP(1, 13 + c));
  }
  EXPECT_EQ(ENVMAX.ENVPILE(1, 4, 9), -m);
  // A combination with resistance factors reports |M| / Mn / 0.9, |V| / Vn / 0.75.
  ICOMB = 1;
  BENDRF = 0.9;
  SHEARRF = 0.75;
  NENVCAS = 2;
  r = korvatest::solveLateral(1, call);
  m = r.m;
  EXPECT_DOUBLE_EQ(PNVAL(1, 4, 24), std::fabs(m) / g.mn / 0.9);
  EXPECT_DOUBLE_EQ(PNVAL(1, 6, 25), std::fabs(PNVAL(1, 6, 12)) / g.vn / 0.75);
}

TEST(PlaneLateralResults, AxialVariationFollowsDistributionOfGeneratedCurvesOnly) {
  PlanePile g;
  g.ninc = 10;
  korvatest::setUpPlanePiles(g);
  KPASS = 1;
  NENVCAS = 1;
  KAXVAR = 1;
  korvatest::LateralCall call;
  call.y0 = 0.4;
  call.pax = 1.0E5;
  call.u = 0.1;
  NodeArray &ux = call.ux, &px = call.px;
  for (int p = 4; p <= 14; ++p) {
    ux[p] = 0.1 - 0.005 * (p - 4);
    px[p] = 1.0E5 - 5.0E3 * (p - 4);
  }
  struct Case {
    int curve;
    bool follows;
  } cases[] = {{-1, true}, {3, false}};
  for (const Case& c : cases) {
    ILSCRV(1) = c.curve;
    ASSERT_EQ(korvatest::solveLateral(1, call).status, 0);
    for (int p = 4; p <= 14; ++p) {
      EXPECT_EQ(PNVAL(1, p, 18), c.follows ? px[p] : 1.0E5) << c.curve;
      EXPECT_EQ(PNVAL(1, p, 1), c.follows ? ux[p] : 0.0) << c.curve;
    }
  }
}

TEST(PlaneLateralResults, StiffnessIsLookedUpFromEachPilesOwnHead) {
  // Two sections of different E I; the second pile's head lies 100 in lower.
  PlanePile g;
  g.npiles = 2;
  g.ninc = 10;
  korvatest::setUpPlanePiles(g);
  NSECT(1) = 2;
  PSECT.TO(1, 1) = 400.0;
  PSECT.FROM(1, 2) = 400.0;
  PSECT.TO(1, 2) = 1000.0;
  PSECT.EIZT(1, 2) = PSECT.EIZB(1, 2) = 5.0E9;
  PSECT.IZT(1, 2) = PSECT.IZB(1, 2) = 5.0E9 / g.e;
  PSECT.DIAT(1, 2) = PSECT.DIAB(1, 2) = g.dia;
  PSECT.AREAT(1, 2) = PSECT.AREAB(1, 2) = 100.0;
  XHEAD(2) = 100.0;
  KPASS = 1;
  NENVCAS = 1;
  for (int ip = 1; ip <= 2; ++ip) korvatest::solveLateral(ip, 0.4, 0.0);
  for (int p = 4; p <= 14; ++p) {
    EXPECT_EQ(PNVAL(1, p, 20), PNVAL(2, p, 20)) << p;
    EXPECT_EQ(PNVAL(1, p, 20), p <= 8 ? 1.0E10 : 5.0E9) << p;
  }
}

TEST(PlaneLateralResults, EnvelopesStartAtFirstCaseAndWidenAfter) {
  korvatest::setUpPlanePiles(PlanePile{});
  KPASS = 1;
  const double heads[3] = {0.4, -0.2, 0.1};
  for (int c = 0; c < 3; ++c) {
    NENVCAS = c + 1;
    korvatest::solveLateral(1, heads[c], 0.0);
  }
  EXPECT_EQ(PNVAL(1, 4, 2), 0.1);  // the current case
  EXPECT_EQ(ENVMAX.ENVPILE(1, 4, 2), 0.4);
  EXPECT_EQ(ENVMIN.ENVPILE(1, 4, 2), -0.2);
  EXPECT_EQ(ENVMAX.ENVTOP2(1, 2), 0.4);
  EXPECT_EQ(ENVMIN.ENVTOP1(1, 2), -0.2);
  // A new first case overwrites what the envelopes held.
  NENVCAS = 1;
  korvatest::solveLateral(1, 0.1, 0.0);
  EXPECT_EQ(ENVMAX.ENVPILE(1, 4, 2), 0.1);
  EXPECT_EQ(ENVMIN.ENVTOP2(1, 2), 0.1);
}

TEST(PlaneLateralResults, ZeroCapacityAndZeroDeflectionGiveZeroNotDivisions) {
  PlanePile g;
  g.mn = 0.0;
  g.vn = 0.0;
  korvatest::setUpPlanePiles(g);
  KPASS = 1;
  NENVCAS = 1;
  ICOMB = 1;
  korvatest::solveLateral(1, 0.4, 0.0);
  for (int p = 4; p <= g.ninc + 4; ++p) {
    EXPECT_EQ(PNVAL(1, p, 24), 0.0);
    EXPECT_EQ(PNVAL(1, p, 25), 0.0);
  }
  KPASS = 2;
  korvatest::solveLateral(1, 0.0, 0.0);
  for (int j = 0; j <= g.ninc; ++j) EXPECT_EQ(PTEQ(1, 115 + j), 0.0);
}

TEST(PlaneLateralResults, StiffnessPassStoresSecantStiffnesses) {
  PlanePile g;
  g.ninc = 20;
  korvatest::setUpPlanePiles(g);
  KPASS = 2;
  korvatest::LateralCall call;
  call.y0 = 0.4;
  call.pax = 7.0E4;
  ASSERT_EQ(korvatest::solveLateral(1, call).status, 0);
  EXPECT_EQ(PTEQ(1, 1), 7.0E4);
  EXPECT_EQ(PTEQ(1, 2), 0.0);  // no axial head movement: no axial stiffness
  EXPECT_EQ(PTEQ(1, 3), 50.0);
  EXPECT_EQ(PTEQ(1, 8 + 20), 1000.0);
  EXPECT_DOUBLE_EQ(PTEQ(1, 115), 1000.0);  // linear spring: the secant modulus is k
  call.u = 0.02;
  korvatest::solveLateral(1, call);
  EXPECT_DOUBLE_EQ(PTEQ(1, 2), 7.0E4 / 0.02);
}

}  // namespace
