// Whole runs of the three-dimensional decks of space_deck.h through the
// entry point, and what the tests read back from the tables the run leaves:
// the cap of the last case folded into the envelopes and the pile-head
// forces carried to the cap origin.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "model/analysis.h"
#include "model/envelope.h"
#include "model/working.h"
#include "support/rundir.h"
#include "support/space_deck.h"
#include "support/textfile.h"

extern "C" int IKORVA(int code);

namespace korvatest {

struct SpaceReports {
  int status = -1;
  std::string out, sum, stat, run, trc;
};

// The deck's text as given (deck.text() unless a test edits it) run in a
// scratch directory of its own.
inline SpaceReports runDeckText(const std::string& text, const std::string& tag) {
  using korva::testing::RunDir;
  RunDir d("capsol_" + tag);
  RunDir::write("input.dat", text);
  RunDir::writeNames(korva::testing::defaultNames());
  SpaceReports r;
  r.status = IKORVA(3);
  r.out = RunDir::read("job.out");
  r.sum = RunDir::read("job.sum");
  r.stat = RunDir::read("job.stat");
  r.run = RunDir::read("job.run");
  r.trc = RunDir::read("job.trc");
  return r;
}
inline SpaceReports runDeck(const SpaceDeck& deck, const std::string& tag) {
  return runDeckText(deck.text(), tag);
}

// Cap displacement and load of the last case folded: after a run of one
// case both envelope records hold that case's values.
inline double capU(int k) { return korva::ENVMAX.ENVCAPD(k); }
inline double capLoad(int k) { return korva::ENVMAX.ENVCAPL(k); }

// The cap displacements of Table L of a plane run's results (vertical,
// horizontal, rotation), case by case.
inline std::vector<std::array<double, 3>> planeCapDisplacements(const std::string& out) {
  std::vector<std::array<double, 3>> u;
  const std::string head = "* DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *";
  for (std::size_t at = out.find(head); at != std::string::npos; at = out.find(head, at + 1)) {
    std::size_t line = at;
    for (int k = 0; k < 3; ++k) line = out.find('\n', line) + 1;
    std::array<double, 3> v{};
    EXPECT_EQ(std::sscanf(out.c_str() + line, "%lf %lf %lf", &v[0], &v[1], &v[2]), 3);
    u.push_back(v);
  }
  return u;
}

using korva::testing::count;

// Force at the cap origin of the head forces of every pile (PTOP, global
// axes), each carried from its head: forces summed, moments gaining the head
// position crossed with the force.
inline void originForce(double F[6]) {
  using namespace korva;
  for (int k = 0; k < 6; ++k) F[k] = 0.0;
  for (int p = 1; p <= NPILES; ++p) {
    const double x = CorX(p), y = CorY(p), z = CorZ(p);
    double g[6];
    for (int k = 0; k < 6; ++k) g[k] = PTOP(p, PTOPCAP + TOP3F + k);
    F[0] += g[0];
    F[1] += g[1];
    F[2] += g[2];
    F[3] += g[3] - z * g[1] + y * g[2];
    F[4] += g[4] + z * g[0] - x * g[2];
    F[5] += g[5] - y * g[0] + x * g[1];
  }
}

}  // namespace korvatest
