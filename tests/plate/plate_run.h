// Whole plate runs for the tests: a scratch working directory with
// "Names.dat", the main run's report files open on their channels, the run
// list and a plate deck, and the plate files read back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "io/channels.h"
#include "io/files.h"
#include "model/input.h"
#include "model/reset.h"
#include "model/run.h"
#include "model/working.h"
#include "plate/pldeck.h"
#include "support/golden.h"
#include "support/rundir.h"

namespace korva::platefix {

// The names of lines 5 to 9 of "Names.dat" in the run directory, and the
// plate files they give.
inline const std::vector<std::string> kNames = korva::testing::defaultNames();
inline std::string deckName() { return kNames[0] + PLSFXDECK; }
inline std::string keyName() { return kNames[4] + PLSFXKEY; }
inline std::string listingName() { return kNames[1] + PLSFXLIST; }
inline std::string stepsName() { return kNames[2] + PLSFXSTEP; }
inline std::string logName() { return kNames[3] + PLSFXLOG; }
inline std::string traceFile() { return kNames[1] + ".ptrc"; }

// A run directory entered for the life of the object, fresh tables, and the
// report files of the main run open (results, summary, plot output, runtime,
// computation status) and the progress file named. The destructor closes every channel.
struct PlateRunDir {
  korva::testing::RunDir dir;
  explicit PlateRunDir(const std::string& tag) : dir(tag) {
    korva::testing::RunDir::writeNames(kNames);
    resetRunState();
    for (auto [iu, line] : {std::pair{IUOUT, 2}, std::pair{IUSUM, 3}, std::pair{IUPLOT, 4},
                            std::pair{IURUN, 5}, std::pair{IUSTAT, 6}})
      openChannel(iu, kNames[line]);
    FNPROG.set(kNames[8]);
  }
  ~PlateRunDir() { closeAllChannels(); }
  PlateRunDir(const PlateRunDir&) = delete;
  PlateRunDir& operator=(const PlateRunDir&) = delete;

  // Writes the run list as the run would (PLFILES) and the plate deck.
  void writeDeck(const std::string& text) const {
    std::string deck, key, what;
    EXPECT_TRUE(PLFILES(deck, key, what)) << what;
    korva::testing::RunDir::write(deckName(), text);
  }
  // A file of the run directory, the main run's channels closed first so
  // that everything written is on disk.
  static std::string read(const std::string& name) {
    closeAllChannels();
    return korva::testing::RunDir::read(name);
  }
};

// A plate deck by its parts: the sixteen counts, the stepping record and
// the entries of each section in deck order (sections after the materials
// in REST, in the order the reader takes them).
struct DeckText {
  int n[16] = {};  // NPOIN NELEM NMATS NNODE NGAUS NVFIX NNLOD NNSTI NDLOD NDSTI NCLOD NCSTI NELOD
                   // NESTI NCTSTI KCTSTI
  std::string title = " PLATE OF THE TESTS";
  std::string step = "    0.5000    0.0000    1.0000    0.1000        10  0.10000E-03";
  std::vector<std::string> el, nodes, fix, mat, rest;
  std::string text() const {
    std::string t = title + "\n";
    for (int v : n) t += std::string(8 - std::to_string(v).size(), ' ') + std::to_string(v);
    t += "\n" + step + "\n";
    for (const auto* part : {&el, &nodes, &fix, &mat, &rest})
      for (const std::string& l : *part) t += l + "\n";
    return t;
  }
};

// One 100 x 100 eight-node element (nodes 1, 3, 8, 6 at the corners from
// (0, 0) anticlockwise), E 3.0E6, nu 0.2, t 10, NGAUS 3, its corners held
// against UZ (corner 1 also along x and y, corner 3 along y), under 1000 in
// UZ at its centre, in two steps of 0.5.
inline DeckText squareDeck() {
  DeckText d;
  const int n[16] = {8, 1, 1, 8, 3, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
  std::copy(n, n + 16, d.n);
  d.title = " SMALL PLATE ON FOUR CORNER SUPPORTS";
  d.el = {
      "       1       1       1       1       3       8       6       2       5       7       4"};
  const double xy[8][2] = {{0, 0},    {50, 0},  {100, 0},  {0, 50},
                           {100, 50}, {0, 100}, {50, 100}, {100, 100}};
  for (int k = 0; k < 8; ++k)
    d.nodes.push_back(std::to_string(k + 1) + " " + std::to_string(k + 1) + " 0.0 " +
                      std::to_string(xy[k][0]) + " " + std::to_string(xy[k][1]));
  d.fix = {" 1  1 1 1 0 0 0  0 0 0 0 0 0", " 3  0 1 1 0 0 0  0 0 0 0 0 0",
           " 6  0 0 1 0 0 0  0 0 0 0 0 0", " 8  0 0 1 0 0 0  0 0 0 0 0 0"};
  d.mat = {"       1  0.30000E+07  0.20000E+00  0.10000E+02"};
  d.rest = {" 0.0 50.0 50.0  0.0 0.0 1000.0 0.0 0.0 0.0"};
  return d;
}

// The cap of a three-dimensional project with a flexible cap of NX x NY
// plate elements: length YY, width ZZ as read (ZZ holds the diagonal, as
// after the echo), thickness XX, modulus E, Poisson's ratio 0.2, the mesh
// centred on the origin, and the plate stepping of the case (TOLDEF, TOLROT,
// MAXITF; TOLCAP 1.0E-5).
inline void capPlate(double yy, double zz, double xx, int nx, int ny, double E, double tdef,
                     double trot, int maxit) {
  IANTYP = 3;
  YY = yy;
  ZZINP = zz;
  ZZ = std::hypot(yy, zz);
  XX = xx;
  PLXC = PLYC = 0.0;
  NPLX = nx;
  NPLY = ny;
  PLE = E;
  PLNU = 0.2;
  TOLDEF = tdef;
  TOLROT = trot;
  MAXITF = maxit;
  TOLCAP = 1.0E-5;
}

// Occurrences of WHAT in TEXT.
inline int occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Lines of a text.
inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> v;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

// The node rows of the last step block of a step-results file: per node its
// label and fourteen values.
struct NodeRow {
  int label = 0;
  double v[14] = {};
};
inline std::vector<NodeRow> lastStep(const std::string& steps) {
  std::vector<NodeRow> rows;
  for (const std::string& l : lines(steps)) {
    if (l.rfind("STEP", 0) == 0 && l.rfind("STEP_DATA", 0) != 0) {
      rows.clear();
      continue;
    }
    if (l.size() < 5 + 14 * 12) continue;
    NodeRow r;
    r.label = std::stoi(l.substr(0, 5));
    for (int k = 0; k < 14; ++k) r.v[k] = std::stod(l.substr(5 + 12 * k, 12));
    rows.push_back(r);
  }
  return rows;
}

}  // namespace korva::platefix
