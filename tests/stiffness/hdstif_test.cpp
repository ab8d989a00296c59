// Pile-head stiffness by static condensation: the beam-column element, the
// condensation with its release of a zero pivot, and the condensed head of a
// long elastic pile in an elastic subgrade against the closed form of a
// semi-infinite beam on an elastic foundation, plane and 3-D, and of a pile
// without soil under an axial force against the beam-column stability
// functions.
#include "stiffness/hdstif.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "io/channels.h"
#include "io/files.h"
#include "model/analysis.h"
#include "model/working.h"
#include "stiffness/chain_fixture.h"
#include "support/golden.h"
#include "support/scratch.h"

using korva::ixcol;
using korvatest::BeamOnFoundation;
using korvatest::beamOnFoundation;
using korvatest::ChainPile;
using korvatest::setUpChain;

namespace {

// Relative difference of springs lumped at nodes 10 in apart from the
// continuous subgrade, at 1/b = 80 in.
constexpr double kLumped = 6.0E-3;

double at6(const double* K, int i, int j) { return K[ixcol(i, j, 6)]; }
double at3(const double* K, int i, int j) { return K[ixcol(i, j, 3)]; }

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> v;
  size_t from = 0;
  for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', from)) {
    v.push_back(text.substr(from, at - from));
    from = at + 1;
  }
  return v;
}

// The report channels of the condensation (pile stiffness data, output
// results, runtime) on files of a scratch directory.
struct Channels {
  korva::testing::ScratchDir dir{"hdstif"};
  Channels() {
    for (int iu : {korva::IUPDMP, korva::IUOUT, korva::IURUN})
      korva::openChannel(iu, dir.path + "/ch" + std::to_string(iu));
  }
  std::string text(int iu) {
    korva::closeChannel(iu);
    return korva::testing::fileText(dir.path + "/ch" + std::to_string(iu));
  }
  ~Channels() { korva::closeAllChannels(); }
};

double condensed3d(const ChainPile& g, int i, int j, int kaxstf = 0) {
  setUpChain(g, 3);
  double KP[36];
  int st = 0;
  korva::HDSTIF(1, kaxstf, st, KP);
  return at6(KP, i, j);
}

}  // namespace

TEST(BeamColumnElement, RigidBodyMotionsStrainNothingAndANullAxialForceAddsNothing) {
  const double L = 12.0;
  double KE[144], K0[144];
  korva::BCELEM(3.0E9, 2.0E9, 4.0E6, 1.0E8, L, 0.0, 1, KE);
  korva::BCELEM(3.0E9, 2.0E9, 4.0E6, 1.0E8, L, 0.0, 0, K0);
  for (int k = 0; k < 144; ++k) EXPECT_EQ(KE[k], K0[k]);
  for (int i = 1; i <= 12; ++i)
    for (int j = 1; j <= 12; ++j) EXPECT_EQ(KE[ixcol(i, j, 12)], KE[ixcol(j, i, 12)]);
  // x runs down the pile: the lower node lies L below the upper one. A
  // rotation of 1 about z moves the lower node by +L along y (v' = theta z),
  // one about y by -L along z (w' = -theta y).
  std::vector<std::vector<double>> motions(6, std::vector<double>(12, 0.0));
  for (int k = 0; k < 4; ++k) motions[k][k] = motions[k][k + 6] = 1.0;  // translations, twist
  motions[4][1] = L, motions[4][5] = motions[4][11] = 1.0;              // about z
  motions[5][2] = -L, motions[5][4] = motions[5][10] = 1.0;             // about y
  for (const auto& u : motions)
    for (int i = 1; i <= 12; ++i) {
      double f = 0.0;
      for (int j = 1; j <= 12; ++j) f += KE[ixcol(i, j, 12)] * u[j - 1];
      EXPECT_NEAR(f, 0.0, 1.0E-6 * 12.0 * 3.0E9 / (L * L * L)) << "row " << i;
    }
  // The plane element: rows and columns 1, 2, 6, 7, 8, 12 of the 3-D one.
  double KP[36];
  korva::BCELEM2D(3.0E9, 4.0E6, L, 5.0E4, 1, KP);
  korva::BCELEM(3.0E9, 7.0E9, 4.0E6, 1.0E8, L, 5.0E4, 1, KE);
  const int pick[6] = {1, 2, 6, 7, 8, 12};
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j)
      EXPECT_EQ(KP[ixcol(i, j, 6)], KE[ixcol(pick[i - 1], pick[j - 1], 12)]);
}

TEST(Condensation, ChainOfElementsGivesEAOverLengthInSeriesWithTheTipSpring) {
  // Ten elements on an axial tip spring kt and a torsional tip spring gt:
  // the head sees the shaft and the tip spring in series, 1 / (n L / EA +
  // 1 / kt), and the same in torsion.
  const int n = 10;
  const double L = 60.0, EA = 2.0E9, GJ = 5.0E10, kt = 3.0E6, gt = 4.0E8;
  double KC[36] = {}, KE[144];
  for (int e = n; e >= 1; --e) {
    korva::BCELEM(1.0E10, 1.0E10, EA, GJ, L, 0.0, 0, KE);
    for (int j = 1; j <= 6; ++j)
      for (int i = 1; i <= 6; ++i) KE[ixcol(i, j, 12)] += KC[ixcol(i, j, 6)];
    if (e == n) {
      KE[ixcol(1, 1, 12)] += kt;
      KE[ixcol(4, 4, 12)] += gt;
    }
    int ierr = -1;
    korva::CONDENS(KE, KC, 12, 6, ierr);
    EXPECT_EQ(ierr, 0);
  }
  EXPECT_NEAR(KC[ixcol(1, 1, 6)], 1.0 / (n * L / EA + 1.0 / kt), 1.0E-9 * kt);
  EXPECT_NEAR(KC[ixcol(4, 4, 6)], 1.0 / (n * L / GJ + 1.0 / gt), 1.0E-9 * gt);
}

TEST(Condensation, ZeroPivotReleasesOnlyItsOwnDegreeOfFreedom) {
  struct Row {
    std::vector<double> A;  // 3 x 3 by columns
    int m;
    std::vector<double> B;
    int ierr;
    const char* source;
  };
  const std::vector<Row> rows = {
      {{0, 0, 0, 0, 2, 1, 0, 1, 3}, 1, {3.0 - 1.0 / 2.0}, 1, "zero first pivot, rest condensed"},
      {{0, 5, 0, 5, 2, 1, 0, 1, 3}, 1, {2.5}, 1, "its coupling dropped with it"},
      {{4, 2, 0, 2, 0, 1, 0, 1, 3},
       1,
       {3.0 - 1.0 / -1.0},
       0,
       "second pivot made nonzero by the first"},
      {{0, 1, 2, 1, 0, 3, 2, 3, 0},
       3,
       {0, 1, 2, 1, 0, 3, 2, 3, 0},
       0,
       "N = M copies, no pivot test"},
  };
  for (const Row& r : rows) {
    std::vector<double> A = r.A, B(r.m * r.m, -1.0);
    int ierr = -1;
    korva::CONDENS(A.data(), B.data(), 3, r.m, ierr);
    EXPECT_EQ(ierr, r.ierr) << r.source;
    for (size_t k = 0; k < B.size(); ++k) EXPECT_DOUBLE_EQ(B[k], r.B[k]) << r.source;
  }
}

TEST(PlaneHeadStiffness, LongElasticPileMatchesTheBeamOnAnElasticFoundation) {
  // EI 1.0E10 lb-in^2, Es 1000 psi: 1/b = 80 in, the 1000 in pile is 12.6/b
  // long and its 10 in elements 0.13/b: the springs lumped at the nodes stay
  // within 0.6 % (the next test shows the error is the lumping's).
  ChainPile g;
  const BeamOnFoundation c = beamOnFoundation(g.eiz, g.es);
  struct Row {
    int code;
    double sp;
    double kvv, kvt, ktt;
    const char* source;
  };
  // Head restrained by a spring sp in series with the pile head in rotation.
  const double sp = 2.0E9, d = sp + c.ktt;
  const std::vector<Row> rows = {
      {2, 0.0, c.kvv, c.kvt, c.ktt, "fixed head: the closed form"},
      {1, 0.0, c.kvv - c.kvt * c.kvt / c.ktt, 0.0, 0.0, "pinned head: 2 EI b^3"},
      {3, 0.0, c.kvv - c.kvt * c.kvt / c.ktt, 0.0, 0.0, "spring of 0.0 is a pin"},
      {3, sp, c.kvv - c.kvt * c.kvt / d, c.kvt * sp / d, c.ktt * sp / d, "spring in series"},
  };
  for (const Row& r : rows) {
    g.connectY = r.code;
    g.spY = r.sp;
    setUpChain(g, 2);
    double KP[9];
    int st = 0;
    korva::HDSTIF2D(1, 0, st, KP);
    EXPECT_NEAR(at3(KP, 2, 2), r.kvv, kLumped * c.kvv) << r.source;
    EXPECT_NEAR(at3(KP, 2, 3), r.kvt, kLumped * c.kvt) << r.source;
    EXPECT_NEAR(at3(KP, 3, 2), r.kvt, kLumped * c.kvt) << r.source;
    EXPECT_NEAR(at3(KP, 3, 3), r.ktt, kLumped * c.ktt) << r.source;
    // The axial term is the solution's; the elements couple nothing to it.
    EXPECT_EQ(at3(KP, 1, 1), g.kax);
    for (int k = 2; k <= 3; ++k) EXPECT_EQ(at3(KP, 1, k), 0.0);
    for (int k = 2; k <= 3; ++k) EXPECT_EQ(at3(KP, k, 1), 0.0);
    EXPECT_EQ(st, 0);
  }
}

TEST(PlaneHeadStiffness, LumpingErrorFallsWithTheSquareOfTheIncrement) {
  // A 600 in pile (7.5/b) in 50 and in 100 elements: halving the increment
  // divides the difference from the closed form by four.
  ChainPile g;
  g.length = 600.0;
  g.connectY = 1;
  const BeamOnFoundation c = beamOnFoundation(g.eiz, g.es);
  const double exact = c.kvv - c.kvt * c.kvt / c.ktt;
  double err[2];
  for (int k = 0; k < 2; ++k) {
    g.ninc = k == 0 ? 50 : 100;
    setUpChain(g, 2);
    double KP[9];
    int st = 0;
    korva::HDSTIF2D(1, 0, st, KP);
    err[k] = at3(KP, 2, 2) - exact;
  }
  EXPECT_GT(err[0] / err[1], 3.8);
  EXPECT_LT(err[0] / err[1], 4.2);
}

TEST(SpaceHeadStiffness, BothBendingPlanesMatchTheBeamOnAnElasticFoundation) {
  // Different rigidities in the two planes, the same spring in both; the
  // rotation about y turns the other way, so its coupling changes sign.
  ChainPile g;
  g.eiz = 1.0E10;
  g.eiy = 4.0E9;
  g.connectZ = 1;  // pinned in the z plane only
  const BeamOnFoundation y = beamOnFoundation(g.eiz, g.es), z = beamOnFoundation(g.eiy, g.es);
  setUpChain(g, 3);
  double KP[36];
  int st = 0;
  korva::HDSTIF(1, 0, st, KP);
  EXPECT_NEAR(at6(KP, 2, 2), y.kvv, kLumped * y.kvv);
  EXPECT_NEAR(at6(KP, 2, 6), y.kvt, kLumped * y.kvt);
  EXPECT_NEAR(at6(KP, 6, 2), y.kvt, kLumped * y.kvt);
  EXPECT_NEAR(at6(KP, 6, 6), y.ktt, kLumped * y.ktt);
  EXPECT_NEAR(at6(KP, 3, 3), z.kvv - z.kvt * z.kvt / z.ktt, kLumped * z.kvv);
  EXPECT_EQ(at6(KP, 1, 1), g.kax);
  EXPECT_EQ(at6(KP, 4, 4), g.ktor);
  // Everything else is zero: the pinned rotation, and every coupling of
  // the axial and torsional terms and between the planes.
  const std::vector<std::pair<int, int>> set = {{1, 1}, {2, 2}, {2, 6}, {6, 2},
                                                {6, 6}, {3, 3}, {4, 4}};
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) {
      bool nonzero = false;
      for (auto [a, b] : set) nonzero |= a == i && b == j;
      if (!nonzero) {
        EXPECT_EQ(at6(KP, i, j), 0.0) << i << "," << j;
      }
    }
  // Fixed in the z plane: the coupling of w and the rotation about y has
  // the opposite sign of the y plane's.
  g.connectZ = 2;
  EXPECT_NEAR(condensed3d(g, 3, 5), -z.kvt, kLumped * z.kvt);
  EXPECT_NEAR(condensed3d(g, 5, 5), z.ktt, kLumped * z.ktt);
}

TEST(SpaceHeadStiffness, SpringLimitsAndAxialForceTerms) {
  ChainPile g;
  g.connectY = 1;
  const double pinned = condensed3d(g, 2, 2);
  g.connectY = 3;
  g.spY = 0.0;
  EXPECT_EQ(condensed3d(g, 2, 2), pinned);
  g.spY = 1.0E20;
  g.connectY = 2;
  const double fixed = condensed3d(g, 2, 2);
  g.connectY = 3;
  EXPECT_NEAR(condensed3d(g, 2, 2), fixed, 1.0E-6 * fixed);

  // An axial force changes nothing without KAXSTF; a compression softens
  // the head laterally with it, a tension stiffens it.
  g.connectY = 2;
  g.pax = 0.0;
  const double none = condensed3d(g, 2, 2, 1);
  EXPECT_EQ(none, fixed);
  g.pax = 2.0E5;
  EXPECT_EQ(condensed3d(g, 2, 2, 0), fixed);
  EXPECT_LT(condensed3d(g, 2, 2, 1), fixed);
  g.pax = -2.0E5;
  EXPECT_GT(condensed3d(g, 2, 2, 1), fixed);
}

TEST(HeadStiffness, OneElementPileCarriesBothNodeSprings) {
  // A nearly rigid element with a fixed head: the head and the tip move
  // together, and the head stiffness is the sum of both springs, Es L.
  ChainPile g;
  g.ninc = 1;
  g.length = 100.0;
  g.eiz = g.eiy = 1.0E16;
  setUpChain(g, 2);
  double KP[9];
  int st = 0;
  korva::HDSTIF2D(1, 0, st, KP);
  EXPECT_NEAR(at3(KP, 2, 2), g.es * g.length, 1.0E-5 * g.es * g.length);
  EXPECT_NEAR(condensed3d(g, 3, 3), g.es * g.length, 1.0E-5 * g.es * g.length);
}

TEST(HeadStiffness, ZeroBendingStiffnessReleasesItsOwnPlaneOnlyAndWarnsOnce) {
  // E Iz = 0 and no tip spring: every element meets zero pivots in the y
  // plane. The y head keeps its own spring, the z plane is condensed whole.
  ChainPile g;
  const BeamOnFoundation z = beamOnFoundation(g.eiy, g.es);
  g.eiz = 0.0;
  setUpChain(g, 3);
  Channels ch;
  korva::SPRNR(1, g.ninc + 1) = 0.0;
  double KP[36];
  int st = 0;
  korva::HDSTIF(1, 0, st, KP);
  EXPECT_EQ(at6(KP, 2, 2), korva::SPRNR(1, 1));
  EXPECT_EQ(at6(KP, 2, 6), 0.0);
  EXPECT_EQ(at6(KP, 6, 6), 0.0);
  EXPECT_NEAR(at6(KP, 3, 3), z.kvv, kLumped * z.kvv);
  EXPECT_NEAR(at6(KP, 5, 5), z.ktt, kLumped * z.ktt);
  EXPECT_EQ(at6(KP, 1, 1), g.kax);
  const std::string w =
      "     ** WARNING **  PILE    1: ZERO PIVOT IN THE HEAD STIFFNESS CONDENSATION, A DEGREE OF "
      "FREEDOM RELEASED\n";
  EXPECT_EQ(ch.text(korva::IUOUT), w);
  EXPECT_EQ(ch.text(korva::IURUN), w);

  // A pinned head above nothing to condense is guarded as well.
  g.connectY = 1;
  setUpChain(g, 3);
  korva::SPRNR(1, g.ninc + 1) = 0.0;
  korva::HDSTIF(1, 0, st, KP);
  EXPECT_EQ(at6(KP, 2, 2), korva::SPRNR(1, 1));
  EXPECT_TRUE(std::isfinite(at6(KP, 3, 3)));
}

TEST(HeadStiffness, BlockOnThePileStiffnessDataFileHasTheNodeCountPlusTwoRecords) {
  ChainPile g;
  g.ninc = 4;
  g.length = 200.0;
  for (int type : {3, 2}) {
    setUpChain(g, type);
    Channels ch;
    double KP[36];
    int st = 0;
    if (type == 3)
      korva::HDSTIF(1, 0, st, KP);
    else
      korva::HDSTIF2D(1, 0, st, KP);
    const std::vector<std::string> v = lines(ch.text(korva::IUPDMP));
    ASSERT_EQ(v.size(), 5u + 2u);
    EXPECT_EQ(v[0], "     PILE=    1     NNODES=    5");
    // Free-form records: one blank, then the values; two head stiffnesses
    // in 3-D, the axial one alone in a plane analysis.
    const double h = g.length / g.ninc;
    EXPECT_EQ(v[1][0], ' ');
    double a = 0.0, b = 0.0;
    const int nread = std::sscanf(v[1].c_str(), "%lf %lf", &a, &b);
    EXPECT_EQ(nread, type == 3 ? 2 : 1);
    EXPECT_EQ(a, g.kax);
    if (type == 3) {
      EXPECT_EQ(b, g.ktor);
    }
    EXPECT_EQ(std::stod(v[2]), g.es * h / 2.0);
    EXPECT_EQ(std::stod(v[3]), g.es * h);
    EXPECT_EQ(std::stod(v[6]), g.es * h / 2.0);
  }
}

namespace {

// Head stiffnesses of a beam-column of length L and rigidity EI under an
// axial force P (compression positive), its tip held laterally and free to
// rotate, with x = L sqrt(|P| / EI): the sway stiffness of a head held
// against rotation, kvv = EI x^3 / L^3 / (tan x - x), and the rotational
// stiffness of a head held against translation, ktt = EI x^2 / L / (1 -
// x cot x); under tension tanh and coth, with the signs of the series
// 3 EI / L^3 and 3 EI / L kept.
struct BeamColumn {
  double kvv, ktt;
};
BeamColumn beamColumn(double ei, double L, double P) {
  if (P == 0.0) return {3.0 * ei / (L * L * L), 3.0 * ei / L};
  const double x = L * std::sqrt(std::fabs(P) / ei), x2 = x * x;
  if (P > 0.0)
    return {ei / (L * L * L) * x2 * x / (std::tan(x) - x), ei / L * x2 / (1.0 - x / std::tan(x))};
  return {ei / (L * L * L) * x2 * x / (x - std::tanh(x)), ei / L * x2 / (x / std::tanh(x) - 1.0)};
}

}  // namespace

TEST(HeadStiffness, AxialForceActsAsTheBeamColumnOfFourFifthsOfItAndBucklesPastEuler) {
  // A pile without soil, held at its tip by a stiff lateral spring, in 100
  // elements. The elements' lateral translation terms carry P / L where the
  // consistent geometric stiffness has 6 P / 5 L: over a fine chain that
  // takes a fifth of the axial force's effect away, so the head has the
  // stiffnesses of the beam-column under 4 P / 5, within the elements'
  // error, and loses its sway stiffness at 5/4 of the Euler load of the
  // sway mode, P_E = pi^2 EI / 4 L^2. Both planes of a 3-D pile (rigidities
  // 1.0E10 and 4.0E9) and the plane pile.
  ChainPile g;
  g.es = 0.0;
  g.eiz = 1.0E10;
  g.eiy = 4.0E9;
  const double L = g.length, pe = M_PI * M_PI * g.eiz / (4.0 * L * L);
  auto chain = [&](int type, double P, double* KP) {
    g.pax = P;
    setUpChain(g, type);
    korva::SPRNR(1, g.ninc + 1) = 1.0E14;
    int st = 0;
    if (type == 3)
      korva::HDSTIF(1, 1, st, KP);
    else
      korva::HDSTIF2D(1, 1, st, KP);
  };
  const BeamColumn y0 = beamColumn(g.eiz, L, 0.0), z0 = beamColumn(g.eiy, L, 0.0);
  for (double r : {-1.0, -0.25, 0.25, 0.5, 0.75, 1.0, 1.2}) {
    const double P = r * pe;
    const BeamColumn y = beamColumn(g.eiz, L, 0.8 * P), z = beamColumn(g.eiy, L, 0.8 * P);
    double KP[36];
    chain(3, P, KP);
    EXPECT_NEAR(at6(KP, 2, 2), y.kvv, 2.0E-5 * y0.kvv) << r;
    EXPECT_NEAR(at6(KP, 6, 6), y.ktt, 2.0E-5 * y0.ktt) << r;
    EXPECT_NEAR(at6(KP, 3, 3), z.kvv, 2.0E-5 * z0.kvv) << r;
    EXPECT_NEAR(at6(KP, 5, 5), z.ktt, 2.0E-5 * z0.ktt) << r;
    chain(2, P, KP);
    EXPECT_NEAR(at3(KP, 2, 2), y.kvv, 2.0E-5 * y0.kvv) << r;
    EXPECT_NEAR(at3(KP, 3, 3), y.ktt, 2.0E-5 * y0.ktt) << r;
  }
  // The sway stiffness changes sign between 1.24 and 1.26 P_E, not at P_E.
  for (int type : {3, 2}) {
    double KP[36];
    chain(type, pe, KP);
    EXPECT_GT(KP[ixcol(2, 2, type == 3 ? 6 : 3)], 0.2 * y0.kvv) << type;
    chain(type, 1.24 * pe, KP);
    EXPECT_GT(KP[ixcol(2, 2, type == 3 ? 6 : 3)], 0.0) << type;
    chain(type, 1.26 * pe, KP);
    EXPECT_LT(KP[ixcol(2, 2, type == 3 ? 6 : 3)], 0.0) << type;
  }
}
