// Soil look-ups at a depth: point and segment rules, interfaces, averages
// from the surface, z/D factors and the warnings below the profile.
#include "soil/soilprop.h"

#include <gtest/gtest.h>

#include "io/fmt.h"
#include "io/pilescope.h"
#include "io/status.h"
#include "model/f32.h"
#include "model/labels.h"
#include "model/pystate.h"
#include "model/working.h"
#include "profile_fixture.h"

namespace korva {
namespace {

using namespace testing_profile;

// Two layers meeting at X = 10: 0..10 and 10..20.
void twoLayers(Pair k1, Pair k2, Pair c1 = {0, 0}, Pair c2 = {0, 0}, Pair fs1 = {0, 0},
               Pair fs2 = {0, 0}, int iunits = 1) {
  freshRun(iunits);
  LayerValues a, b;
  a.k = k1;
  b.k = k2;
  a.c = c1;
  b.c = c2;
  a.fs = fs1;
  b.fs = fs2;
  // E50 copies the k pairs so InterfaceRules can check SOILK and SOILE50 against one expected
  // value.
  a.e50 = a.k;
  b.e50 = b.k;
  addLayer(2, 0.0, 10.0, a);
  addLayer(2, 10.0, 20.0, b);
}

TEST(SoilLookup, InterfaceRules) {
  struct Row {
    Pair k1, k2;
    double expect;
    const char* why;
  } rows[] = {
      {{100, 100}, {300, 300}, 200.0, "both sides given: mean"},
      {{100, 100}, {0, 0}, 100.0, "lower side zero: upper"},
      {{0, 0}, {300, 300}, 300.0, "upper side zero: lower"},
      {{0, 0}, {0, 0}, 0.0, "neither: upper (0)"},
  };
  for (const Row& r : rows) {
    twoLayers(r.k1, r.k2);
    // X = 10 is where the upper layer's bottom point and the lower layer's top point meet; with
    // 100 and 300 both given, the mean is 200.
    EXPECT_EQ(SOILK(10.0), r.expect) << r.why;
    EXPECT_EQ(SOILE50(10.0), r.expect) << r.why;
  }
  int st = 0;
  twoLayers({0, 0}, {0, 0}, {40, 50}, {80, 90});
  // Strength follows another rule than k and E50: the lower layer's top value 80 wins over the
  // upper layer's bottom value 50, with no mean.
  EXPECT_EQ(SOILC(10.0, st), 80.0) << "strength: lower layer";
  twoLayers({0, 0}, {0, 0}, {40, 50}, {0, 90});
  EXPECT_EQ(SOILC(10.0, st), 50.0) << "strength: upper when the lower is zero";
  EXPECT_EQ(st, 0);
}

TEST(SoilLookup, PointRuleInterpolatesAndExtendsAboveTheTop) {
  twoLayers({100, 200}, {300, 500});
  // X = 5 lies halfway between point 1 (X = 0, k = 100) and point 2 (X = 10, k = 200), giving 150;
  // X = 15 gives 300 + 200 * 0.5 = 400.
  EXPECT_DOUBLE_EQ(SOILK(5.0), 150.0);
  EXPECT_DOUBLE_EQ(SOILK(15.0), 400.0);
  EXPECT_DOUBLE_EQ(SOILK(20.0), 500.0) << "last point";
  // Above the top the line through points 1 and 2 is extended: 100 + (-10) * 100 / 10 = 0.
  EXPECT_DOUBLE_EQ(SOILK(-10.0), 0.0) << "straight line through points 1 and 2, upwards";
  EXPECT_EQ(SOILK(21.0), 0.0) << "below the profile: 0, no message";
}

TEST(SoilLookup, SegmentRuleTakesTheLowerLayerAtAnInterface) {
  twoLayers({0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 2}, {5, 6});
  int st = 0;
  EXPECT_EQ(SOILFS(10.0, st), 5.0);
  // Just above the interface the upper layer's segment from 1 at X = 0 to 2 at X = 10 applies: 1 +
  // (10 - 1E-6) / 10 = 2 - 1E-7.
  EXPECT_NEAR(SOILFS(10.0 - 1.0E-6, st), 2.0 - 1.0E-7, 1e-12) << "upper layer's line";
  EXPECT_EQ(SOILFS(20.0, st), 6.0) << "last point";
  EXPECT_EQ(st, 0);
}

TEST(SoilLookup, SubgradeModulusDefaults) {
  twoLayers({0, 0}, {300, 300});
  // A zero k in the first layer falls back to the default of the unit system, 50 with IUNITS 1 and
  // 13575 with IUNITS 2; the given 300 below is used as is.
  EXPECT_EQ(SOILKD(5.0), 50.0) << "English default";
  EXPECT_EQ(SOILKD(15.0), 300.0);
  EXPECT_EQ(SOILKD(-1.0), 0.0) << "above the first point";
  EXPECT_EQ(SOILKD(30.0), 50.0) << "below the profile: default, no message";
  twoLayers({0, 0}, {300, 300}, {}, {}, {}, {}, 2);
  EXPECT_EQ(SOILKD(5.0), 13575.0) << "SI default";
}

TEST(SoilLookup, AveragesFromTheSurface) {
  freshRun();
  LayerValues v;
  v.gam = {0.06, 0.07};
  v.c = {10, 30};
  addLayer(1, 0.0, 100.0, v);
  int st = 0;
  // Unit weight runs linearly from 0.06 to 0.07 over 0..100, so the average down to 100 is 0.065;
  // down to 50 it averages 0.06 and 0.065, giving 0.0625.
  EXPECT_NEAR(SOILGAVG(100.0, st), 0.065, 1e-15);
  EXPECT_NEAR(SOILGAVG(50.0, st), 0.0625, 1e-15);
  EXPECT_EQ(SOILGAVG(5.0E-7, st), 0.06) << "within EPS6 of the surface";
  EXPECT_EQ(SOILGAVG(-1.0, st), 0.0) << "above the surface";
  // Strength at X = 50 is 20, so the average from the surface is (10 + 20) / 2 = 15.
  EXPECT_NEAR(SOILCAVG(50.0, st), 15.0, 1e-12);
  EXPECT_EQ(SOILCAVG(5.0E-7, st), SOILC(5.0E-7, st));
  EXPECT_EQ(st, 0);
  // A first layer without unit weight: the surface value is the first positive one.
  SOILPT.SPGAM(1) = 0.0;
  // With point 1's unit weight zeroed, point 2's 0.07 becomes the surface value, which the average
  // at the surface returns.
  EXPECT_EQ(SOILGAVG(0.0, st), 0.07);
}

TEST(SoilLookup, ZOverDFactors) {
  freshRun();
  onePile(0.0, 2.0, 50.0);
  // REFGROUND 0 makes z equal to X; with the diameter 2 given to onePile, X = 1 is z/D = 0.5.
  REFGROUND(1) = 0.0;
  EXPECT_NEAR(ASZD(1, 1, 1.0), 0.3415, 1e-7) << "z/D = 0.5";
  EXPECT_EQ(ASZD(1, 1, 14.0), f32(0.60)) << "z/D = 7, flat beyond the table";
  EXPECT_NEAR(ASZD(1, 1, -2.0), 0.223 - 0.237, 1e-7) << "first segment extended upwards";
  EXPECT_NEAR(ACZD(1, 1, 3.0), 0.295, 1e-7) << "z/D = 1.5";
  const double zd[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  const double a[10] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
  // With this table, X = 5 and D = 2 make z/D = 2.5, halfway between 30 and 40, giving 35; with
  // REFGROUND 4, z = 1 and z/D = 0.5 give 15.
  EXPECT_DOUBLE_EQ(FACZD(1, 1, 5.0, a, zd), 35.0);
  REFGROUND(1) = 4.0;
  EXPECT_DOUBLE_EQ(FACZD(1, 1, 5.0, a, zd), 15.0) << "z measured from REFGROUND";
}

TEST(SoilLookup, Resultant) {
  // RSS2 gives the square root of the sum of squares: 3 and 4 give 5, a component of 1E-30 leaves
  // 2 unchanged, and two components of -1E-25 give exactly 0.
  EXPECT_EQ(RSS2(3.0, 4.0), 5.0);
  EXPECT_EQ(RSS2(1.0E-30, 2.0), 2.0);
  EXPECT_EQ(RSS2(-1.0E-25, -1.0E-25), 0.0);
}

TEST(SoilLookup, BelowTheProfileWarnsAndSetsItsStatus) {
  struct Row {
    // Each row holds a look-up with a status argument, the status it must set and the third and
    // fourth lines of its warning block; a null fourth line means the block ends after the third.
    double (*fn)(double, int&);
    int status;
    const char* line3;
    const char* line4;
  } rows[] = {
      {SOILGAVG, 22,
       "     THE VALUE OF X =    21.00IS BEYOND THE EXTENT OF/     THE INPUT CURVE FOR UNIT WEIGHT",
       nullptr},
      {SOILC, 23, "     THE VALUE OF X =     21.0 IS BEYOND THE EXTENT OF",
       "     THE INPUT STRENGTH CURVE"},
      {SOILPHI, 24, "     THE VALUE OF X =     21.0 IS BEYOND THE EXTENT OF",
       "     THE INPUT PHI CURVE"},
      {SOILFS, 25, "     THE VALUE OF X =    21.00 IS BEYOND THE EXTENT OF",
       "     THE INPUT MAX. LOAD TRANSFER"},
      {SOILQT, 26,
       "     THE VALUE OF X =    21.00IS BEYOND THE EXTENT OF/     THE INPUT MAX. LOAD TRANSFER",
       nullptr},
      {SOILBPHI, 27,
       "     THE VALUE OF X =    21.00IS BEYOND THE EXTENT OF/     THE INPUT STRENGTH CURVE, BPHI",
       nullptr},
  };
  for (const Row& r : rows) {
    // Every property is given in both layers, so the only failure is X = 21 lying below the last
    // point at X = 20.
    twoLayers({1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1});
    int units = 1;
    UNITLBL(units);
    CapturedFiles files("below");
    int st = 0;
    EXPECT_EQ(r.fn(21.0, st), 0.0);
    EXPECT_EQ(st, r.status);
    // The end of the run names the depth and the deepest layer, which the
    // warning does not; outside a pile no pile is named.
    EXPECT_EQ(statusDetail(r.status),
              "    AT X = 21.0000 IN: BELOW THE DEEPEST SOIL LAYER, LAYER 2, WHICH ENDS AT X = "
              "20.0000 IN")
        << r.status;
    EXPECT_EQ(statusDetail(r.status == 22 ? 23 : 22), "");
    std::string block = "\n                             **** WARNING ****\n" +
                        std::string(r.line3) + "\n" + (r.line4 ? std::string(r.line4) + "\n" : "");
    const std::string out = files.read(16), run = files.read(10);
    // Only the max. load transfer look-up writes an extra list-directed line, and only on the
    // results file; the runtime file gets the bare block in every row.
    if (r.status == 25) {
      // A list-directed line with X, the point count and the last depth comes first.
      ASSERT_EQ(out.substr(0, out.find('\n')),
                "   21.000000000000000                4   20.000000000000000     ");
      EXPECT_EQ(out.substr(out.find('\n') + 1), block);
    } else {
      EXPECT_EQ(out, block);
    }
    EXPECT_EQ(run, block);
  }
  // E50 and k below the profile: 0 and nothing written.
  twoLayers({1, 1}, {1, 1});
  CapturedFiles files("quiet");
  // These look-ups take no status argument; below the profile they return 0 and write nothing to
  // the results file.
  EXPECT_EQ(SOILE50(21.0), 0.0);
  EXPECT_EQ(SOILER(21.0), 0.0);
  EXPECT_EQ(SOILRQDJ(21.0), 0.0);
  EXPECT_EQ(files.read(16), "");
}

TEST(SoilLookup, StrengthAverageBelowTheProfileWarnsOnTheResultsFileOnly) {
  twoLayers({1, 1}, {1, 1}, {1, 1}, {1, 1});
  CapturedFiles files("cavg");
  int st = 0;
  // Unlike SOILC, the average leaves st at 0 and warns on the results file but not on the runtime
  // file.
  EXPECT_EQ(SOILCAVG(21.0, st), 0.0);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(files.read(16),
            "\n                             **** WARNING ****\n     THE VALUE OF X =    21.00IS "
            "BEYOND THE EXTENT OF THE/     INPUT CURVE FOR STRENGTH\n");
  EXPECT_EQ(files.read(10), "");
}

TEST(SoilLookup, WarningsFromParallelPilesStayWhole) {
  freshRun();
  LayerValues v;
  v.c = {1, 1};
  addLayer(1, 0.0, 10.0, v);
  CapturedFiles files("parallel");
  int failures = 0;
#pragma omp parallel for num_threads(4) reduction(+ : failures)
  for (int p = 0; p < 64; ++p) {
    int st = 0;
    // Four threads ask at X = 11 or 12, both below the profile ending at 10; each call must raise
    // 23 and write its block without mixing with another thread's.
    SOILC(11.0 + p % 2, st);
    failures += st == 23;
  }
  EXPECT_EQ(failures, 64);
  const std::string out = files.read(16);
  const std::string a =
      "\n                             **** WARNING ****\n     THE VALUE OF X =     11.0 IS "
      "BEYOND THE EXTENT OF\n     THE INPUT STRENGTH CURVE\n";
  std::string b = a;
  // 11.0 and 12.0 have the same width, so both blocks have the same length and the walk below
  // steps by a.size() whichever block it matched.
  b.replace(b.find("11.0"), 4, "12.0");
  std::size_t pos = 0;
  int blocks = 0;
  while (pos < out.size()) {
    const bool isA = out.compare(pos, a.size(), a) == 0;
    ASSERT_TRUE(isA || out.compare(pos, b.size(), b) == 0) << "block " << blocks << " broken";
    pos += a.size();
    ++blocks;
  }
  EXPECT_EQ(blocks, 64);
}

TEST(SoilLookup, WarningsInsidePileLoopsComeOutInPileOrder) {
  // Each pile asks at its own depth below the profile; whatever the thread
  // that served it, its block follows the block of the pile before.
  freshRun();
  LayerValues v;
  v.c = {1, 1};
  addLayer(1, 0.0, 10.0, v);
  CapturedFiles files("pileorder");
  constexpr int n = 24;
  sizePileTables(n);
  NPILES = n;
  // Even piles get property 1 and odd piles property 2, so pile 24 has property 1.
  for (int p = 1; p <= n; ++p) IPROP(p) = 1 + p % 2;
  int failures = 0;
#pragma omp parallel for num_threads(4) schedule(static, 1) reduction(+ : failures)
  // The loop runs from pile 24 down in chunks of one, so threads serve piles out of order;
  // mergePileScopes then writes the scoped blocks for piles 1..24 in pile order.
  for (int p = n; p >= 1; --p) {
    openPileScope(p);
    int st = 0;
    SOILC(10.0 + p, st);
    failures += st == 23;
    closePileScope();
  }
  EXPECT_EQ(failures, n);
  mergePileScopes(1, n);
  std::string expected;
  for (int p = 1; p <= n; ++p)
    expected += "\n                             **** WARNING ****\n     THE VALUE OF X =" +
                fF(10.0 + p, 9, 1) + " IS BEYOND THE EXTENT OF\n     THE INPUT STRENGTH CURVE\n";
  EXPECT_EQ(files.read(16), expected);
  EXPECT_EQ(files.read(10), expected);
  // The loop ends on the status of the last pile in pile order: its depth is
  // the one named at the end of the run, whichever thread noted last.
  EXPECT_EQ(statusDetail(23).substr(0, 40), "    PILE 24 (PILE PROPERTY 1) AT X = 34.");
  // A note outside any pile scope takes the pile its serial caller names.
  freshRun();
  addLayer(1, 0.0, 10.0, v);
  sizePileTables(3);
  NPILES = 3;
  IPROP(2) = 5;
  int st = 0;
  SOILC(12.0, st);
  // Outside a pile scope the note names no pile until nameStatusPile attaches pile 2, whose
  // property 5 the detail reports.
  nameStatusPile(2);
  EXPECT_EQ(statusDetail(23).substr(0, 40), "    PILE 2 (PILE PROPERTY 5) AT X = 12.0");
}

}  // namespace
}  // namespace korva
