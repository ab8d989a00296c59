// Equivalent stiffness at the cap origin of a linear three-dimensional group
// (elastic subgrade, linear axial and torsion springs) against the tangent
// the three-dimensional cap solution assembles at zero load: the condensed
// pile heads carried to the origin by their transfer matrices, and the
// central differences of the pile forces (STIFF). The node springs are
// those the stiffness output file gives back for this soil, Es times the
// length a node stands for, the head terms the springs' slopes. Lumping the
// subgrade at nodes 10 in apart where the lateral solver uses finite
// differences keeps the two within 1 %.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "io/channels.h"
#include "io/files.h"
#include "model/analysis.h"
#include "model/estimation.h"
#include "model/working.h"
#include "pile/fvec.h"
#include "stiffness/captstf.h"
#include "stiffness/hdstif.h"
#include "support/group3d_fixture.h"
#include "support/scratch.h"

using namespace korva;
using korvatest::KAX;
using korvatest::KTQ;

TEST(SpaceGroupStiffness, CondensedHeadsAtTheOriginMatchTheCapTangentAtZeroLoad) {
  // Four piles of 1000 in, EI 1.0E10 lb-in^2 in both planes, in a subgrade
  // of Es = 1000 psi: fixed, pinned in y, battered 15 degrees towards +Z,
  // and a vertical pile turned 30 degrees about its axis with rotational
  // head springs in both planes.
  korvatest::PlanePile g;
  g.npiles = 4;
  g.connect = 2;
  korvatest::setUpGroup3D(g);
  const double deg = std::atan(1.0) / 45.0;
  korvatest::placeHead(1, 0.0, -48.0, -36.0);
  korvatest::placeHead(2, 0.0, 48.0, -36.0);
  korvatest::placeHead(3, 0.0, -48.0, 36.0);
  korvatest::placeHead(4, 0.0, 48.0, 36.0);
  CONNECTY(2) = 1;
  ALPHA(3) = 90.0 * deg;
  BETA(3) = 75.0 * deg;
  ALPHA(4) = 30.0 * deg;
  CONNECTY(4) = CONNECTZ(4) = 3;
  SPy(4) = SPz(4) = 2.0E10;

  Mat6 T;
  int st = 0;
  STIFF(T, Vec6{}, st);
  ASSERT_EQ(st, 0);

  // What the stiffness output file gives back for this group: the springs'
  // slopes at the heads (no torque on a head free to rotate in a plane) and
  // the subgrade at the nodes.
  const double es = 1000.0, h = g.length / g.ninc;
  for (int p = 1; p <= 4; ++p) {
    PTRD(p, PTRDKAX) = KAX;
    PTRD(p, PTRDKTOR) = CONNECTY(p) == 1 || CONNECTZ(p) == 1 ? 0.0 : KTQ;
    PTRD(p, PTRDFAX) = 0.0;
    for (int k = 1; k <= g.ninc + 1; ++k)
      SPRNR(p, k) = es * h * (k == 1 || k == g.ninc + 1 ? 0.5 : 1.0);
  }
  korva::testing::ScratchDir dir("stfspace");
  for (int iu : {IUPDMP, IUSLOG, IUOUT, IUSUM, IUPTAB})
    openChannel(iu, dir.path + "/ch" + std::to_string(iu));
  double K[36];
  const double zero[6] = {};
  CAPTSTF(st, 0, 1, 1, 1.0, zero, zero, K);
  closeAllChannels();

  // The cap tangent is the derivative of the piles' force on the cap: the
  // negative of the foundation's stiffness.
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) {
      const double scale = std::sqrt(K[ix6(i, i)] * K[ix6(j, j)]);
      EXPECT_NEAR(K[ix6(i, j)], -T[ix6(i, j)], 1.0E-2 * scale) << "K" << i << j;
    }
  // The twist about the vertical: three torsion springs and the piles'
  // lateral stiffness at their arms, both routes alike.
  EXPECT_GT(K[ix6(4, 4)], 3.0 * KTQ);
}
