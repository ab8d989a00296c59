// A single pile in a soil profile of one or more layers, set straight into
// the working tables (profile point lists, section table, pile arrays), with
// the report channels of the curve builders open on files of a scratch
// directory. The pile head is at X = 0 with the ground at the head.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "io/channels.h"
#include "io/files.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/reset.h"
#include "model/run.h"
#include "model/soil.h"
#include "model/working.h"
#include "support/scratch.h"
#include "support/textfile.h"

namespace korvatest {

using namespace korva;

// Values of one layer at its top and bottom (equal at both unless set).
struct Layer {
  int code = 12;
  double top = 0.0, bot = 200.0;
  double gam = 0.0, c = 0.0, phi = 0.0, e50 = 0.0, fs = 0.0, qt = 0.0;
};

struct AxialFixture : ::testing::Test {
  std::filesystem::path dir;

  void SetUp() override {
    resetRunState();
    IUNITS = 1;
    ULEN3.set(" IN");
    UFOR3.set("LBS");
    UFOR4.set(" LBS");
    ULEN2.set("IN");
    USTR5.set(" PSI ");
    UDASH.set("-");
    UDEP2.set("FT");
    UDEP3.set(" FT");
    // Tests that call SetUp and TearDown again for each row of a table keep
    // the directory made at the first call.
    if (dir.empty())
      dir = korva::testing::makeScratchDir(
          std::string("axial_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    else
      std::filesystem::create_directories(dir);
    for (int iu : {IUOUT, IURUN, IUTZQ, IUTZPL, IUECHO, IUPLOT})
      openChannel(iu, (dir / ("ch" + std::to_string(iu) + ".txt")).string());
  }
  void TearDown() override {
    if (std::getenv("KORVA_KEEP")) return;
    closeAllChannels();
    std::filesystem::remove_all(dir);
  }

  // The lines written so far on a channel.
  std::vector<std::string> lines(int iu) {
    flushChannel(iu);
    std::istringstream in(korva::testing::readText(dir / ("ch" + std::to_string(iu) + ".txt")));
    std::vector<std::string> out;
    for (std::string s; std::getline(in, s);) out.push_back(s);
    return out;
  }
  int count(int iu, const std::string& text) {
    int n = 0;
    for (const std::string& s : lines(iu))
      if (s.find(text) != std::string::npos) ++n;
    return n;
  }

  void soil(const std::vector<Layer>& layers) {
    NLAYER = NSLAY = static_cast<int>(layers.size());
    NSOILPT = NGAMPT = 2 * NSLAY;
    for (int i = 1; i <= NSLAY; ++i) {
      const Layer& L = layers[i - 1];
      KSOIL(i) = L.code;
      XLTOP(i) = L.top;
      XLBOT(i) = L.bot;
      for (int r = 0; r < 2; ++r) {
        const int k = 2 * i - 1 + r;
        SOILPT.SPX(k) = SOILPT.SPXG(k) = r == 0 ? L.top : L.bot;
        SOILPT.SPGAM(k) = L.gam;
        SOILPT.SPC(k) = L.c;
        SOILPT.SPPHI(k) = L.phi;
        SOILPT.SPE50(k) = L.e50;
        SOILPT.SPFS(k) = L.fs;
        SOILPT.SPQT(k) = L.qt;
      }
    }
  }

  // Property p: one uniform section over the pile length.
  void pile(int p, int iptype, double len, int ninc, double diam, double area, double e,
            double gj = 1.0e9) {
    NPPROP = std::max(NPPROP, p);
    NSECT(p) = 1;
    NINC(p) = ninc;
    IPTYPE(p) = iptype;
    PLENG(p) = len;
    PSECT.FROM(p, 1) = 0.0;
    PSECT.TO(p, 1) = len;
    PSECT.DIAT(p, 1) = PSECT.DIAB(p, 1) = diam;
    PSECT.AREAT(p, 1) = PSECT.AREAB(p, 1) = area;
    PSECT.E(p, 1) = e;
    PSECT.GJT(p, 1) = PSECT.GJB(p, 1) = gj;
  }

  // Pile row ip of property p, head at X = 0, ground at the head.
  void row(int ip, int p) {
    NPILES = std::max(NPILES, ip);
    sizePileTables(NPILES);
    IPROP(ip) = p;
    CorX(ip) = XHEAD(ip) = 0.0;
    GROUND(ip) = 0.0;
  }
};

}  // namespace korvatest
