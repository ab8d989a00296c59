// Small soil profiles and pile sections written straight into the working
// tables, for the look-up tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "io/channels.h"
#include "io/files.h"
#include "model/input.h"
#include "model/reset.h"
#include "model/soil.h"
#include "model/working.h"
#include "support/scratch.h"

namespace korva::testing_profile {

// One value list of a layer: top and bottom value.
struct Pair {
  double top, bot;
};

// Fresh run state with the run defaults the look-ups read.
inline void freshRun(int iunits = 1) {
  resetRunState();
  IUNITS = iunits;
  EPS6 = 1.0E-6;
}

// Appends layer NSLAY + 1 from xtop to xbot with soil code code; the lists not
// named stay 0.
struct LayerValues {
  Pair gam{0, 0}, c{0, 0}, phi{0, 0}, k{0, 0}, er{0, 0}, e50{0, 0}, rqd{0, 0}, fs{0, 0}, qt{0, 0};
};
inline void addLayer(int code, double xtop, double xbot, const LayerValues& v) {
  const int L = ++NSLAY;
  KSOIL(L) = code;
  XLTOP(L) = xtop;
  XLBOT(L) = xbot;
  const int t = 2 * L - 1, b = 2 * L;
  SOILPT.SPX(t) = SOILPT.SPXG(t) = xtop;
  SOILPT.SPX(b) = SOILPT.SPXG(b) = xbot;
  auto put = [&](Tab1<double>& list, Pair p) {
    list(t) = p.top;
    list(b) = p.bot;
  };
  put(SOILPT.SPGAM, v.gam);
  put(SOILPT.SPC, v.c);
  put(SOILPT.SPPHI, v.phi);
  put(SOILPT.SPK, v.k);
  put(SOILPT.SPER, v.er);
  put(SOILPT.SPE50, v.e50);
  put(SOILPT.SPRQD, v.rqd);
  put(SOILPT.SPFS, v.fs);
  put(SOILPT.SPQT, v.qt);
  NSOILPT = NGAMPT = 2 * L;
}

// Pile 1 with head at X = xhead, property 1 of one uniform section of
// diameter dia from 0 to len.
inline void onePile(double xhead, double dia, double len) {
  NPILES = 1;
  sizePileTables(NPILES);
  IPROP(1) = 1;
  XHEAD(1) = xhead;
  NSECT(1) = 1;
  PLENG(1) = len;
  PSECT.FROM(1, 1) = 0.0;
  PSECT.TO(1, 1) = len;
  PSECT.DIAT(1, 1) = PSECT.DIAB(1, 1) = dia;
}

// Collects what the look-ups write on the results (16) and runtime (10) files.
struct CapturedFiles {
  testing::ScratchDir scratch;
  std::string dir;
  explicit CapturedFiles(const std::string& tag) : scratch(tag), dir(scratch.path + "/u") {
    openChannel(IUOUT, dir + "_16.txt");
    openChannel(IURUN, dir + "_10.txt");
  }
  std::string read(int iu) {
    closeChannel(iu);
    openChannel(iu, dir + "_" + std::to_string(iu) + ".txt");
    std::string all, line;
    while (readLine(iu, line)) all += line + "\n";
    closeChannel(iu);
    return all;
  }
  ~CapturedFiles() {
    closeChannel(IUOUT);
    closeChannel(IURUN);
  }
};

}  // namespace korva::testing_profile
