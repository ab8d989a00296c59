// Equivalent stiffness of the foundation at the cap origin: pile head
// matrices carried to the origin (3-D and plane), the sum in pile order at
// any thread count, and the point and matrix reports.
#include "stiffness/captstf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "io/channels.h"
#include "io/files.h"
#include "model/analysis.h"
#include "model/estimation.h"
#include "model/labels.h"
#include "model/run.h"
#include "model/working.h"
#include "stiffness/captstf.h"
#include "stiffness/chain_fixture.h"
#include "stiffness/hdstif.h"
#include "support/golden.h"
#include "support/scratch.h"
#include "threads/count.h"

using korva::ixcol;
using korvatest::ChainPile;
using korvatest::copyPile;
using korvatest::setUpChain;

namespace {

// The channels CAPTSTF writes on, as files of a scratch directory.
struct Channels {
  korva::testing::ScratchDir dir{"captstf"};
  Channels() {
    for (int iu : kAll) korva::openChannel(iu, name(iu));
  }
  static constexpr int kAll[5] = {korva::IUPDMP, korva::IUSLOG, korva::IUOUT, korva::IUSUM,
                                  korva::IUPTAB};
  std::string name(int iu) const { return dir.path + "/ch" + std::to_string(iu); }
  std::string text(int iu) {
    korva::closeChannel(iu);
    return korva::testing::fileText(name(iu));
  }
  ~Channels() { korva::closeAllChannels(); }
};

int lineCount(const std::string& t) {
  int n = 0;
  for (char c : t) n += c == '\n';
  return n;
}

struct Result {
  double K[36];
};

Result foundation() {
  Result r;
  int st = 0;
  const double zero[6] = {};
  korva::CAPTSTF(st, 0, 2, 1, 0.5, zero, zero, r.K);
  EXPECT_EQ(st, 0);
  return r;
}

void headMatrix(int iantyp, double* KP) {
  int st = 0;
  if (iantyp == 3)
    korva::HDSTIF(1, 0, st, KP);
  else
    korva::HDSTIF2D(1, 0, st, KP);
}

}  // namespace

TEST(FoundationStiffness, SingleVerticalPileAtTheOriginIsItsHeadMatrix) {
  ChainPile g;
  g.ninc = 20;
  g.length = 400.0;
  g.connectZ = 1;
  setUpChain(g, 3);
  copyPile(1);
  Channels ch;
  double KP[36];
  headMatrix(3, KP);
  const Result r = foundation();
  // R is the identity but for cos(pi/2) = 6.1E-17 in its corners.
  for (int k = 0; k < 36; ++k) EXPECT_NEAR(r.K[k], KP[k], 1.0E-12 * KP[ixcol(6, 6, 6)]) << k;
}

TEST(FoundationStiffness, MirroredPilesCancelTheirVerticalRotationCoupling) {
  // Heads at (X, Y, 0) and (X, -Y, 0): K(1, 6) = -Y KP(1, 1) for one, 0 for both.
  ChainPile g;
  g.ninc = 20;
  g.length = 400.0;
  const double X = 3.0, Y = 48.0;
  setUpChain(g, 3);
  copyPile(2);
  Channels ch;
  for (int p = 1; p <= 2; ++p) {
    korva::CorX(p) = korva::XHEAD(p) = X;
    korva::CorY(p) = p == 1 ? Y : -Y;
  }
  const Result both = foundation();
  EXPECT_EQ(both.K[ixcol(1, 6, 6)], 0.0);
  korva::NPILES = 1;
  const Result one = foundation();
  EXPECT_DOUBLE_EQ(one.K[ixcol(1, 6, 6)], -Y * g.kax);
  EXPECT_DOUBLE_EQ(one.K[ixcol(6, 1, 6)], -Y * g.kax);
}

TEST(FoundationStiffness, PlaneRowOfDPilesCountsDTimes) {
  // A vertical row at Y: B has rows (1, 0, 0), (0, 1, 0), (-Y, X, 1), so
  // K(1, 3) = -Y kax and K(3, 3) = Y^2 kax + KP(3, 3), times the row's count.
  ChainPile g;
  g.ninc = 20;
  g.length = 400.0;
  const double Y = -30.0, D = 3.0;
  setUpChain(g, 2);
  copyPile(1);
  korva::NOPILE(1) = D;
  korva::YHEAD(1) = Y;
  double KP[9];
  headMatrix(2, KP);
  Channels ch;
  const Result r = foundation();
  EXPECT_DOUBLE_EQ(r.K[ixcol(1, 1, 6)], D * g.kax);
  EXPECT_DOUBLE_EQ(r.K[ixcol(1, 3, 6)], -D * Y * g.kax);
  EXPECT_DOUBLE_EQ(r.K[ixcol(2, 2, 6)], D * KP[ixcol(2, 2, 3)]);
  EXPECT_DOUBLE_EQ(r.K[ixcol(3, 3, 6)], D * (Y * Y * g.kax + KP[ixcol(3, 3, 3)]));
  for (int i = 4; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) EXPECT_EQ(r.K[ixcol(i, j, 6)] + r.K[ixcol(j, i, 6)], 0.0);
  // Three-column tables: the heading lists 1, 2 and 3; the listing has the
  // title and three rows, the results data file the diagonal and three rows
  // after the point's two cap rows and their titles.
  EXPECT_NE(ch.text(korva::IUOUT).find("    DOF          1              2              3\n"),
            std::string::npos);
  EXPECT_EQ(lineCount(ch.text(korva::IUSLOG)), 4);
  EXPECT_EQ(lineCount(ch.text(korva::IUPTAB)), 1 + 4 + 4);
  // Pile count, then the pile's block of its node count plus two records.
  EXPECT_EQ(lineCount(ch.text(korva::IUPDMP)), 1 + 21 + 2);
}

TEST(FoundationStiffness, PileSumDoesNotDependOnTheThreadCount) {
  // Sixty piles of three rakes and connections at scattered heads.
  ChainPile g;
  g.ninc = 10;
  g.length = 300.0;
  setUpChain(g, 3);
  copyPile(60);
  for (int p = 1; p <= 60; ++p) {
    korva::CorX(p) = korva::XHEAD(p) = 0.5 * (p % 3);
    korva::CorY(p) = 17.0 * std::sin(1.3 * p);
    korva::CorZ(p) = 23.0 * std::cos(0.7 * p);
    korva::ALPHA(p) = 0.37 * p;
    korva::BETA(p) = 1.5707963267948966 - 0.05 * (p % 4);
    korva::CONNECTY(p) = 1 + p % 3;
    korva::SPy(p) = 1.0E9;
  }
  std::string blocks[2];
  double K[2][36];
  for (int run = 0; run < 2; ++run) {
    Channels ch;
    korva::setProcessorCount(8);
    korva::NTHREQ = run == 0 ? 1 : 4;
    const Result r = foundation();
    korva::setProcessorCount(0);
    if (run == 1) {
      EXPECT_EQ(korva::NTHUSE(1), 4);
    }
    std::copy(r.K, r.K + 36, K[run]);
    blocks[run] = ch.text(korva::IUPDMP);
  }
  for (int k = 0; k < 36; ++k) EXPECT_EQ(K[0][k], K[1][k]) << k;
  EXPECT_EQ(blocks[0], blocks[1]);
  // Symmetric, as every pile's share is.
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j)
      EXPECT_NEAR(K[0][ixcol(i, j, 6)], K[0][ixcol(j, i, 6)],
                  1.0E-9 * std::sqrt(std::fabs(K[0][ixcol(i, i, 6)] * K[0][ixcol(j, j, 6)])));
}

TEST(EstimationPointReport, TargetLineNamesTheControlledComponent) {
  struct Row {
    int iantyp;
    double basis, component;
    const char* line;  // "" when nothing is written
  };
  const std::vector<Row> rows = {
      {3, 0.0, 1.0, ""},
      {3, 1.0, 1.0,
       "       DISPLACEMENT X,  TARGET =      0.50000 IN , COMPUTED =      0.49812 IN \n"},
      {3, 1.0, 3.0,
       "       DISPLACEMENT Z,  TARGET =      0.50000 IN , COMPUTED =      0.49812 IN \n"},
      {2, 1.0, 3.0, "           ROTATION Z,  TARGET =      0.50000 , COMPUTED =      0.49812 \n"},
      {3, 1.0, 5.0, "           ROTATION Y,  TARGET =      0.50000 , COMPUTED =      0.49812 \n"},
      {3, 1.0, 7.0, " , COMPUTED =      0.49812 \n"},
  };
  for (const Row& r : rows) {
    korvatest::setUpChain(ChainPile{}, r.iantyp);
    int ksys = 1;
    korva::UNITLBL(ksys);
    Channels ch;
    korva::STFVAL(3) = r.basis;
    korva::STFVAL(4) = r.component;
    korva::STFTGT(korva::IUOUT, 2, r.iantyp, 0.49812, 0.5, korva::STFVAL);
    EXPECT_EQ(ch.text(korva::IUOUT), r.line) << r.iantyp << " " << r.component;
  }
}
