// A plane group of two piles (the second 60 in along +Y) in elastic subgrade,
// with the report channels of the result writers open on files of a private
// working directory, and the print-pass sequence of the cap solution: store
// and fold the pile results at a fixed cap displacement, then write the case.
#pragma once

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "io/channels.h"
#include "io/files.h"
#include "lateral/pile2d_fixture.h"
#include "model/analysis.h"
#include "model/curves.h"
#include "model/envelope.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/run.h"
#include "model/working.h"
#include "pile/fvec2d.h"
#include "results/envewr2d.h"
#include "support/rundir.h"
#include "support/textfile.h"
#include "threads/count.h"

namespace korvatest {

// The report files the plane result writer touches, by channel.
struct ResultFiles {
  static constexpr int channels[] = {korva::IUOUT, korva::IUSUM, korva::IUPTAB, korva::IUSTAT,
                                     korva::IURUN};
  static constexpr const char* names[] = {"job.out", "job.sum", "job.ptab", "job.stat", "job.run"};
  void open() {
    for (int k = 0; k < 5; ++k) {
      std::remove(names[k]);
      korva::openChannel(channels[k], names[k]);
    }
    korva::FNENVS.set("job.envs");
  }
  // Closes every channel and returns the five files' texts.
  std::vector<std::string> close() {
    std::vector<std::string> t;
    for (int k = 0; k < 5; ++k) {
      korva::closeChannel(channels[k]);
      t.push_back(korva::testing::RunDir::read(names[k]));
    }
    return t;
  }
};

using korva::testing::count;

// Lines of a text, without their line ends.
inline std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> v;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

// Two piles of 20 increments over 400 in; property 1 with a linear axial
// curve of 1.0E6 lb/in, unit labels and headings of English units.
inline void setUpTwoPiles() {
  using namespace korva;
  PlanePile g;
  g.npiles = 2;
  g.ninc = 20;
  g.length = 400.0;
  setUpPlanePiles(g);
  YHEAD(2) = 60.0;
  linearAxialSpring();
  int units = IUNITS, antyp = IANTYP;
  UNITLBL(units);
  PNHEAD(antyp);
  for (int c = 1; c <= 2; ++c)
    for (int q = 1; q <= NQUANT; ++q) LCPRINT(c, q) = 1;
  for (int q = 1; q <= NQUANT; ++q) IPENVC(q) = IPENVM(q) = 1;
  NTHUSE(1) = NTHUSE(2) = 1;
}

// Stored results of one plane pile of twenty increments, whose pile-axes
// stress column (PTOP 20, ENVTOP2 7) differs from the structural one, so that
// a row taking the wrong copy shows; the minimum store holds other values
// than PTOP: -k in the structural set, -10 k in the pile-axes set.
inline void storePlanePile() {
  using namespace korva;
  setUpTwoPiles();
  NPILES = 1;
  sizePileTables(NPILES);
  HINC(1) = 20.0;
  const double top[26] = {-987.61, 0.0, 1.5E-3, 1.0E5, -2.0E4, 3.0E6,  4.5E4, 0,     0,      0,
                          0,       0,   0,      0.25,  -0.5,   2.0E-3, 7.0E3, 8.0E2, -9.0E5, 99.0};
  for (int c = 1; c <= 26; ++c) PTOP(1, c) = top[c - 1];
  for (int c = 1; c <= 7; ++c) {
    ENVMIN.ENVTOP1(1, c) = -c;
    ENVMIN.ENVTOP2(1, c) = -10.0 * c;
  }
}

// The print pass and case tables of load case icase at cap displacement u,
// as the plane cap solution makes them, the cap values folded as it folds
// them.
inline int printCase(int icase, const korva::Vec3& u, int iprint, int iprnod) {
  using namespace korva;
  ICASE = icase;
  ICOMB = 0;
  if (NENVCAS == 0) NENVCAS = 1;
  KPASS = 1;
  korva::Vec3 F;
  int st = 0;
  FVEC2D(F, u, st);
  KPASS = 0;
  if (st != 0) return st;
  for (int k = 1; k <= 3; ++k) {
    foldEnvelope(ENVMIN.ENVCAPL(k), ENVMAX.ENVCAPL(k), F[k - 1], NENVCAS);
    foldEnvelope(ENVMIN.ENVCAPD(k), ENVMAX.ENVCAPD(k), u[k - 1], NENVCAS);
  }
  KPRTNOD = iprint;
  KPRTSTP = iprnod;
  ENVEWR2D(0, 0);
  ++NENVCAS;
  return 0;
}

}  // namespace korvatest
