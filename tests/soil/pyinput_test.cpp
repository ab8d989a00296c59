// User p-y curves: reaction on a curve, interpolation between curves in X,
// nodes below the last curve, a set of one curve, soil movement, the cap pass
// and the layer model of code 5 with its accumulated ultimate resistance.
#include "soil/pyinput.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "io/channels.h"
#include "io/files.h"
#include "model/analysis.h"
#include "model/curves.h"
#include "model/f32.h"
#include "model/input.h"
#include "model/pystate.h"
#include "model/reset.h"
#include "model/run.h"
#include "model/working.h"
#include "soil/pyeval.h"
#include "support/textfile.h"

namespace korva {
namespace {

struct UserPy : ::testing::Test {
  NodeArray Y{}, ES{}, SMY{}, SMZ{}, FSM{}, P{};
  std::filesystem::path out;

  void SetUp() override {
    resetRunState();
    out = std::filesystem::temp_directory_path() /
          ("korva_pyinput_" + std::to_string(::getpid()) + "_" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    openChannel(IUOUT, out.string() + ".out");
    openChannel(IUECHO, out.string() + ".echo");
    KPYIN = 1;
    EPS14 = 1.0E-14;
    NPYSET = 1;
    // Set 1: curve 1 at X = 0, curve 2 at X = 100 (p doubles with depth).
    curve(1, 1, 0.0, {{0, 0}, {1, 100}, {2, 150}});
    curve(1, 2, 100.0, {{0, 0}, {1, 200}, {2, 300}});
    pile(1, 4, 100.0);
  }
  void TearDown() override {
    closeAllChannels();
    std::filesystem::remove(out.string() + ".out");
    std::filesystem::remove(out.string() + ".echo");
  }
  std::string text(const char* ext) {
    flushChannel(IUOUT);
    flushChannel(IUECHO);
    return korva::testing::readText(out.string() + ext);
  }

  void curve(int k, int c, double x, std::initializer_list<std::pair<double, double>> pts) {
    NPYCRV(k) = std::max(NPYCRV(k), c);
    NPYPT(k, c) = static_cast<int>(pts.size());
    PYY(k, c, 1) = x;
    int p = 1;
    for (const auto& [y, r] : pts) {
      PYY(k, c, 1 + p) = y;
      PYP(k, c, 1 + p) = r;
      ++p;
    }
  }
  // Pile 1 of property 1 with n increments over length len, head at X = 0.
  void pile(int set, int n, double len) {
    NPILES = 1;
    sizePileTables(NPILES);
    IPROP(1) = 1;
    IPYSET(1) = set;
    NINC(1) = n;
    PLENG(1) = len;
    HINC(1) = len / n;
    XHEAD(1) = CorX(1) = 0.0;
    GROUND(1) = 0.0;
    PFAC(1) = YFAC(1) = 1.0;
  }
  void deflect(double y) {
    for (int k = 1; k <= NINC(1) + 1; ++k) Y[k + NODOFF] = y;
  }
};

TEST_F(UserPy, ModulusInterpolatesInXAndReactionComesFromTheLowerCurve) {
  deflect(1.0);
  PYINPUT(1, Y, ES, SMY, SMZ, FSM, P);
  // Rows: node, ES (X-interpolated secant), P (lower serving curve). The
  // search for the serving curves starts at curve 2, so the head node at the
  // X of curve 1 is bracketed by curves 1 and 2 and takes its P from curve 2.
  const double rows[][3] = {
      {1, 100, -200}, {2, 125, -200}, {3, 150, -200}, {4, 175, -200}, {5, 200, -200}};
  for (const auto& r : rows) {
    const int e = static_cast<int>(r[0]) + NODOFF;
    EXPECT_DOUBLE_EQ(ES[e], r[1]) << "node " << r[0];
    EXPECT_DOUBLE_EQ(P[e], r[2]) << "node " << r[0];
  }
  EXPECT_EQ(KFAIL, 0);
  EXPECT_DOUBLE_EQ(REFGROUND(1), GROUND(1));
}

TEST_F(UserPy, ReactionAlongOneCurve) {
  // Rows: deflection, ES at node 1 (curve 1 alone).
  const double rows[][2] = {{0.0, 100.0},  // undeflected: evaluated at 1.0E-14, the first slope
                            {0.5, 100.0},  // first segment
                            {1.5, 125.0 / 1.5},  // second segment: p = 125
                            {2.0, 75.0},         // on the last point
                            {4.0, 37.5},         // beyond the end: p held at 150
                            {-1.0, 100.0}};      // the deflection counts by its size
  for (const auto& r : rows) {
    deflect(r[0]);
    PYINPUT(1, Y, ES, SMY, SMZ, FSM, P);
    EXPECT_NEAR(ES[1 + NODOFF], r[1], 1e-9) << "y " << r[0];
  }
  deflect(-1.0);
  PYINPUT(1, Y, ES, SMY, SMZ, FSM, P);
  EXPECT_DOUBLE_EQ(P[1 + NODOFF], 200.0);  // pile moved the other way
}

TEST_F(UserPy, NodesBelowTheLastCurveTakeItAndFailThePileOnce) {
  pile(1, 6, 150.0);  // nodes at X = 125 and 150 lie below the set
  deflect(1.0);
  P.fill(99.0);
  PYINPUT(1, Y, ES, SMY, SMZ, FSM, P);
  EXPECT_EQ(KFAIL, 1);
  for (int k = 6; k <= 7; ++k) {
    EXPECT_DOUBLE_EQ(ES[k + NODOFF], 200.0) << k;
    EXPECT_DOUBLE_EQ(P[k + NODOFF], -200.0) << k;
  }
  const std::string t = text(".out");
  EXPECT_EQ(t, "\n\n  -  P-Y CURVES DO NOT EXTEND THE LENGTH OF THE PILE\n");
}

TEST_F(UserPy, SetOfOneCurveServesEveryNode) {
  NPYCRV(1) = 1;
  deflect(1.0);
  PYINPUT(1, Y, ES, SMY, SMZ, FSM, P);
  for (int k = 1; k <= 5; ++k) EXPECT_DOUBLE_EQ(ES[k + NODOFF], 100.0) << k;
  EXPECT_EQ(KFAIL, 0);
}

TEST_F(UserPy, SoilMovementSetsTheSignAndTheMovementTerm) {
  NJ2PT = 1;
  deflect(0.5);
  for (int k = 1; k <= 5; ++k) SMY[k + NODOFF] = 1.5;  // soil moves past the pile
  PYINPUT(1, Y, ES, SMY, SMZ, FSM, P);
  // |Y - m| = 1 at node 1: ES = 100, FSM = ES x m, reaction pushes the pile.
  EXPECT_DOUBLE_EQ(ES[1 + NODOFF], 100.0);
  EXPECT_DOUBLE_EQ(FSM[1 + NODOFF], 150.0);
  EXPECT_DOUBLE_EQ(P[1 + NODOFF], 200.0);
}

TEST_F(UserPy, CapPassReadsTheCurvesAtTheCapDeflection) {
  KCAPOPT = 1;
  XHEAD(1) = CorX(1) = 50.0;
  CAPDEFL = 2.0;
  deflect(1.0);
  PYINPUT(1, Y, ES, SMY, SMZ, FSM, P);
  // Cap pass at X = 0.99 x 50 = 49.5 and y = 2: raw p between 150 and 300.
  const double X = f32(0.99) * 50.0;
  EXPECT_NEAR(CAPRES(1), 300.0 - 150.0 * (100.0 - X) / 100.0, 1e-9);
  // The main pass still serves the nodes from the head at X = 50.
  EXPECT_DOUBLE_EQ(ES[1 + NODOFF], 150.0);
  // A cap moving the other way reads the curves at the size of its
  // deflection, as the nodes do.
  const double capres = CAPRES(1);
  CAPDEFL = -2.0;
  PYINPUT(1, Y, ES, SMY, SMZ, FSM, P);
  EXPECT_DOUBLE_EQ(CAPRES(1), capres);
}

TEST_F(UserPy, CapPassLeavesTheMainPassAsWithoutACap) {
  // A curve at X = 20 lies between the head node (X = 0) and node 2 (X =
  // 25). The cap pass of cap option 2 reads nodes 1 and 2 at their own X and
  // stores only the head node's raw reaction for the cap, so the main pass
  // must give what a run without a cap gives, node by node.
  curve(1, 3, 100.0, {{0, 0}, {1, 200}, {2, 300}});
  curve(1, 2, 20.0, {{0, 0}, {1, 400}, {2, 500}});
  deflect(1.0);
  for (int opt : {0, 1, 2}) {
    KCAPOPT = 0;
    PYINPUT(1, Y, ES, SMY, SMZ, FSM, P);
    const NodeArray esRef = ES, pRef = P;
    KCAPOPT = opt;
    ES.fill(-1.0);
    P.fill(-1.0);
    PYINPUT(1, Y, ES, SMY, SMZ, FSM, P);
    for (int k = 1; k <= 5; ++k) {
      EXPECT_DOUBLE_EQ(ES[k + NODOFF], esRef[k + NODOFF]) << "option " << opt << ", node " << k;
      EXPECT_DOUBLE_EQ(P[k + NODOFF], pRef[k + NODOFF]) << "option " << opt << ", node " << k;
    }
  }
  // The head node lies between curves 1 and 2: secant 100 on curve 1, and
  // option 2 leaves its raw reaction at deflection 1 (100) for the cap.
  EXPECT_DOUBLE_EQ(ES[1 + NODOFF], 100.0);
  EXPECT_DOUBLE_EQ(CAPRES(1), 100.0);

  // The same for a code-5 layer holding nodes 1 to 3.
  for (int k = 1; k <= 5; ++k) XNODE(1, k) = (k - 1) * 25.0;
  LAYNOD1(1, 1) = 1;
  LAYNOD2(1, 1) = 3;
  KCAPOPT = 0;
  PYUSER(1, 1, 1, 1, Y, ES, SMY, SMZ, FSM, P);
  const NodeArray esRef = ES;
  const double ultRef = ULTACC(1, 1);
  KCAPOPT = 2;
  CAPRES(1) = 0.0;
  PYUSER(1, 1, 1, 1, Y, ES, SMY, SMZ, FSM, P);
  for (int k = 1; k <= 3; ++k) EXPECT_DOUBLE_EQ(ES[k + NODOFF], esRef[k + NODOFF]) << k;
  EXPECT_DOUBLE_EQ(ULTACC(1, 1), ultRef);
  EXPECT_DOUBLE_EQ(CAPRES(1), 100.0);
}

TEST_F(UserPy, TwoCurvesAtOneDepthGiveTheirMeanNotNaN) {
  // Curves 1 and 2 both at X = 50 bracket the nodes above them (head at X =
  // 0): no slope in X between them, so the node takes the mean of their
  // secant moduli (100 and 200), and ES, P and the cap reaction stay finite.
  curve(1, 1, 50.0, {{0, 0}, {1, 100}, {2, 150}});
  curve(1, 2, 50.0, {{0, 0}, {1, 200}, {2, 300}});
  curve(1, 3, 100.0, {{0, 0}, {1, 300}, {2, 400}});
  KCAPOPT = 1;
  XHEAD(1) = CorX(1) = 10.0;
  CAPDEFL = 1.0;
  deflect(1.0);
  PYINPUT(1, Y, ES, SMY, SMZ, FSM, P);
  EXPECT_DOUBLE_EQ(ES[1 + NODOFF], 150.0);
  EXPECT_DOUBLE_EQ(CAPRES(1), 150.0);
  for (int k = 1; k <= 5; ++k) {
    EXPECT_TRUE(std::isfinite(ES[k + NODOFF])) << k;
    EXPECT_TRUE(std::isfinite(P[k + NODOFF])) << k;
  }

  for (int k = 1; k <= 5; ++k) XNODE(1, k) = (k - 1) * 10.0;
  LAYNOD1(1, 1) = 1;
  LAYNOD2(1, 1) = 5;
  PYUSER(1, 1, 1, 1, Y, ES, SMY, SMZ, FSM, P);
  EXPECT_DOUBLE_EQ(ES[1 + NODOFF], 150.0);
  EXPECT_TRUE(std::isfinite(ULTACC(1, 1)));
}

TEST_F(UserPy, LayerModelAccumulatesUltimateResistance) {
  // Code-5 layer L = 1 holding nodes 2 to 4 (X = 25, 50, 75).
  for (int k = 1; k <= 5; ++k) XNODE(1, k) = (k - 1) * 25.0;
  LAYNOD1(1, 1) = 2;
  LAYNOD2(1, 1) = 4;
  deflect(1.0);
  PYUSER(1, 1, 1, 1, Y, ES, SMY, SMZ, FSM, P);
  EXPECT_DOUBLE_EQ(ES[3 + NODOFF], 150.0);
  EXPECT_DOUBLE_EQ(P[3 + NODOFF], -200.0);
  // Last-point reactions 187.5, 225, 262.5 times the increment 25.
  EXPECT_DOUBLE_EQ(ULTACC(1, 1), (187.5 + 225.0 + 262.5) * 25.0);
  EXPECT_EQ(ES[1 + NODOFF], 0.0);  // node 1 is not in the layer

  // Nodes below the last curve: message on the echo file, last curve serves.
  for (int k = 1; k <= 5; ++k) XNODE(1, k) = 60.0 + (k - 1) * 25.0;
  PYUSER(1, 1, 1, 1, Y, ES, SMY, SMZ, FSM, P);
  EXPECT_DOUBLE_EQ(ES[4 + NODOFF], 200.0);
  EXPECT_NE(text(".echo").find("     P-Y CURVES DO NOT EXTEND THE LENGTH OF THE PILE"),
            std::string::npos);
  EXPECT_EQ(KFAIL, 0);
}

}  // namespace
}  // namespace korva
