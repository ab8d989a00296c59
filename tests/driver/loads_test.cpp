// Cap load vectors of cases and combinations, specified cap displacements and
// loads, and the distributed loads along the piles, on tables set up by hand:
// worked numbers of the load-vector rules, closed forms of uniform loads on
// battered piles, and the pile ranges of the load records.
#include "driver/loads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "model/input.h"
#include "model/reset.h"
#include "model/working.h"

using namespace korva;

namespace {

constexpr double kPi = 3.141592653589793;

// One concentrated load in the stored column order: PX, PY, MZ, PZ, MY, MX,
// then the point X, Y, Z.
struct Conc {
  double px, py, mz, pz, my, mx, x, y, z;
};

void setCase(int ic, std::initializer_list<Conc> loads, double scale = 1.0, int spec = 0) {
  NLCASE = std::max(NLCASE, ic);
  LCSCALE(ic) = scale;
  LCSPEC(ic) = spec;
  NCONC(ic) = 0;
  for (const Conc& c : loads) {
    const int j = ++NCONC(ic);
    const double v[9] = {c.px, c.py, c.mz, c.pz, c.my, c.mx, c.x, c.y, c.z};
    for (int k = 0; k < 9; ++k) LCCONC(ic, j, k + 1) = v[k];
  }
}

void expectVector(const double* f, std::initializer_list<double> want, const char* what) {
  int k = 0;
  for (double w : want) {
    EXPECT_NEAR(f[k], w, 1e-9 * (1.0 + std::fabs(w))) << what << ", component " << k + 1;
    ++k;
  }
}

class Loads : public ::testing::Test {
 protected:
  void SetUp() override { resetRunState(); }
};

}  // namespace

TEST_F(Loads, EquivalentLoadOfACaseMovesEachLoadToTheOrigin) {
  struct Row {
    const char* source;
    int iantyp;
    Conc load;
    double scale;
    std::initializer_list<double> f6;
  };
  const Row rows[] = {
      {"worked number, 3-D: Fy = 10 at (0, 2, 3), scale 1.5",
       3,
       {0, 10, 0, 0, 0, 0, 0, 2, 3},
       1.5,
       {0, 15, 0, -45, 0, 0}},
      {"worked number, plane: Fx = 100, Fy = 5 at (1, 2)",
       2,
       {100, 5, 0, 0, 0, 0, 1, 2, 0},
       1.0,
       {100, 5, 0, 0, 0, -195}},
      {"column 3 is the moment about Z", 3, {0, 0, 7, 0, 0, 0, 0, 0, 0}, 1.0, {0, 0, 0, 0, 0, 7}},
      {"column 4 is Fz; its moments y Fz and -x Fz",
       3,
       {0, 0, 0, 3, 0, 0, 5, 2, 0},
       1.0,
       {0, 0, 3, 6, -15, 0}},
      {"column 5 is the moment about Y", 3, {0, 0, 0, 0, 4, 0, 0, 0, 0}, 1.0, {0, 0, 0, 0, 4, 0}},
      {"column 6 is the moment about X", 3, {0, 0, 0, 0, 0, 9, 0, 0, 0}, 1.0, {0, 0, 0, 9, 0, 0}},
      {"Fx at z gives z Fx about Y, at y gives -y Fx about Z",
       3,
       {8, 0, 0, 0, 0, 0, 0, 2, 3},
       1.0,
       {8, 0, 0, 0, 24, -16}},
      {"plane analysis drops Fz and the moments about X and Y",
       2,
       {0, 0, 0, 3, 4, 9, 0, 2, 1},
       1.0,
       {0, 0, 0, 0, 0, 0}},
  };
  for (const Row& r : rows) {
    resetRunState();
    IANTYP = r.iantyp;
    setCase(1, {r.load}, r.scale);
    double f[6];
    EQLCASE(1, f);
    expectVector(f, r.f6, r.source);
  }
}

TEST_F(Loads, CaseWithSpecifiedCapValuesHasNoEquivalentLoad) {
  IANTYP = 3;
  setCase(1, {{100, 10, 5, 1, 2, 3, 1, 1, 1}}, 2.0, 1);
  double f[6] = {9, 9, 9, 9, 9, 9};
  EQLCASE(1, f);
  expectVector(f, {0, 0, 0, 0, 0, 0}, "LCSPEC = 1");
}

TEST_F(Loads, CombinationSumsItsScaledMemberCases) {
  IANTYP = 3;
  setCase(1, {{100, 10, 0, 0, 0, 0, 0, 0, 1}}, 2.0);
  setCase(2, {{50, 0, 0, 20, 0, 0, 1, 0, 0}}, 0.5);
  setCase(3, {{1000, 1000, 0, 0, 0, 0, 0, 0, 0}}, 1.0, 1);  // specified values: contributes 0
  NCOMB = 2;
  NCBMEM(1) = 3;
  const int memb[3] = {1, 2, 3};
  const double fact[3] = {1.2, 0.9, 5.0};
  for (int m = 1; m <= 3; ++m) {
    CBMEMB(1, m) = memb[m - 1];
    CBFACT(1, m) = fact[m - 1];
  }
  double f1[6], f2[6], f[6];
  EQLCASE(1, f1);
  EQLCASE(2, f2);
  EQLCOMB(1, f);
  for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(f[k], 1.2 * f1[k] + 0.9 * f2[k]) << k + 1;
  // Case 1 scaled: Fx 200, Fy 20, about X -z Fy = -20, about Y z Fx = 200;
  // case 2 scaled: Fx 25, Fz 10, about Y -x Fz = -10.
  expectVector(f, {1.2 * 200 + 0.9 * 25, 1.2 * 20, 0.9 * 10, 1.2 * -20, 1.2 * 200 + 0.9 * -10, 0},
               "1.2 case 1 + 0.9 case 2");
  NCBMEM(2) = 0;
  EQLCOMB(2, f);
  expectVector(f, {0, 0, 0, 0, 0, 0}, "no members");
}

TEST_F(Loads, SpecifiedValuesThreeDimensional) {
  IANTYP = 3;
  NLCASE = 1;
  LCSPEC(1) = 1;
  LCSCALE(1) = 2.0;
  // Columns in DOF order 1, 2, 6, 3, 5, 4; codes 0 displacement, 1 load, 2 both.
  const int code[6] = {0, 1, 2, 1, 0, 1};
  for (int c = 1; c <= 6; ++c) {
    LCDOFK(1, c) = code[c - 1];
    LCDOFV(1, 2 * c - 1) = 0.1 * c;  // displacement
    LCDOFV(1, 2 * c) = 10.0 * c;     // load
  }
  LCDOFX(1, 1) = 1.0;
  LCDOFX(1, 2) = 2.0;
  LCDOFX(1, 3) = 3.0;
  double f6[6], fpt[6], dpt[6], xyz[3];
  int kode[6] = {-9, -9, -9, -9, -9, -9};
  SPECDL(1, f6, fpt, dpt, xyz, kode);
  // DOF 1 col 1 (code 0): D 0.1, P 0; DOF 2 col 2 (1): D 0, P 20; DOF 6 col 3
  // (2): D 0.3, P 30; DOF 3 col 4 (1): P 40; DOF 5 col 5 (0): D 0.5; DOF 4
  // col 6 (1): P 60. All scaled by 2.
  EXPECT_EQ(std::vector<int>(kode, kode + 6), (std::vector<int>{0, 1, 1, 1, 0, 2}));
  expectVector(fpt, {0, 40, 80, 120, 0, 60}, "FPT");
  expectVector(dpt, {0.2, 0, 0, 0, 1.0, 0.6}, "DPT, displacements scaled too");
  expectVector(xyz, {1, 2, 3}, "XYZ not scaled");
  // F6(4) = P4 + y P3 - z P2, F6(5) = P5 + z P1 - x P3, F6(6) = P6 + x P2 - y P1.
  expectVector(f6, {0, 40, 80, 120 + 2 * 80 - 3 * 40, 0 + 0 - 1 * 80, 60 + 1 * 40 - 0}, "F6");
}

TEST_F(Loads, SpecifiedValuesPlanePackTheThreeLoads) {
  IANTYP = 2;
  NLCASE = 1;
  LCSPEC(1) = 1;
  LCSCALE(1) = 1.0;
  const int code[3] = {1, 2, 0};
  for (int c = 1; c <= 3; ++c) {
    LCDOFK(1, c) = code[c - 1];
    LCDOFV(1, 2 * c - 1) = 0.1 * c;
    LCDOFV(1, 2 * c) = 10.0 * c;
  }
  LCDOFX(1, 1) = 4.0;
  LCDOFX(1, 2) = 5.0;
  double f6[6], fpt[6], dpt[6], xyz[3];
  int kode[6] = {-9, -9, -9, -9, -9, -9};
  SPECDL(1, f6, fpt, dpt, xyz, kode);
  EXPECT_EQ(std::vector<int>(kode, kode + 6), (std::vector<int>{1, 2, -9, -9, -9, 0}));
  expectVector(fpt, {10, 20, 0, 0, 0, 0}, "FPT packs P1, P2, P6");
  expectVector(dpt, {0, 0.2, 0, 0, 0, 0.3}, "DPT");
  expectVector(xyz, {4, 5, 0}, "XYZ");
  expectVector(f6, {10, 20, 0, 0, 0, 4 * 20 - 5 * 10 + 0}, "F6(6) = x P2 - y P1 + P6");
}

TEST_F(Loads, SpecifiedValuesOfACaseWithoutThemAreZeroAndLeaveTheCodes) {
  IANTYP = 3;
  NLCASE = 1;
  LCSPEC(1) = 0;
  LCDOFV(1, 2) = 5.0;
  double f6[6] = {1, 1, 1, 1, 1, 1}, fpt[6] = {1, 1, 1, 1, 1, 1}, dpt[6] = {1, 1, 1, 1, 1, 1};
  double xyz[3] = {1, 1, 1};
  int kode[6] = {7, 7, 7, 7, 7, 7};
  SPECDL(1, f6, fpt, dpt, xyz, kode);
  expectVector(f6, {0, 0, 0, 0, 0, 0}, "F6");
  expectVector(fpt, {0, 0, 0, 0, 0, 0}, "FPT");
  expectVector(dpt, {0, 0, 0, 0, 0, 0}, "DPT");
  expectVector(xyz, {0, 0, 0}, "XYZ");
  EXPECT_EQ(std::vector<int>(kode, kode + 6), std::vector<int>(6, 7));
}

// ---- Distributed loads --------------------------------------------------------

namespace {

void setSet(int s, std::initializer_list<std::pair<double, double>> pts) {
  NDLSET = std::max(NDLSET, s);
  NDLSPT(s) = 0;
  for (auto [d, v] : pts) {
    const int n = ++NDLSPT(s);
    DLSDEP(s, n) = d;
    DLSLOAD(s, n) = v;
  }
}

// Piles 1..n of one property: ninc increments over length leng, vertical.
void setPiles(int n, int ninc, double leng, bool plane) {
  IANTYP = plane ? 2 : 3;
  NPILES = n;
  sizePileTables(NPILES);
  NINC(1) = ninc;
  PLENG(1) = leng;
  for (int i = 1; i <= n; ++i) {
    IPROP(i) = 1;
    ALPHA(i) = 0.0;
    BETA(i) = kPi / 2.0;
    BATTER(i) = 0.0;
  }
}

void addRecord(int ic, int axis, int ini, int iend, int inc, int setY, double facY, int setZ = 0,
               double facZ = 0.0) {
  NLCASE = std::max(NLCASE, ic);
  const int r = ++NDLOAD(ic);
  const int v[7] = {r, axis, ini, iend, inc, setY, setZ};
  for (int k = 0; k < 7; ++k) LCDIST(ic, r, k + 1) = v[k];
  LCDFAC(ic, r, 1) = facY;
  LCDFAC(ic, r, 2) = facZ;
  if (LCSCALE(ic) == 0.0) LCSCALE(ic) = 1.0;
}

// The piles that took a profile; every other pile's profile rows must read
// zero, whatever earlier cases loaded it.
std::set<int> loadedPiles() {
  std::set<int> s;
  for (int i = 1; i <= NPILES; ++i) {
    if (NDLPT(i) > 0) {
      s.insert(i);
      continue;
    }
    for (int k = 1; k <= MXDLPT; ++k) {
      EXPECT_EQ(DLPROFY(i, k), 0.0) << "pile " << i << " row " << k;
      EXPECT_EQ(DLPROFZ(i, k), 0.0) << "pile " << i << " row " << k;
    }
  }
  return s;
}

}  // namespace

TEST_F(Loads, IntensityOfASetAtADepth) {
  setSet(1, {{2.0, 10.0}, {4.0, 30.0}, {6.0, 20.0}});
  setSet(2, {{1.0, 5.0}});
  struct Row {
    const char* source;
    int set;
    double z, want;
  };
  const Row rows[] = {
      {"above the first point", 1, 0.0, 0.0},
      {"at the first point", 1, 2.0, 10.0},
      {"within the tolerance of the first point", 1, 2.0 + 5e-9, 10.0},
      {"interpolated on the first segment", 1, 3.0, 20.0},
      {"at an inner point", 1, 4.0, 30.0},
      {"interpolated on the last segment", 1, 5.5, 22.5},
      {"at the last point", 1, 6.0, 20.0},
      {"below the last point", 1, 6.5, 0.0},
      {"set number 0", 0, 3.0, 0.0},
      {"a set of one point", 2, 1.0, 0.0},
  };
  for (const Row& r : rows) EXPECT_DOUBLE_EQ(dlIntensity(r.set, r.z), r.want) << r.source;
}

TEST_F(Loads, PileRangesOfTheLoadRecords) {
  setSet(1, {{0.0, 1.0}, {100.0, 1.0}});
  setPiles(10, 4, 8.0, true);
  struct Row {
    int ini, iend, inc;
    std::set<int> piles;
  };
  const Row rows[] = {
      {5, 0, 0, {5}},        // END_PILE 0: the first pile only
      {9, 3, 3, {3, 6, 9}},  // reversed range with a step
      {2, 8, 0, {2, 8}},     // step 0: the two ends
      {0, 2, 1, {1, 2}},     // numbers below 1 are passed over
      {7, 7, 0, {7}},        // equal ends
  };
  for (const Row& r : rows) {
    NDLOAD(1) = 0;
    addRecord(1, 0, r.ini, r.iend, r.inc, 1, 1.0);
    DISTCASE(1);
    EXPECT_EQ(loadedPiles(), r.piles) << r.ini << " " << r.iend << " " << r.inc;
  }
}

TEST_F(Loads, LocalLoadsAtTheNodesAndTwoRecordsAdd) {
  // A set from 2 to 6 on a pile of 8 in 4 increments: nodes at 0, 2, 4, 6, 8.
  setSet(1, {{2.0, 10.0}, {6.0, 30.0}});
  setSet(2, {{0.0, 1.0}, {8.0, 1.0}});
  setPiles(1, 4, 8.0, false);
  LCSCALE(1) = 2.0;
  addRecord(1, 0, 1, 0, 0, 1, 1.0, 2, 3.0);
  addRecord(1, 0, 1, 0, 0, 1, 0.5);
  DISTCASE(1);
  ASSERT_EQ(NDLPT(1), 5);
  const double depth[5] = {0, 2, 4, 6, 8};
  const double y[5] = {0, 10, 20, 30, 0};
  for (int k = 1; k <= 5; ++k) {
    EXPECT_DOUBLE_EQ(DLDEPTH(1, k), depth[k - 1]);
    EXPECT_DOUBLE_EQ(DLPROFY(1, k), 1.5 * 2.0 * y[k - 1]) << k;
    EXPECT_DOUBLE_EQ(DLPROFZ(1, k), 3.0 * 2.0 * 1.0) << k;
  }
  EXPECT_EQ(KDLAX, 0);
}

TEST_F(Loads, UniformGlobalLoadOnABatteredPlanePileLumpsItsAxialPart) {
  // q = 5 along global Y on a pile battered 30 degrees, length 12: lateral
  // q cos(30), lumped axial q sin(30) L, the trapezoid being exact for a
  // uniform load.
  setSet(1, {{0.0, 5.0}, {12.0, 5.0}});
  setPiles(1, 6, 12.0, true);
  BATTER(1) = kPi / 6.0;
  CorX(1) = 1.0;
  CorY(1) = 2.0;
  addRecord(1, 1, 1, 0, 0, 1, 1.0);
  LCOPT(1, 7) = 1;
  DISTCASE(1);
  for (int k = 1; k <= 7; ++k) EXPECT_NEAR(DLPROFY(1, k), 5.0 * std::cos(kPi / 6.0), 1e-12);
  EXPECT_EQ(KDLAX, 1);
  const double ax = 5.0 * 0.5 * 12.0;
  EXPECT_NEAR(DLAXSUM(1), ax, 1e-12);
  double f[6] = {1, 2, 3, 4, 5, 6};
  EQLDIST(f);
  const double fx = ax * std::cos(kPi / 6.0), fy = ax * std::sin(kPi / 6.0);
  expectVector(f, {1 + fx, 2 + fy, 3, 4, 5, 6 + 1.0 * fy - 2.0 * fx}, "plane lumped load");
  // Without the lumping option the axial part is left out.
  LCOPT(1, 7) = 0;
  DISTCASE(1);
  EXPECT_EQ(KDLAX, 0);
  EXPECT_EQ(DLAXSUM(1), 0.0);
}

TEST_F(Loads, UniformGlobalLoadOnABatteredSpacePile) {
  // ALPHA 0, BETA 60 degrees: the Y load q splits into q sin(60) across the
  // pile and q cos(60) L along it; a Z load stays across the pile.
  setSet(1, {{0.0, 4.0}, {10.0, 4.0}});
  setPiles(1, 5, 10.0, false);
  BETA(1) = kPi / 3.0;
  CorX(1) = 0.5;
  CorY(1) = -1.0;
  CorZ(1) = 2.0;
  addRecord(1, 1, 1, 0, 0, 1, 1.0, 1, 0.5);
  LCOPT(1, 7) = 1;
  DISTCASE(1);
  for (int k = 1; k <= 6; ++k) {
    EXPECT_NEAR(DLPROFY(1, k), 4.0 * std::sin(kPi / 3.0), 1e-12);
    EXPECT_NEAR(DLPROFZ(1, k), 2.0, 1e-12);
  }
  const double ax = 4.0 * 0.5 * 10.0;
  EXPECT_NEAR(DLAXSUM(1), ax, 1e-12);
  double f[6] = {0, 0, 0, 0, 0, 0};
  EQLDIST(f);
  const double fx = ax * std::sin(kPi / 3.0), fy = ax * std::cos(kPi / 3.0);
  expectVector(f, {fx, fy, 0, -2.0 * fy, 2.0 * fx, 0.5 * fy + 1.0 * fx}, "3-D lumped load");
}

TEST_F(Loads, VerticalPilesTakeGlobalLoadsWhollyAcross) {
  setSet(1, {{0.0, 3.0}, {10.0, 3.0}});
  for (bool plane : {true, false}) {
    resetRunState();
    setSet(1, {{0.0, 3.0}, {10.0, 3.0}});
    setPiles(1, 5, 10.0, plane);
    addRecord(1, 1, 1, 0, 0, 1, 1.0);
    LCOPT(1, 7) = 1;
    DISTCASE(1);
    for (int k = 1; k <= 6; ++k) EXPECT_NEAR(DLPROFY(1, k), 3.0, 1e-12) << plane;
    EXPECT_NEAR(DLAXSUM(1), 0.0, 1e-12) << plane;
  }
}

TEST_F(Loads, CombinationAddsEveryMemberAndZeroClearsTheLumpedLoads) {
  setSet(1, {{0.0, 2.0}, {10.0, 2.0}});
  setPiles(2, 5, 10.0, true);
  BATTER(1) = BATTER(2) = kPi / 4.0;
  addRecord(1, 1, 1, 0, 0, 1, 1.0);
  LCOPT(1, 7) = 1;
  LCSCALE(1) = 2.0;
  addRecord(2, 0, 2, 0, 0, 1, 1.0);
  LCSCALE(2) = 0.5;
  LCSPEC(2) = 1;  // its distributed loads still count
  NCOMB = 1;
  NCBMEM(1) = 2;
  CBMEMB(1, 1) = 1;
  CBFACT(1, 1) = 1.5;
  CBMEMB(1, 2) = 2;
  CBFACT(1, 2) = 3.0;
  DISTCOMB(1);
  EXPECT_NEAR(DLPROFY(1, 3), 2.0 * 1.5 * 2.0 * std::cos(kPi / 4.0), 1e-12);
  EXPECT_DOUBLE_EQ(DLPROFY(2, 3), 0.5 * 3.0 * 2.0);
  EXPECT_EQ(KDLAX, 1);
  DISTZERO();
  EXPECT_EQ(KDLAX, 0);
  EXPECT_EQ(loadedPiles(), std::set<int>{});
  double f[6] = {1, 1, 1, 1, 1, 1};
  EQLDIST(f);
  expectVector(f, {1, 1, 1, 1, 1, 1}, "nothing added after DISTZERO");
  // A case after the combination starts from clean rows.
  DISTCOMB(1);
  DISTCASE(2);
  EXPECT_EQ(loadedPiles(), std::set<int>{2});
  EXPECT_DOUBLE_EQ(DLPROFY(2, 3), 0.5 * 2.0);
}
