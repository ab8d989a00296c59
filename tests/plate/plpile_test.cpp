// The plate on the piles of the foundation analysis: a symmetric plate on a
// symmetric group under a centric load, a very stiff plate against the
// rigid cap of the same case, soft and stiff caps of a whole project on
// stiff piles, the final pile pass, and piles whose solution fails.
#include "plate/plpile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cap/capnum.h"
#include "control/stages.h"
#include "model/input.h"
#include "model/working.h"
#include "pile/fvec.h"
#include "pile/pileresp.h"
#include "pile/ptrans.h"
#include "plate/planal.h"
#include "plate/plate_run.h"
#include "support/group3d_fixture.h"
#include "support/rundir.h"

using namespace korva;
using namespace korva::platefix;

namespace {

struct Pile {
  double y, z;
};

// Fixed-head piles of the group fixture (40 increments) at the given heads
// under a cap YY x ZZ, NX x NY plate elements of modulus E, one load step.
void group(const std::vector<Pile>& piles, double yy, double zz, int nx, int ny, double E) {
  korvatest::PlanePile g;
  g.npiles = static_cast<int>(piles.size());
  g.ninc = 40;
  g.connect = 2;
  korvatest::setUpGroup3D(g);
  for (int p = 1; p <= g.npiles; ++p) korvatest::placeHead(p, 0.0, piles[p - 1].y, piles[p - 1].z);
  KPLATE = 1;
  capPlate(yy, zz, 36.0, nx, ny, E, 1.0, 0.25, 40);
}

// The plate run of the decks of F6, its outcome.
PlateOutcome plateRun(const double F6[6]) {
  std::string what;
  EXPECT_TRUE(PLDECK(F6, what)) << what;
  return PLANAL();
}

// The head displacements that the final pile pass traced, by pile.
std::map<int, Vec6> tracedHeads() {
  std::map<int, Vec6> heads;
  const auto l = lines(PlateRunDir::read(traceFile()));
  std::size_t k = l.size();
  while (k > 0 && l[k - 1].find("ITER =") == std::string::npos) --k;
  for (; k + 2 < l.size(); k += 3) {
    const int p = std::stoi(l[k]);
    EXPECT_EQ(l[k + 2].substr(0, 5), "DD2  ");
    Vec6 U;
    for (int d = 0; d < 6; ++d) U[d] = std::stod(l[k + 2].substr(5 + 13 * d, 13));
    heads[p] = U;
  }
  return heads;
}

// The force of pile p at U, its lateral solution closed at TOLPIL or, with
// TOLFINE, finer.
Vec6 pileForce(int p, const Vec6& U, double tolfine = 0.0) {
  Vec6 F;
  int st = 0;
  PILERESP(p, F, U, st, tolfine);
  EXPECT_EQ(st, 0);
  return F;
}

// The pile-head forces carried to the cap origin and summed over the piles
// at the heads of the final pile pass, and what the heads' five significant
// digits on the trace let that sum move: sum |K(i, j)| 5.0E-5 |U(j)| over
// the piles, K the head stiffness with the forces carried to the origin.
struct HeadSum {
  Vec6 sum{}, rounding{};
  std::size_t piles = 0;
};
HeadSum headSum(double tolfine = 0.0) {
  HeadSum h;
  const auto heads = tracedHeads();
  h.piles = heads.size();
  for (const auto& [p, U] : heads) {
    Mat6 TT, T, Rm, RT, K;
    PTRANS(p, TT, T, Rm, RT);
    Vec6 F0;
    MATVEC6(F0, TT, pileForce(p, U, tolfine));
    int st = 0;
    PILESTIF(p, K, U, st);
    EXPECT_EQ(st, 0);
    Mat6 KO;
    MMUL6(KO.data(), TT.data(), K.data(), 6);
    for (int i = 0; i < 6; ++i) {
      h.sum[i] += F0[i];
      for (int j = 0; j < 6; ++j)
        h.rounding[i] += std::fabs(KO[ix6(i + 1, j + 1)]) * 5.0E-5 * std::fabs(U[j]);
    }
  }
  return h;
}

// Attempts of the convergence log: the load level of each and its
// iterations.
struct Attempt {
  double level = 0.0;
  int iterations = 0;
};
std::vector<Attempt> attempts() {
  std::vector<Attempt> a;
  for (const std::string& l : lines(PlateRunDir::read(logName()))) {
    if (l.rfind("STEP ", 0) == 0) a.push_back({std::stod(l.substr(21, 10)), 0});
    if (l.rfind("ITER =", 0) == 0 && !a.empty()) ++a.back().iterations;
  }
  return a;
}

// Node coordinates from the listing, by label.
std::map<int, std::pair<double, double>> nodeCoords(const std::string& listing) {
  std::map<int, std::pair<double, double>> xy;
  const auto l = lines(listing);
  std::size_t k = 0;
  while (k < l.size() && l[k] != "     NODE          X            Y") ++k;
  for (++k; k < l.size() && !l[k].empty(); ++k)
    xy[std::stoi(l[k].substr(0, 9))] = {std::stod(l[k].substr(9, 13)),
                                        std::stod(l[k].substr(22, 13))};
  return xy;
}

TEST(PlateOnPiles, SymmetricPlateOnASymmetricGroupUnderACentricLoad) {
  // Source: symmetry about both plan axes and equilibrium. Four piles at
  // (+-30, +-30) under a 120 x 120 cap of 4 x 4 elements, 4.0E5 lb down at
  // the origin: UZ is the same at mirrored nodes, the slopes change sign
  // with their axis, and each pile takes a quarter of the load.
  PlateRunDir run("plsym");
  group({{-30, -30}, {30, -30}, {-30, 30}, {30, 30}}, 120.0, 120.0, 4, 4, 3.0E6);
  const double P = 4.0E5;
  const double F6[6] = {P, 0.0, 0.0, 0.0, 0.0, 0.0};
  const PlateOutcome o = plateRun(F6);
  ASSERT_EQ(o.status, 0) << PlateRunDir::read(logName());
  const auto xy = nodeCoords(PlateRunDir::read(listingName()));
  const auto rows = lastStep(PlateRunDir::read(stepsName()));
  ASSERT_EQ(rows.size(), xy.size());
  std::map<std::pair<long, long>, const NodeRow*> at;
  for (const NodeRow& r : rows)
    at[{std::lround(xy.at(r.label).first * 10), std::lround(xy.at(r.label).second * 10)}] = &r;
  double wmax = 0.0, smax = 0.0;
  for (const NodeRow& r : rows) {
    wmax = std::max(wmax, std::fabs(r.v[2]));
    smax = std::max({smax, std::fabs(r.v[3]), std::fabs(r.v[4])});
  }
  for (const auto& [pos, r] : at) {
    const NodeRow* mx = at.at({-pos.first, pos.second});
    const NodeRow* my = at.at({pos.first, -pos.second});
    EXPECT_NEAR(mx->v[2], r->v[2], 1.0E-3 * wmax);
    EXPECT_NEAR(my->v[2], r->v[2], 1.0E-3 * wmax);
    EXPECT_NEAR(mx->v[3], -r->v[3], 1.0E-3 * smax);
    EXPECT_NEAR(my->v[4], -r->v[4], 1.0E-3 * smax);
    EXPECT_NEAR(mx->v[4], r->v[4], 1.0E-3 * smax);
  }
  const auto heads = tracedHeads();
  ASSERT_EQ(heads.size(), 4u);
  double sum = 0.0;
  for (const auto& [p, U] : heads) {
    const Vec6 F = pileForce(p, U);
    EXPECT_NEAR(F[0], -P / 4.0, 1.0E-3 * P) << p;
    sum += F[0];
  }
  EXPECT_NEAR(sum, -P, 1.0E-4 * P);
}

// The rigid cap of the group for F6, solved by Newton iterations on the
// pile force and tangent sums: its displacement at the origin.
Vec6 rigidCap(const double F6[6]) {
  Vec6 U{};
  for (int it = 0; it < 30; ++it) {
    Vec6 F, R, dU;
    Mat6 K;
    int st = 0;
    FVEC(F, U, st);
    STIFF(K, U, st);
    EXPECT_EQ(st, 0);
    for (int k = 0; k < 6; ++k) R[k] = -(F6[k] + F[k]);
    int ierr = 0;
    MATINV(K.data(), 6, 6, ierr);
    EXPECT_EQ(ierr, 0);
    MATVEC6(dU, K, R);
    for (int k = 0; k < 6; ++k) U[k] += dU[k];
  }
  return U;
}

TEST(PlateOnPiles, VeryStiffPlateCarriesThePilesOfTheRigidCap) {
  // Source: a plate a hundred thousand times stiffer than concrete moves as
  // the rigid cap does, so its piles (heads at the cap's level) take the
  // rigid-cap head forces of the same load within 1 %. Two uneven groups,
  // each symmetric about one horizontal axis and loaded in the vertical
  // plane through it (vertical force, horizontal force and moment): the one
  // about Y moves along X and Y and turns about Z, the one about Z along X
  // and Z turning about Y, so that every sign of the plate's axes meets the
  // lever arms of the piles. Neither group twists about X.
  struct Case {
    std::vector<Pile> piles;
    double F6[6];
  };
  const Case cases[] = {
      {{{-80, -50}, {-80, 50}, {30, -60}, {30, 60}, {90, 0}},
       {5.0E5, 2.0E4, 0.0, 0.0, 0.0, -3.0E6}},
      {{{-60, -70}, {60, -70}, {-50, 20}, {50, 20}, {0, 70}},
       {4.0E5, 0.0, -1.5E4, 0.0, 2.5E6, 0.0}},
  };
  for (const Case& c : cases) {
    PlateRunDir run("plstiff");
    group(c.piles, 240.0, 180.0, 4, 3, 3.0E11);
    const Vec6 U = rigidCap(c.F6);
    const PlateOutcome o = plateRun(c.F6);
    ASSERT_EQ(o.status, 0) << PlateRunDir::read(logName());
    const auto heads = tracedHeads();
    ASSERT_EQ(heads.size(), c.piles.size());
    for (const auto& [p, Uh] : heads) {
      Mat6 TT, T, Rm, RT;
      PTRANS(p, TT, T, Rm, RT);
      Vec6 uRigid;
      MATVEC6(uRigid, T, U);
      const Vec6 rigid = pileForce(p, uRigid), plate = pileForce(p, Uh);
      double fmax = 0.0, mmax = 0.0;
      for (int k = 0; k < 3; ++k) {
        fmax = std::max(fmax, std::fabs(rigid[k]));
        mmax = std::max(mmax, std::fabs(rigid[k + 3]));
      }
      for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(plate[k], rigid[k], 0.01 * (k < 3 ? fmax : mmax)) << "pile " << p << " " << k;
    }
  }
}

TEST(PlateOnPiles, SoftAndStiffCapsOnStiffPilesConvergeAndCarryTheLoad) {
  // The project of decks/softcap.dat: four 24 in pipe piles at (+-36,
  // +-36) in under a 36 in cap of 4 x 4 plate elements, elastic subgrade of
  // 50 pci, nonlinear axial and torque curves, 400 kips down, 20 and 15 kips
  // along Y and Z, -900 kip-in about Y and 1200 kip-in about Z, in four
  // load steps. From a cap a thousand times stiffer than concrete to one a
  // hundred times softer, where the piles are far stiffer than the plate
  // between them, every step converges at its first attempt within four
  // iterations. Equilibrium of the cap: the pile-head forces carried to the
  // origin sum to minus the load, all six components (the head twists are
  // the plate's drilling rotations, which its membrane carries, so the
  // moment about X is the piles' torques with their shear couples). The heads come from the
  // trace with five significant digits: the limit is what that rounding
  // moves through the head stiffness, sum |K(i, j)| 5.0E-5 |U(j)| over the
  // piles, plus the plate's convergence limit 1.0E-4 of the largest force
  // or moment of the load.
  using korva::testing::RunDir;
  const std::string deck =
      RunDir::read(std::string(KORVA_SOURCE_DIR) + "/tests/plate/decks/softcap.dat");
  const double F6[6] = {4.0E5, 2.0E4, 1.5E4, 0.0, -9.0E5, 1.2E6};
  for (const char* E : {"3.6E9", "3.6E6", "3.6E5", "1.0E5", "3.6E4"}) {
    RunDir dir("plsoftcap");
    RunDir::writeNames(kNames);
    std::string in = deck;
    in.replace(in.find(" 3.6E6 0.2"), 10, std::string(" ") + E + " 0.2");
    // One run writes the plate deck (KPLATE 2), the next analyses it.
    for (const char* kplate : {"2", "1"}) {
      in[in.find("\n1 3 0 ") + 7] = kplate[0];
      RunDir::write(kNames[0], in);
      int status = -1;
      korva::RUNMAIN(status);
      ASSERT_EQ(status, 0) << E << RunDir::read(kNames[5]);
    }
    const std::string out = RunDir::read(kNames[2]);
    EXPECT_EQ(occurrences(out, "** WARNING **"), 0) << E << out;
    const std::vector<Attempt> steps = attempts();
    EXPECT_EQ(steps.size(), 4u) << E;
    for (const Attempt& a : steps) EXPECT_LE(a.iterations, 4) << E;

    const HeadSum h = headSum();
    ASSERT_EQ(h.piles, 4u) << E;
    for (int i = 0; i < 6; ++i)
      EXPECT_NEAR(h.sum[i], -F6[i], h.rounding[i] + 1.0E-4 * (i < 3 ? 4.0E5 : 1.2E6))
          << E << " " << i + 1;
  }
}

TEST(PlateOnPiles, GroupConvergesWhereItsPileSolutionsCloseCoarselyAgainstItsMovement) {
  // The project of decks/sixpiles.dat: six fixed-head 24 in pipe piles, 60
  // ft in 72 increments, 3 x 2 at 72 in under a 204 x 132 x 48 in cap of 6 x
  // 4 plate elements, soft clay over sand, pile tolerance TOLPIL 1.0E-5 in
  // against lateral head movements of some 4.0E-4 in at the first steps; the
  // plate in steps of 0.1. Each row scales the case's loads (V 600 kips, HY
  // 40 kips, HZ 20 kips, MZ 2400 kip-in); every row but the first stalled at
  // a fixed cycle of its corrections below the level given (ERR1 some 3E-4),
  // the pile forces of its iterations rough by what TOLPIL let the pile
  // deflections move, until the increment fell below its smallest, the
  // first being the case as it stands. Now each reaches the full load
  // without a failed attempt, in at most six iterations a step (the first
  // step from rest the slowest, its last corrections falling quadratically);
  // and the pile-head forces at the end, solved far finer than the plate's
  // own limit, balance the load in all six components within that limit,
  // 1.0E-4 of the largest force or moment of the load, with the traced
  // heads' rounding (see headSum).
  using korva::testing::RunDir;
  const std::string deck =
      RunDir::read(std::string(KORVA_SOURCE_DIR) + "/tests/plate/decks/sixpiles.dat");
  const double load[4] = {6.0E5, 4.0E4, 2.0E4, 2.4E6};  // V, HY, HZ, MZ
  struct Row {
    double f[4];  // factors of V, HY, HZ, MZ
    const char* stalled;
  } const rows[] = {
      {{1.0, 1.0, 1.0, 1.0}, "-"},      {{1.5, 1.5, 0.0, 1.5}, "0.0875"},
      {{1.0, 0.0, 0.0, 0.5}, "0.0875"}, {{1.0, 1.0, 1.0, 0.0}, "0.2875"},
      {{0.5, 0.5, 0.5, 1.0}, "0.3875"}, {{0.0, 1.0, 1.5, 1.0}, "0.5875"},
  };
  for (const Row& r : rows) {
    const double V = r.f[0] * load[0], HY = r.f[1] * load[1], HZ = r.f[2] * load[2],
                 MZ = r.f[3] * load[3];
    std::ostringstream what;
    what << "factors " << r.f[0] << " " << r.f[1] << " " << r.f[2] << " " << r.f[3];
    RunDir dir("plsixpiles");
    RunDir::writeNames(kNames);
    std::string in = deck;
    const std::string line = "600000.0 40000.0 2.4E6 20000.0 0.0 0.0";
    std::ostringstream l;
    l << V << " " << HY << " " << MZ << " " << HZ << " 0.0 0.0";
    in.replace(in.find(line), line.size(), l.str());
    for (const char kplate : {'2', '1'}) {
      in[in.find("\n1 3 0 ") + 7] = kplate;
      RunDir::write(kNames[0], in);
      int status = -1;
      korva::RUNMAIN(status);
      ASSERT_EQ(status, 0) << what.str() << RunDir::read(kNames[5]);
    }
    const std::string out = RunDir::read(kNames[2]);
    EXPECT_EQ(occurrences(out, "** WARNING **"), 0) << what.str() << out;
    // A failed attempt would retry at a lower level.
    const std::vector<Attempt> steps = attempts();
    ASSERT_FALSE(steps.empty());
    for (std::size_t k = 0; k < steps.size(); ++k) {
      EXPECT_LE(steps[k].iterations, 6) << what.str() << " level " << steps[k].level;
      if (k > 0) {
        EXPECT_GE(steps[k].level, steps[k - 1].level) << what.str();
      }
    }
    EXPECT_EQ(steps.back().level, 1.0) << what.str();

    const HeadSum h = headSum(1.0E-10);
    ASSERT_EQ(h.piles, 6u);
    // The load in the order of the cap's components: X, Y, Z, about X, Y,
    // Z; the moments measured against the larger of the load's moment and
    // its largest force on the piles' spacing.
    const double F6[6] = {V, HY, HZ, 0.0, 0.0, MZ};
    const double fmax = std::max({V, HY, HZ}), mmax = std::max(MZ, 72.0 * fmax);
    for (int i = 0; i < 6; ++i)
      EXPECT_NEAR(h.sum[i], -F6[i], h.rounding[i] + 1.0E-4 * (i < 3 ? fmax : mmax))
          << what.str() << " " << i + 1;
  }
}

// The project of decks/sixpiles.dat analysed with a flexible cap (a run
// that writes the plate deck, then one that analyses it) with the plate's
// modulus E, every pile at ALPHA and BETA (degrees) and the cap load F6 in
// the cap's components (X, Y, Z, about X, Y, Z). The run's status.
int sixPilesRun(const char* E, double alpha, double beta, const double F6[6]) {
  using korva::testing::RunDir;
  std::string in = RunDir::read(std::string(KORVA_SOURCE_DIR) + "/tests/plate/decks/sixpiles.dat");
  in.replace(in.find(" 3.6E6 0.2"), 10, std::string(" ") + E + " 0.2");
  std::ostringstream load, angles;
  // V, HY, MZ, HZ, MY, MX and the point of the load, the origin.
  load << F6[0] << " " << F6[1] << " " << F6[5] << " " << F6[2] << " " << F6[4] << " " << F6[3]
       << " 0.0 0.0 0.0";
  const std::string line = "600000.0 40000.0 2.4E6 20000.0 0.0 0.0 0.0 0.0 0.0";
  in.replace(in.find(line), line.size(), load.str());
  angles << " " << alpha << " " << beta << " 0.0\n";
  for (std::size_t at = in.find(" 0.0 90.0 0.0\n"); at != std::string::npos;
       at = in.find(" 0.0 90.0 0.0\n", at + 1))
    in.replace(at, 14, angles.str());
  RunDir::writeNames(kNames);
  int status = -1;
  for (const char kplate : {'2', '1'}) {
    in[in.find("\n1 3 0 ") + 7] = kplate;
    RunDir::write(kNames[0], in);
    status = -1;
    korva::RUNMAIN(status);
    if (status != 0) return status;
  }
  return status;
}

// The project of decks/sixpiles.dat with every pile battered 10 degrees
// toward +Z (ALPHA 90, BETA 80), and with its piles vertical under a torque
// about X besides its load.
struct SixPilesCase {
  const char* name;
  double alpha, beta;
  double F6[6];
};
const SixPilesCase kBatteredAndTwisted[] = {
    {"battered", 90.0, 80.0, {6.0E5, 4.0E4, 2.0E4, 0.0, 0.0, 2.4E6}},
    {"torque", 0.0, 90.0, {6.0E5, 4.0E4, 2.0E4, 3.0E6, 0.0, 2.4E6}},
};

TEST(PlateOnPiles, BatteredPilesAndCapTorqueBalanceInAllSixComponents) {
  // The project of decks/sixpiles.dat with every pile battered 10 degrees
  // toward +Z (ALPHA 90, BETA 80), and with its piles vertical under a
  // torque about X besides its load. A battered pile's bending moment has a
  // component about the vertical X, a twisted pile a torque; the plate takes
  // both through its drilling rotations into its membrane and the other
  // piles, so that the pile-head forces at the heads of the final pile pass,
  // solved far finer than the plate's own limit, balance the load in all six
  // components within 1.0E-5 of the load (forces against the largest force,
  // moments against the larger of the largest moment and the largest force
  // on the piles' spacing of 72 in), with the traced heads' rounding (see
  // headSum). A plate whose drilling rotations were held by springs to the
  // ground lost the battered piles' head moments about X: 450,336 lb-in out
  // of balance, 16 % of HY x 72 in.
  for (const SixPilesCase& c : kBatteredAndTwisted) {
    SCOPED_TRACE(c.name);
    korva::testing::RunDir dir("plbalance");
    ASSERT_EQ(sixPilesRun("3.6E6", c.alpha, c.beta, c.F6), 0)
        << korva::testing::RunDir::read(kNames[5]);
    EXPECT_EQ(occurrences(korva::testing::RunDir::read(kNames[2]), "** WARNING **"), 0);
    const HeadSum h = headSum(1.0E-10);
    ASSERT_EQ(h.piles, 6u);
    const double fmax = std::max({c.F6[0], c.F6[1], c.F6[2]});
    const double mmax = std::max({c.F6[3], c.F6[5], 72.0 * fmax});
    for (int i = 0; i < 6; ++i) {
      EXPECT_NEAR(h.sum[i], -c.F6[i], h.rounding[i] + 1.0E-5 * (i < 3 ? fmax : mmax)) << i + 1;
    }
  }
}

TEST(PlateOnPiles, StiffPlateOnBatteredOrTwistedPilesMovesAsTheRigidCap) {
  // Source: a plate a thousand times stiffer than concrete (E 3.6E9 psi)
  // moves as the rigid cap does. On the project of decks/sixpiles.dat with
  // every pile battered 10 degrees toward +Z, and on its vertical piles
  // under a cap torque, the pile-head displacements of the final pile pass
  // match those of the rigid cap of the same load (Newton iterations on the
  // pile sums) within 1.0E-3 of the largest, translations and rotations
  // each. A plate whose drilling rotations were held by springs to the
  // ground moved the battered piles 3 % (Y) and 6 % (Z) of the largest
  // translation off the rigid cap, and under the torque did not twist its
  // piles at all.
  for (const SixPilesCase& c : kBatteredAndTwisted) {
    SCOPED_TRACE(c.name);
    korva::testing::RunDir dir("plrigid");
    ASSERT_EQ(sixPilesRun("3.6E9", c.alpha, c.beta, c.F6), 0)
        << korva::testing::RunDir::read(kNames[5]);
    const auto heads = tracedHeads();
    ASSERT_EQ(heads.size(), 6u);
    const Vec6 U = rigidCap(c.F6);
    std::map<int, Vec6> rigid;
    double tmax = 0.0, rmax = 0.0;
    for (const auto& [p, Uh] : heads) {
      Mat6 TT, T, Rm, RT;
      PTRANS(p, TT, T, Rm, RT);
      MATVEC6(rigid[p], T, U);
      for (int k = 0; k < 3; ++k) {
        tmax = std::max(tmax, std::fabs(rigid[p][k]));
        rmax = std::max(rmax, std::fabs(rigid[p][k + 3]));
      }
    }
    for (const auto& [p, Uh] : heads)
      for (int k = 0; k < 6; ++k) {
        EXPECT_NEAR(Uh[k], rigid[p][k], 1.0E-3 * (k < 3 ? tmax : rmax))
            << "pile " << p << " " << k + 1;
      }
  }
}

TEST(PlateOnPiles, PilesThatDoNotCloseFailEveryAttempt) {
  // A pile whose lateral solution does not close gives no true force nor
  // tangent: every attempt fails at once, before its equations are solved
  // (the failed piles leave the plate without support, which a solve would
  // report as a singular plate), and halves the increment until it falls
  // below the smallest; the run ends short of the load with no step.
  PlateRunDir run("plnoclose");
  group({{-30, 0}, {30, 0}}, 120.0, 60.0, 2, 1, 3.0E6);
  MAXITLLP = 1;
  const double F6[6] = {1.0E5, 1.0E4, 0.0, 0.0, 0.0, 0.0};
  const PlateOutcome o = plateRun(F6);
  EXPECT_EQ(o.status, PLST_NOCONV);
  EXPECT_EQ(o.level, 0.0);
  const std::string log = PlateRunDir::read(logName());
  std::vector<double> tried;
  int iters = 0;
  for (const std::string& l : lines(log)) {
    if (l.rfind("STEP ", 0) == 0) tried.push_back(std::stod(l.substr(21, 10)));
    iters += l.rfind("ITER =", 0) == 0;
  }
  EXPECT_EQ(tried, (std::vector<double>{1.0, 0.5, 0.25}));
  EXPECT_EQ(iters, 0);
  EXPECT_EQ(PlateRunDir::read(listingName()).find("PIVOT"), std::string::npos);
  EXPECT_NE(log.find("error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED"), std::string::npos);
  EXPECT_EQ(PlateRunDir::read(stepsName()), "END_STEP_DATA\n");
}

}  // namespace
