// TABLE F of the input echo: the soil data of the example projects against
// golden files, and the estimate notes, forced values and layer counts on
// small profiles written straight into the input tables.
#include "control/echo_soil.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "io/channels.h"
#include "io/files.h"
#include "io/status.h"
#include "model/f32.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/reset.h"
#include "model/run.h"
#include "model/soil.h"
#include "model/working.h"
#include "support/golden.h"
#include "support/rundir.h"
#include "support/scratch.h"

namespace korva {
namespace {

using korva::testing::RunDir;

// The lines of the echo from the TABLE F title up to the next table title.
std::string tableF(const std::string& echo) {
  const std::size_t a = echo.find("     * TABLE F *");
  if (a == std::string::npos) return "";
  const std::size_t b = echo.find("     * TABLE ", a + 1);
  std::string s = echo.substr(a, b == std::string::npos ? std::string::npos : b - a);
  while (s.size() >= 2 && s[s.size() - 1] == '\n' && s[s.size() - 2] == '\n') s.pop_back();
  return s;
}

// TABLE F of the two example projects, run whole through the library. The
// golden files were checked by hand: the clay side friction from the adhesion
// factor (plane, top: c = 5 psi at z = 1 in, psi = 250, alpha = 0.1257, 0.6287 psi =
// 90.535 psf), the sand tip from Nq = 36 at 34 degrees and the average unit
// weight (plane, X = 1200 in: 36 x 0.03275 x 1200 psi = 2.0373E5 psf; space,
// X = 5 m: 36 x 8 x 5 = 1440 kPa), the interface points taking the lower
// layer's input side friction and strength by the look-up rules.
TEST(EchoSoil, ExampleProjectsMatchTheirGoldenFiles) {
  using EntryFn = int (*)(int);
  void* h = dlopen(KORVA_LIB_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(h, nullptr);
  auto entry = reinterpret_cast<EntryFn>(dlsym(h, "IKORVA"));
  ASSERT_NE(entry, nullptr);
  for (const char* ex : {"plane", "space"}) {
    const std::filesystem::path src = std::filesystem::path(KORVA_SOURCE_DIR) / "examples" / ex;
    RunDir d(std::string("tablef_") + ex);
    for (const char* f : {"Names.dat", "input.dat"}) std::filesystem::copy_file(src / f, d.dir / f);
    ASSERT_EQ(entry(3), 0) << ex;
    const std::string got = tableF(d.read(std::string(ex) + ".echo"));
    korva::testing::compareGolden(got, "control", std::string("tablef_") + ex + ".txt");
  }
}

// ---- Small profiles ------------------------------------------------------------

struct LayerIn {
  int code;
  double xtop, xbot;
  double top[9], bot[9];  // gamma, c, phi (deg), k, Er, E50, RQD/J, fs, qt
};

// Piles: (type, ILSCRV, head X, length); one property per pile.
struct PileIn {
  int type, ilscrv;
  double xhead, length;
};

std::string echoSoil(const std::vector<LayerIn>& layers, const std::vector<PileIn>& piles,
                     int iunits, int* status = nullptr) {
  resetRunState();
  IUNITS = iunits;
  EPS6 = 1.0E-6;
  PI = 3.141592653589793;
  int ksys = iunits == 1 ? 1 : iunits == 2 ? -1 : 0;
  UNITLBL(ksys);
  NLAYER = static_cast<int>(layers.size());
  for (int L = 1; L <= NLAYER; ++L) {
    const LayerIn& l = layers[L - 1];
    SLTYPE(L) = l.code;
    SLXTOP(L) = l.xtop;
    SLXBOT(L) = l.xbot;
    for (int k = 1; k <= 9; ++k) {
      SLVAL(L, 1, k) = l.top[k - 1];
      SLVAL(L, 2, k) = l.bot[k - 1];
    }
  }
  NPILES = static_cast<int>(piles.size());
  sizePileTables(NPILES);
  for (int i = 1; i <= NPILES; ++i) {
    IPROP(i) = i;
    IPTYPE(i) = piles[i - 1].type;
    ILSCRV(i) = piles[i - 1].ilscrv;
    CorX(i) = piles[i - 1].xhead;
    PLENG(i) = piles[i - 1].length;
  }
  // A folder of its own, gone with its three files once the echo is read.
  const korva::testing::ScratchDir dir("echo_soil");
  const std::string path = dir.path + "/echo.txt";
  openChannel(IUECHO, path);
  openChannel(IUOUT, dir.path + "/out.txt");
  openChannel(IURUN, dir.path + "/run.txt");
  int st = 0;
  ECHOSOIL(st);
  if (status) *status = st;
  closeAllChannels();
  return RunDir::read(path);
}

bool has(const std::string& text, const std::string& line) {
  return text.find("\n" + line + "\n") != std::string::npos;
}

// A stiff clay given k only at its top (code 2) over a stiff clay given k only
// at its bottom (code 10), English units, one driven pile with its tip in the
// second layer that takes its load-settlement curve from the soil.
TEST(EchoSoil, SubgradeEstimatesOnOneSideOfALayer) {
  const std::string t = echoSoil(
      {{2, 0, 120, {0.04, 10, 0, 400, 0, 0.005, 0, 0, 0}, {0.04, 10, 0, 0, 0, 0, 0, 0, 0}},
       {10, 120, 240, {0.04, 10, 0, 0, 0, 0.005, 0, 1, 0}, {0.04, 10, 0, 300, 0, 0, 0, 1, 0}}},
      {{1, 0, 0, 200}}, 1);
  // Code 2: static line with " (K)" after the bottom value (C = 10 psi: 500
  // static, 200 cyclic); the cyclic line has 18 leading blanks, the bottom
  // value and " (C)".
  const std::string k = "         P-Y SUBGRADE MODULUS          (LBS/IN**3)";
  EXPECT_TRUE(has(t, k + "        400.000           500.000 (K) ")) << t;
  EXPECT_TRUE(has(t, std::string(18, ' ') + "       200.000 (C) ")) << t;
  // Code 10: " (K)" after the top value, the cyclic line starts with the top value.
  EXPECT_TRUE(has(t, k + "        500.000 (K)       300.000 ")) << t;
  EXPECT_TRUE(has(t, "       200.000 (C) ")) << t;
  // Strain estimated at the bottom only (T = 0, B = 1): 0.007 for C0 <= C < 2 C0.
  EXPECT_TRUE(has(t, "         STRAIN AT 50% STRESS                         5.00000E-03" +
                         std::string("       7.00000E-03 (E) ")))
      << t;
  EXPECT_TRUE(has(t, "                (E) STRAIN AT 50% STRESS")) << t;
  EXPECT_TRUE(has(t, "                (K) P-Y SUBGRADE MODULUS for Static Loading")) << t;
  EXPECT_TRUE(has(t, "                (C) P-Y SUBGRADE MODULUS for Cyclic Loading")) << t;
  // Layer 1 is estimated at its top (alpha c with c = 10 psi at z = 1 in:
  // 1.2574 psi = 181.07 psf) but at the interface takes layer 2's input side
  // friction (1 psi), so its bottom shows its own input 0.
  const std::string f = "         ULTIMATE UNIT SIDE FRICTION   (LBS/FT**2)";
  EXPECT_TRUE(has(t, f + "        181.070 (P)       0.00000 ")) << t;
  EXPECT_TRUE(has(t, f + "        144.000           144.000 ")) << t;
  // The tip in layer 2: 9 c = 90 psi.
  EXPECT_TRUE(has(t, "         ULTIMATE UNIT TIP RESISTANCE  (LBS/FT**2)        12960.0 (R)" +
                         std::string("       12960.0 (R) ")))
      << t;
  EXPECT_TRUE(
      has(t, "         THE SOIL IS A STIFF CLAY WITHOUT FREE WATER, USING INITIAL K VALUE"));
}

TEST(EchoSoil, DrivenAndDrilledEstimatesAndTipsOutsideALayer) {
  // Sand 0..100 and 100..300 in; a driven and a drilled pile, tips at 250.
  const LayerIn sand1{4, 0, 100, {0.06, 0, 30, 0, 0, 0, 0, 0, 0}, {0.06, 0, 30, 0, 0, 0, 0, 0, 0}};
  const LayerIn sand2{
      4, 100, 300, {0.06, 0, 30, 0, 0, 0, 0, 0, 0}, {0.06, 0, 30, 0, 0, 0, 0, 0, 0}};
  const std::string t = echoSoil({sand1, sand2}, {{1, 0, 0, 250}, {2, 0, 0, 250}}, 1);
  std::istringstream in(t);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  int sideRows = 0, drilledRows = 0, tipEst = 0;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (lines[k].rfind("         ULTIMATE UNIT SIDE FRICTION", 0) == 0) {
      ++sideRows;
      EXPECT_NE(lines[k].find(" (P)"), std::string::npos) << lines[k];
      // The drilled-shaft line sits under the value columns (51 blanks).
      ASSERT_LT(k + 1, lines.size());
      EXPECT_EQ(lines[k + 1].substr(0, 51), std::string(51, ' '));
      EXPECT_NE(lines[k + 1].find(" (S)"), std::string::npos) << lines[k + 1];
      ++drilledRows;
    }
    if (lines[k].rfind("         ULTIMATE UNIT TIP RESISTANCE", 0) == 0 &&
        lines[k].find(" (R)") != std::string::npos)
      ++tipEst;
  }
  EXPECT_EQ(sideRows, 2);
  EXPECT_EQ(drilledRows, 2);
  EXPECT_EQ(tipEst, 1) << "only the layer holding the tips shows tip estimates";
  EXPECT_TRUE(has(
      t, "         ULTIMATE UNIT TIP RESISTANCE  (LBS/FT**2)        0.00000           0.00000 "));
  for (const char* n : {"(K) P-Y SUBGRADE MODULUS for Static Loading",
                        "(P) ULTIMATE UNIT SIDE FRICTION for Driven Piles",
                        "(S) ULTIMATE UNIT SIDE FRICTION for Drilled Shafts",
                        "(R) ULTIMATE UNIT TIP RESISTANCE for Driven Piles",
                        "(T) ULTIMATE UNIT TIP RESISTANCE for Drilled Shafts"})
    EXPECT_TRUE(has(t, "                " + std::string(n))) << n;
  EXPECT_FALSE(has(t, "                (C) P-Y SUBGRADE MODULUS for Cyclic Loading"));
}

TEST(EchoSoil, ForcedValuesAndNoEstimatesWithUserCurves) {
  // A clay given a friction angle and a vuggy limestone given a strain: both
  // stored as the model wants; every pile on a user load-settlement curve.
  const std::string t = echoSoil(
      {{1, 0, 50, {0.04, 5, 30, 100, 0, 0.01, 0, 0, 0}, {0.04, 5, 30, 100, 0, 0.01, 0, 0, 0}},
       {6, 50, 80, {0.05, 500, 0, 0, 0, 0.3, 0, 0, 0}, {0.05, 500, 0, 0, 0, 0.3, 0, 0, 0}},
       {7, 80, 120, {0.05, 5, 30, 0, 7, 0.01, 0, 0, 0}, {0.05, 5, 30, 0, 7, 0.01, 0, 0, 0}}},
      {{1, 2, 0, 100}}, 1);
  EXPECT_EQ(SOILPT.SPPHI(1), 0.0);
  EXPECT_EQ(SOILPT.SPK(2), 0.0);
  EXPECT_EQ(SOILPT.SPE50(3), f32(0.0005));
  EXPECT_EQ(SOILPT.SPE50(4), f32(0.0005));
  EXPECT_EQ(SOILPT.SPE50(5), 0.0) << "silt strain forced to 0";
  EXPECT_EQ(SOILPT.SPER(5), 0.0);
  EXPECT_NEAR(SOILPT.SPPHI(5), 30 * 3.141592653589793 / 180, 1e-15);
  EXPECT_EQ(NSOILPT, 6);
  EXPECT_EQ(NGAMPT, 6);
  EXPECT_EQ(t.find("FRICTION ANGLE                  (DEGREES)        30.0000"),
            t.rfind("FRICTION ANGLE"))
      << "only the silt shows its friction angle";
  // Limestone: strength unconverted, no strain line.
  EXPECT_TRUE(has(
      t, "         UNIAXIAL COMPRESSIVE STRENGTH (LBS/IN**2)        500.000           500.000 "));
  EXPECT_EQ(t.find(" (P)"), std::string::npos) << "no estimates without a generated curve";
  EXPECT_EQ(t.find(" (R)"), std::string::npos);
  // The silt strain is always estimated.
  EXPECT_TRUE(has(t, "         STRAIN AT 50% STRESS                         1.00000E-02 (E)" +
                         std::string("   1.00000E-02 (E) ")))
      << t;
  // Its subgrade modulus: 250 + 25 static, 100 + 25 cyclic (C = 5 psi, 30 degrees).
  EXPECT_TRUE(has(t, "         P-Y SUBGRADE MODULUS          (LBS/IN**3)        275.000 (K)" +
                         std::string("       275.000 (K) ")))
      << t;
  EXPECT_TRUE(has(t, "       125.000 (C)       125.000 (C) ")) << t;
}

// TABLE F of every soil code, 1 to 13 and two outside the table (0, 14),
// with every value given and then with strain, modulus and resistances left
// to the estimates, in English and SI units, under a driven pile and a
// drilled shaft whose tips stand in the last layer: the golden file holds
// what each model stores, shows and estimates (the layer titles, the value
// lines, the values stored as 0, the vuggy limestone's fixed strain, the
// clay, silt and sand estimates of k and E50).
TEST(EchoSoil, EveryCodeMatchesItsGoldenFile) {
  std::string all;
  for (int units : {1, 2})
    for (bool given : {true, false}) {
      std::vector<LayerIn> layers;
      const double h = units == 1 ? 60.0 : 1.5;
      const int codes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0, 14};
      for (int n = 0; n < 15; ++n) {
        const double g = units == 1 ? 0.04 : 10.0, c = units == 1 ? 8.0 : 55.0;
        const double k = given ? (units == 1 ? 300.0 : 80000.0) : 0.0;
        const double e50 = given ? 0.006 : 0.0, fs = given ? 2.0 : 0.0, qt = given ? 90.0 : 0.0;
        LayerIn l{codes[n], h * n, h * (n + 1), {g, c, 32, k, 900, e50, 40, fs, qt}, {}};
        for (int v = 0; v < 9; ++v) l.bot[v] = 1.5 * l.top[v];
        l.bot[2] = 36;
        layers.push_back(l);
      }
      all += echoSoil(layers, {{1, 0, 0, 14.5 * h}, {2, 0, 0, 14.5 * h}}, units);
    }
  korva::testing::compareGolden(all, "control", "tablef_every_code.txt");
}

// A tip typed on the interface of two layers stands in both: the layer above
// ends at it and the layer below begins at it, whatever round-off the sum of
// head and length carries (-0.3 + 5.4 = 5.1000000000000005, 0.2 + 4.9 one
// unit in the last place above 5.1, 0.0 + 5.1 exactly). SI units, a clay
// over a sand meeting at 5.1 m, one driven pile on a generated curve.
TEST(EchoSoil, TipOnALayerInterfaceIsInBothLayers) {
  const LayerIn clay{1, 0, 5.1, {8, 25, 0, 0, 0, 0.02, 0, 0, 0}, {8, 35, 0, 0, 0, 0.02, 0, 0, 0}};
  const LayerIn sand{4, 5.1, 30, {10, 0, 34, 0, 0, 0, 0, 0, 0}, {10, 0, 34, 0, 0, 0, 0, 0, 0}};
  const struct { double head, length; } rows[] = {{-0.3, 5.4}, {0.2, 4.9}, {0.0, 5.1}};
  for (const auto& r : rows) {
    const std::string t = echoSoil({clay, sand}, {{1, 0, r.head, r.length}}, 2);
    std::istringstream in(t);
    int tipRows = 0, estimated = 0;
    for (std::string l; std::getline(in, l);)
      if (l.rfind("         ULTIMATE UNIT TIP RESISTANCE", 0) == 0) {
        ++tipRows;
        if (l.find(" (R)") != std::string::npos) ++estimated;
      }
    EXPECT_EQ(tipRows, 2);
    EXPECT_EQ(estimated, 2) << "head " << r.head << ", length " << r.length << "\n" << t;
  }
}

TEST(EchoSoil, LayerCountAndEmptyProfile) {
  EXPECT_EQ(echoSoil({}, {}, 1),
            "\n\n\n     * TABLE F *   SOIL DATA\n\n       NO SOIL LAYERS DEFINED\n");
  EXPECT_EQ(NSOILPT, 0);
  std::vector<LayerIn> twelve;
  for (int L = 0; L < 12; ++L) twelve.push_back({12, 10.0 * L, 10.0 * L + 10, {}, {}});
  std::string t = echoSoil(twelve, {}, 2);
  EXPECT_TRUE(has(t, "         12 LAYER(S) OF SOIL")) << t;
  EXPECT_TRUE(has(t, "         THE SOIL IS AN ELASTIC SUBGRADE")) << t;
  twelve.resize(7);
  twelve[0].top[1] = 3.0;
  t = echoSoil(twelve, {}, 2);
  EXPECT_TRUE(has(t, "         7 LAYER(S) OF SOIL")) << t;
  EXPECT_TRUE(has(t, "         THE SOIL IS AN ELASTIC SUBGRADE WITH MAXIMUM STRESS TRANSFER"));
  EXPECT_TRUE(has(
      t, "         MAXIMUM STRESS TRANSFER       ( KN/ M**2)        3.00000           0.00000 "));
}

TEST(EchoSoil, EstimatePastTheProfileEndsTheEcho) {
  // A layer whose bottom lies above its top: the bottom estimate's look-ups
  // run past the profile.
  int st = 0;
  const std::string t =
      echoSoil({{1, 0, 100, {0.04, 5, 0, 0, 0, 0.01, 0, 0, 0}, {0.04, 5, 0, 0, 0, 0.01, 0, 0, 0}},
                {1, 100, 50, {0.04, 5, 0, 0, 0, 0.01, 0, 0, 0}, {0.04, 5, 0, 0, 0, 0.01, 0, 0, 0}}},
               {{1, 0, 0, 80}}, 1, &st);
  EXPECT_NE(st, 0);
  EXPECT_EQ(t.find("Notes"), std::string::npos) << "the rest of the echo is not written";
}

TEST(EchoSoil, ZeroUnitWeightEstimatesPrintNumbers) {
  // No unit weight anywhere: the clay adhesion ratio is unbounded (alpha 0),
  // the sand overburden is 0; every estimate prints as a number.
  const std::string t =
      echoSoil({{1, 0, 100, {0, 5, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
                {4, 100, 200, {0, 0, 30, 0, 0, 0, 0, 0, 0}, {0, 0, 30, 0, 0, 0, 0, 0, 0}}},
               {{1, 0, 0, 150}, {2, 0, 0, 50}}, 1);
  for (const char* bad : {"NaN", "nan", "Inf", "inf", "***"})
    EXPECT_EQ(t.find(bad), std::string::npos) << bad << "\n" << t;
  EXPECT_NE(t.find(" (P)"), std::string::npos);
  EXPECT_NE(t.find(" (R)"), std::string::npos);
}

}  // namespace
}  // namespace korva
