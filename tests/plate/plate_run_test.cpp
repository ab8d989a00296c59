// Whole runs of a three-dimensional project with a flexible cap: the decks
// written by one run (KPLATE = 2) and analysed by the next (KPLATE = 1) at
// every case and combination, with no file of the run replaced and the same
// plate reports at one and eight threads; plate decks, caps and plate files
// refused before the first case with the words on the runtime file; plates
// that cannot be solved warning so, with no number that is not finite on any
// file; a full disk and a plate solve out of memory ending the run with their
// statuses; a stop request honoured inside a long plate run.
#include "plate/plate_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iomanip>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "control/stages.h"
#include "io/progress.h"
#include "io/status.h"
#include "plate/pldata.h"
#include "support/flexcap_deck.h"
#include "support/hostrun.h"
#include "support/rundir.h"

using korva::testing::hostWithin;
using korva::testing::RunDir;
using namespace korva::platefix;

namespace {

// The space example with the plate option KPLATE, a 3 x 3 plate mesh of
// concrete, the plate stepping (TOLDEF 0.5, TOLROT 0.05) in every case and
// combination, and THREADS requested by each.
std::string spaceInput(int kplate, int threads) {
  std::string in = RunDir::read(std::string(KORVA_SOURCE_DIR) + "/examples/space/input.dat");
  auto edit = [&](const std::string& what, const std::string& by, bool all = false) {
    for (std::size_t at = in.find(what); at != std::string::npos;
         at = in.find(what, at + by.size())) {
      in.replace(at, what.size(), by);
      if (!all) break;
    }
  };
  edit("2 3 0 0 0 0", "2 3 0 " + std::to_string(kplate) + " 0 0");
  edit("3.6 3.6 1.2\n", "3.6 3.6 1.2\n0.0 0.0 3 3 3.0E7 0.2\n");
  edit("2 1 1.0 0 0.0 0.0 0 0", "2 1 1.0 0 0.5 0.05 0 0", true);
  edit("2 1 0 0.0 0.0 0 0", "2 1 0 0.5 0.05 0 0");
  edit("0 0 0 1 100 100 100", "0 0 " + std::to_string(threads) + " 1 100 100 100", true);
  return in;
}

TEST(FlexibleCapRun, DecksOfOneRunAreAnalysedByTheNextAtEveryCase) {
  RunDir dir("plwhole");
  RunDir::writeNames(kNames);
  const std::string decksInput = spaceInput(2, 1);
  RunDir::write(kNames[0], decksInput);
  int status = -1;
  korva::RUNMAIN(status);
  ASSERT_EQ(status, 0) << RunDir::read(kNames[5]);
  // The decks of the last solution (the combination) and the run list; the
  // run's own files keep their roles.
  EXPECT_EQ(RunDir::read(kNames[0]), decksInput);
  EXPECT_TRUE(RunDir::exists(deckName()));
  EXPECT_TRUE(RunDir::exists(keyName()));
  EXPECT_EQ(lines(RunDir::read(korva::PLRUNLIST)).size(), 5u);
  EXPECT_EQ(RunDir::read(kNames[4]).find("KORVA5_FC"), std::string::npos);
  EXPECT_FALSE(RunDir::exists(listingName()));
  const std::string deck = RunDir::read(deckName());

  // The next run analyses that deck for each case and the combination, at
  // one thread and twice at eight, with the same plate reports and the same
  // element-data file, byte for byte (every file of a run is the same on any
  // number of threads).
  std::string reports[3], elementData[3];
  for (int t = 0; t < 3; ++t) {
    RunDir::write(kNames[0], spaceInput(1, t == 0 ? 1 : 8));
    status = -1;
    korva::RUNMAIN(status);
    ASSERT_EQ(status, 0) << RunDir::read(kNames[5]);
    EXPECT_EQ(RunDir::read(deckName()), deck);
    const std::string out = RunDir::read(kNames[2]);
    EXPECT_EQ(occurrences(out, "* TABLE I *   COMPUTATION ON INDIVIDUAL PILE"), 3);
    EXPECT_EQ(occurrences(out, "** WARNING **  FLEXIBLE PILE CAP"), 0) << out;
    // Each case and the combination: the solution and its outcome, solved.
    const std::string stat = RunDir::read(kNames[6]);
    EXPECT_EQ(occurrences(stat, "      ANALYSIS DUE TO TOTAL LOAD\n    1 ANALYSIS COMPLETED\n"), 3)
        << stat;
    EXPECT_EQ(stat.find("NO CONVERGENCE ON PILE CAP"), std::string::npos);
    const std::string steps = RunDir::read(stepsName());
    EXPECT_EQ(lines(steps).back(), "END_STEP_DATA");
    EXPECT_GE(occurrences(steps, "\nSTEP "), 1);
    reports[t] =
        RunDir::read(listingName()) + steps + RunDir::read(logName()) + RunDir::read(traceFile());
    elementData[t] = RunDir::read(korva::PLSCRATCH);
  }
  ASSERT_FALSE(elementData[0].empty());
  EXPECT_TRUE(reports[0] == reports[1]) << "plate reports differ between 1 and 8 threads";
  EXPECT_TRUE(elementData[0] == elementData[1]) << "element data differ between 1 and 8 threads";
  EXPECT_TRUE(elementData[1] == elementData[2]) << "element data differ between two runs";
}

// The project of decks/softcap.dat (four piles at (+-36, +-36) under a
// 120 x 120 cap of 4 x 4 plate elements) with the plate option KPLATE, a
// moment of 300 kip-in about X (so that the decks carry the eight torque
// loads) and the plate stepping of the case line EDIT, if given.
std::string softcap(char kplate, const std::string& stepping = "") {
  std::string in = RunDir::read(std::string(KORVA_SOURCE_DIR) + "/tests/plate/decks/softcap.dat");
  in[in.find("\n1 3 0 ") + 7] = kplate;
  const std::string load = "-900000.0 0.0 0.0";
  in.replace(in.find(load), load.size(), "-900000.0 300000.0 0.0");
  if (!stepping.empty()) {
    const std::string step = "2 1 1.0 0 0.25 0.01 0 0";
    in.replace(in.find(step), step.size(), stepping);
  }
  return in;
}

// One run of INPUT in the run directory; the status.
int run(const std::string& input) {
  RunDir::write(kNames[0], input);
  int status = -1;
  korva::RUNMAIN(status);
  return status;
}

// A group of NX x NY pipe piles of 610 mm at 1.8 m under a 1.5 m cap in
// the soft clay over sand of the space example, 500 kN down per pile with
// pushes along Y and Z and the moments of an eccentric load, on a plate of
// PX x PY elements that holds several piles each: the piles are numbered
// along Y from the side of -Z, the plate's elements from the side of +Z.
// The plate option KPLATE, THREADS requested by the case, the plate
// stepping of 0.5. BATTERED leans every pile 10 degrees toward +Z (ALPHA
// 90, BETA 80) and adds a torque about X of 1 % of the vertical load times
// the cap length.
std::string groupInput(int nx, int ny, int px, int py, int kplate, int threads,
                       bool battered = false) {
  const std::string space =
      RunDir::read(std::string(KORVA_SOURCE_DIR) + "/examples/space/input.dat");
  const double s = 1.8, yy = nx * s, zz = ny * s, v = 500.0 * nx * ny;
  auto num = [](double x) {
    char b[32];
    std::snprintf(b, sizeof b, "%.6g", x);
    return std::string(b);
  };
  std::string d = "Pile group under a flexible cap\nSI units\n* CONTROL\n2 3 0 " +
                  std::to_string(kplate) + " 0 0 0 0 0 0 0 0 0 0 0 0\n* PILE CAP\n" + num(yy) +
                  " " + num(zz) + " 1.5\n";
  if (kplate > 0) d += "0.0 0.0 " + std::to_string(px) + " " + std::to_string(py) + " 3.0E7 0.2\n";
  d += "* LOAD CASES\n1 0 0 0 0\n0 0 " + std::to_string(threads) +
       " 1 100 100 100\n1.0E-5 1.0E-6 1.0 0.1\nGroup load\n1 0 0 0 0 0 0 0\n"
       "1 1 1.0 0 0.5 0.01 0 0\n0\n1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n1\n" +
       num(v) + " " + num(0.06 * v) + " " + num(-0.02 * v * yy) + " " + num(0.03 * v) + " " +
       num(0.02 * v * zz) + " " + num(battered ? 0.01 * v * yy : 0.0) +
       " 0.0 0.0 0.0\n0\n0\n* LOAD COMBINATIONS\n0 0 0 0 0\n"
       "* DISTRIBUTED-LOAD SETS\n0\n* PILE GROUPS\n" +
       std::to_string(nx * ny) + "\n";
  for (int j = 1; j <= ny; ++j)
    for (int i = 1; i <= nx; ++i)
      d += "2 2 1 0 0 0 0 0\n0.0 0.0 1.0 1.0 1.0 1.0 1.0\n0.0 " + num(-yy / 2 + (i - 0.5) * s) +
           " " + num(-zz / 2 + (j - 0.5) * s) + (battered ? " 90.0 80.0 0.0\n" : " 0.0 90.0 0.0\n");
  return d + space.substr(space.find("* PILE PROPERTIES"));
}

TEST(FlexibleCapRun, GroupOnAPlateGivesTheSameReportsAtOneAndEightThreads) {
  // The piles of the plate run side by side in the pile loop, at every
  // iteration and in the final pass; the elements take their springs in
  // element order. Every plate report, the results and the runtime file
  // (less their lines of times and processors) are the same at one thread
  // and at eight: for vertical piles, and for battered piles under a cap
  // torque, whose moments about the vertical the plate's drilling rotations
  // carry.
  for (bool battered : {false, true}) {
    SCOPED_TRACE(battered ? "battered, torque" : "vertical");
    RunDir dir("plgroup");
    RunDir::writeNames(kNames);
    ASSERT_EQ(run(groupInput(5, 4, 3, 2, 2, 1, battered)), 0) << RunDir::read(kNames[5]);
    std::string reports[2];
    for (int t = 0; t < 2; ++t) {
      ASSERT_EQ(run(groupInput(5, 4, 3, 2, 1, t == 0 ? 1 : 8, battered)), 0)
          << RunDir::read(kNames[5]);
      const std::string out = RunDir::read(kNames[2]);
      EXPECT_EQ(occurrences(out, "** WARNING **"), 0) << out;
      const std::string steps = RunDir::read(stepsName());
      EXPECT_NE(steps.find("STEP       2"), std::string::npos);
      // The run's own files without their lines of times and processors.
      std::string own;
      for (const std::string& l : lines(out + RunDir::read(kNames[5])))
        if (l.find("Time") == std::string::npos && l.find("processing") == std::string::npos &&
            l.find("Processors") == std::string::npos)
          own += l + "\n";
      reports[t] = RunDir::read(listingName()) + steps + RunDir::read(logName()) +
                   RunDir::read(traceFile()) + own;
    }
    // Each of the 20 piles in every iteration and in the final pass.
    EXPECT_EQ(occurrences(reports[1], "\nDDD  "), 20 * (korva::PLRUN.NITTOT + 1));
    EXPECT_TRUE(reports[0] == reports[1]) << "plate reports differ between 1 and 8 threads";
  }
}

// A raft of 5 x 5 piles on a plate of 4 x 4 elements, the plate stepping
// in load steps of 0.1: ten increments of 0.1 sum to 0.9999999999999999,
// and the tenth step is the full load itself. Ten steps, each converged,
// and no eleventh on an increment of round-off, whose movement the plate's
// relative test cannot measure.
TEST(FlexibleCapRun, PlateStepsOfATenthTakeTenSteps) {
  RunDir dir("plraft");
  RunDir::writeNames(kNames);
  auto input = [](int kplate) {
    std::string in = groupInput(5, 5, 4, 4, kplate, 0);
    const std::string step = "1 1 1.0 0 0.5 0.01 0 0";
    in.replace(in.find(step), step.size(), "1 1 1.0 0 0.1 0.01 0 0");
    return in;
  };
  ASSERT_EQ(run(input(2)), 0) << RunDir::read(kNames[5]);
  ASSERT_EQ(run(input(1)), 0) << RunDir::read(kNames[5]);
  const std::string out = RunDir::read(kNames[2]);
  EXPECT_EQ(occurrences(out, "** WARNING **"), 0) << out;
  EXPECT_EQ(RunDir::read(kNames[6]).find("NO CONVERGENCE"), std::string::npos);
  const std::string steps = RunDir::read(stepsName());
  EXPECT_NE(steps.find("STEP      10"), std::string::npos) << steps.substr(0, 2000);
  EXPECT_EQ(steps.find("STEP      11"), std::string::npos);
}

// A 2 x 2 group on a plate whose first pile has a load-settlement curve of
// its own ending at 1 mm and 100 kN, under 500 kN a pile: a plate step
// whose converged state leaves that pile past the end of its curve (the
// other three holding the load) is no solution. The plate halves its steps
// down to its smallest one, the case is not solved, and the warnings say
// why and name the pile.
TEST(FlexibleCapRun, PilePastTheEndOfItsCurveIsNoSolution) {
  RunDir dir("plbearing");
  RunDir::writeNames(kNames);
  auto input = [](int kplate) {
    std::string in = groupInput(2, 2, 2, 2, kplate, 0);
    const std::string control = "\n2 3 0 " + std::to_string(kplate) + " 0 0 0";
    in.replace(in.find(control), control.size(), "\n2 3 0 " + std::to_string(kplate) + " 0 1 0");
    const std::string row = "* PILE GROUPS\n4\n2 2 1 0 0 0 0 0\n";
    in.replace(in.find(row), row.size(), "* PILE GROUPS\n4\n2 2 1 0 1 0 0 0\n");
    return in + "* TABLE H\n1\n1 3\n-100.0 -0.001\n0.0 0.0\n100.0 0.001\n";
  };
  ASSERT_EQ(run(input(2)), 0) << RunDir::read(kNames[5]);
  ASSERT_EQ(run(input(1)), 0) << RunDir::read(kNames[5]);
  const std::string out = RunDir::read(kNames[2]), runtime = RunDir::read(kNames[5]);
  for (const std::string& t : {out, runtime}) {
    EXPECT_NE(t.find("THE LOAD EXCEEDS THE AXIAL CAPACITY OF THE PILE GROUP"), std::string::npos)
        << t;
    EXPECT_NE(t.find("IN BEARING :    1\n"), std::string::npos);
    EXPECT_NE(t.find("FLEXIBLE PILE CAP NOT SOLVED FOR LOAD CASE"), std::string::npos);
  }
  EXPECT_NE(RunDir::read(kNames[6]).find("    3 NO CONVERGENCE ON PILE CAP"), std::string::npos);
}

// The plate input deck DECK as a KPLATE = 2 run wrote it, its concentrated
// loads replaced by a uniform pressure Q (kN/m2, down) on every element.
std::string pressureOnEveryElement(const std::string& deck, double Q) {
  const std::vector<std::string> rec = lines(deck);
  int n[16] = {};
  std::istringstream counts(rec.at(1));
  for (int& v : n) counts >> v;
  const std::size_t load0 = 3 + n[1] + n[0] + n[5] + n[2];
  std::ostringstream c;
  const int nelem = n[1], nclod = n[10];
  n[8] = nelem;  // NDLOD
  n[10] = 0;     // NCLOD
  for (int v : n) c << std::setw(8) << v;
  std::string text;
  for (std::size_t k = 0; k < load0; ++k) text += (k == 1 ? c.str() : rec[k]) + "\n";
  for (int e = 1; e <= nelem; ++e)
    text += std::to_string(e) + " 0.0 0.0 " + korvatest::deckNum(Q) + " 0.0 0.0 0.0\n";
  for (std::size_t k = load0 + nclod; k < rec.size(); ++k) text += rec[k] + "\n";
  return text;
}

// Rafts of pipe piles of 610 mm at 1.8 m under a plate, 112 kPa on every
// element, in fine plate steps to the full load against steps of 0.1.
// - 2 x 2 piles under a 4 x 4 plate, steps of 0.001: the lateral movement
//   of the heads is the noise of the pile forces, which close to the
//   plate's whole movement; the steps' own movements are a thousandth of
//   it, and a step's rotations stopped falling at the noise, above the
//   tolerance of their own movement (the second step cycled, halved down
//   to the smallest step, and the case ended "NO CONVERGENCE BEYOND THE
//   LOAD LEVEL 0.0015").
// - 3 x 3 piles under a 3 x 3 plate, steps of 0.002: the corrections of the
//   first step swung back and forth, each overshooting the solution by
//   nearly as much as it was off, fell by 1.5 % an iteration and reached
//   the iteration limit at ERR1 2.1E-5 (the case ended "NO CONVERGENCE
//   BEYOND THE LOAD LEVEL 0.0000"); the step is relaxed in its last ten
//   iterations, the later steps converge by themselves.
// Every step converges now, none halved, and the plate at the full load is
// that of steps of 0.1: its settlements and tilts (UZ, ROTX, ROTY) to the
// printed digits, every value to the plate's tolerance. A printed value may
// differ by one unit in its last digit where the value lies within the
// plate's tolerance of a rounding edge: the 3 x 3 raft's tilt about X at
// node 25 is -0.532450E-06 rad at steps of 0.1 and -0.532449E-06 at 0.002
// in the listing's six digits, which the four of the step results print as
// -0.5325E-06 and -0.5324E-06.
// One unit in the last digit of a value printed as " -0.5324E-06" (E12.4),
// with a part of it to spare for the conversion of the two texts.
double lastDigit(const std::string& printed) {
  const int exponent = std::stoi(printed.substr(printed.find('E') + 1));
  return 1.000001 * std::pow(10.0, exponent - 4);
}

TEST(FlexibleCapRun, FinePlateStepsSolveARaftWithTheCoarseStepsAnswer) {
  RunDir dir("plfine");
  RunDir::writeNames(kNames);
  const double q = 112.0;
  struct Raft {
    int piles, plate;
    double step;
  } rafts[] = {{2, 4, 0.001}, {3, 3, 0.002}};
  for (const Raft& raft : rafts) {
    auto input = [&](int kplate, double dt) {
      const double side = raft.piles * korvatest::kGroupSpacing;
      std::string in =
          korvatest::groupDeck(raft.piles, raft.piles, kplate, dt, 1.0E-4,
                               korvatest::CapLoad{q * side * side, 0.0, 0.0, 0.0, 0.0});
      const std::string n = std::to_string(raft.piles), m = std::to_string(raft.plate);
      const std::string plate = "0.0 0.0 " + n + " " + n + " 3.0E7 0.2";
      if (kplate > 0)
        in.replace(in.find(plate), plate.size(), "0.0 0.0 " + m + " " + m + " 3.0E7 0.2");
      return in;
    };
    std::vector<NodeRow> last[2];
    std::vector<std::string> printed[2];  // the fourteen fields of each node's row
    const double steps[2] = {0.1, raft.step};
    for (int k = 0; k < 2; ++k) {
      SCOPED_TRACE(std::to_string(raft.piles) + " piles a side, steps of " +
                   std::to_string(steps[k]));
      ASSERT_EQ(run(input(2, steps[k])), 0) << RunDir::read(kNames[5]);
      RunDir::write(deckName(), pressureOnEveryElement(RunDir::read(deckName()), q));
      ASSERT_EQ(run(input(1, steps[k])), 0) << RunDir::read(kNames[5]);
      EXPECT_EQ(RunDir::read(kNames[6]).find("NO CONVERGENCE"), std::string::npos);
      const std::string log = RunDir::read(logName());
      EXPECT_EQ(occurrences(log, "\nSTEP "), static_cast<int>(std::lround(1.0 / steps[k])));
      const std::string results = RunDir::read(stepsName());
      last[k] = lastStep(results);
      const std::vector<std::string> rows = lines(results);
      ASSERT_GT(rows.size(), last[k].size());
      for (std::size_t r = rows.size() - last[k].size() - 1; r + 1 < rows.size(); ++r)
        for (int v = 0; v < 14; ++v) printed[k].push_back(rows[r].substr(5 + 12 * v, 12));
    }
    ASSERT_EQ(last[0].size(), last[1].size());
    ASSERT_FALSE(last[0].empty());
    // The translations against the largest translation, the rotations
    // against the largest rotation, as the plate measures its corrections;
    // the settlements and tilts (UZ, ROTX, ROTY) as printed, where they are
    // not the noise of a raft's symmetry (below 1E-3 of the largest).
    for (int first : {0, 3}) {
      double big = 0.0;
      for (const NodeRow& r : last[0])
        for (int v = first; v < first + 3; ++v) big = std::max(big, std::fabs(r.v[v]));
      for (std::size_t i = 0; i < last[0].size(); ++i)
        for (int v = first; v < first + 3; ++v) {
          EXPECT_NEAR(last[1][i].v[v], last[0][i].v[v], 1.0E-4 * big)
              << "node " << last[0][i].label << " value " << v + 1;
          if (v >= 2 && v <= 4 && std::fabs(last[0][i].v[v]) >= 1.0E-3 * big) {
            const std::string& fine = printed[1][14 * i + v];
            const std::string& coarse = printed[0][14 * i + v];
            EXPECT_LE(std::fabs(std::stod(fine) - std::stod(coarse)), lastDigit(coarse))
                << "node " << last[0][i].label << " value " << v + 1 << ": " << fine << " against "
                << coarse;
          }
        }
    }
  }
}

// Value K (1-16) of the count record of a plate deck set to V.
void setCount(std::string& deck, int k, int v) {
  const std::size_t at = deck.find('\n') + 1 + 8 * (k - 1);
  const std::string f = std::to_string(v);
  deck.replace(at, 8, std::string(8 - f.size(), ' ') + f);
}

// Line N (1-based) of a text.
std::size_t lineStart(const std::string& text, int n) {
  std::size_t at = 0;
  for (int k = 1; k < n; ++k) at = text.find('\n', at) + 1;
  return at;
}
std::string lineOf(const std::string& text, int n) {
  const std::size_t a = lineStart(text, n);
  return text.substr(a, text.find('\n', a) - a);
}
void replaceLine(std::string& text, int n, const std::string& by) {
  const std::size_t a = lineStart(text, n);
  text.replace(a, text.find('\n', a) - a, by);
}

// Lines of the deck of the softcap project: title 1, counts 2, stepping 3,
// 16 elements from 4, 65 nodes from 20, material 85, nine point loads from
// 86, four piles from 95.
constexpr int kNode1 = 20, kMaterial = 85, kLoad1 = 86;

TEST(FlexibleCapRun, PlateDecksWhoseRecordsDisagreeAreRefusedBeforeTheFirstCase) {
  // Each row edits the deck a KPLATE = 2 run wrote and runs the project
  // with KPLATE = 1: the deck is read before the first case and refused
  // with its status and the words on the runtime file (and the diagnosis
  // on the plate listing); no case is analysed; the input data file stays.
  struct Row {
    const char* kind;
    std::function<void(std::string&)> edit;
    int status;
    std::string words;
  };
  const std::string deckLine = " *** INPUT DATA ERROR: PLATE INPUT DECK \"" + deckName() + "\": ";
  const Row rows[] = {
      // A load record beyond its count is read as the first pile spring,
      // and each spring one entry late: the count is named, not the piles.
      {"the last torque load counted out (NCLOD 9 to 8)",
       [](std::string& d) { setCount(d, 11, 8); }, korva::ST_PLDECK,
       deckLine + "COUNT RECORD: NCLOD = 8 CONCENTRATED LOADS (THE LAST SECTION BEFORE THE PILE "
                  "SPRINGS) IS MOST LIKELY ONE BELOW ITS RECORDS: THE DECK HOLDS ONE RECORD MORE "
                  "BEFORE ITS PILE SPRINGS THAN ITS COUNTS TAKE; THE RECORD OF LINE 94 IS READ AS "
                  "PILE SPRING 1 AND LIES AT NO PILE HEAD, EACH SPRING AFTER IT LIES AT THE HEAD "
                  "OF THE PILE BEFORE ITS OWN, AND LINE 98 IS LEFT OVER\n"},
      // A load count one above its records: the first pile record is read
      // as the last load, each spring one entry early, and the deck ends
      // before the last spring. The count is named, and which way it is off.
      {"a load counted twice (NCLOD 9 to 10)", [](std::string& d) { setCount(d, 11, 10); },
       korva::ST_PLDECK,
       deckLine + "COUNT RECORD: NCLOD = 10 CONCENTRATED LOADS (THE LAST SECTION BEFORE THE PILE "
                  "SPRINGS) IS MOST LIKELY ONE ABOVE ITS RECORDS: THE DECK HOLDS ONE RECORD LESS "
                  "BEFORE ITS PILE SPRINGS THAN ITS COUNTS TAKE; THE RECORD OF LINE 95, AT THE "
                  "HEAD OF PILE 1, IS READ AS CONCENTRATED LOADS ENTRY 10, EACH SPRING AFTER IT "
                  "LIES AT THE HEAD OF THE PILE AFTER ITS OWN; LINE 99 OF THE PLATE DECK: END OF "
                  "FILE, EXPECTED THE CONCENTRATED TOTAL STIFFNESSES ENTRY 4 OF NCTSTI = 4\n"},
      // An element count one below its records: the last element record is
      // read as the first node entry, whose node its own record gives again;
      // one above: the first node record is read as the last element.
      {"an element counted out (NELEM 16 to 15)", [](std::string& d) { setCount(d, 2, 15); },
       korva::ST_PLDECK,
       deckLine + "COUNT RECORD: NELEM = 15 ELEMENTS IS MOST LIKELY ONE BELOW ITS RECORDS: THE "
                  "ELEMENT RECORD OF LINE 19 (ELEMENT 16) IS READ AS NODE ENTRY 1; NODE ENTRY 17: "
                  "NODE 16 IS GIVEN TWICE (ALSO BY NODE ENTRY 1)\n"},
      {"an element counted twice (NELEM 16 to 17)", [](std::string& d) { setCount(d, 2, 17); },
       korva::ST_PLDECK,
       deckLine + "COUNT RECORD: NELEM = 17 ELEMENTS IS MOST LIKELY ONE ABOVE ITS RECORDS: THE "
                  "NODE RECORD OF LINE 20 IS READ AS ELEMENT ENTRY 17; LINE 20 OF THE PLATE DECK: "
                  "INTEGER EXPECTED AS VALUE 3 OF THE ELEMENT ENTRY 17, FOUND \"0.0000\"\n"},
      {"no load counted (NCLOD 0)", [](std::string& d) { setCount(d, 11, 0); }, korva::ST_PLDECK,
       deckLine + "LINE 90 OF THE PLATE DECK: A RECORD LEFT OVER AFTER THE LAST SECTION (THE "
                  "COUNTS OF THE COUNT RECORD DO NOT TAKE ALL RECORDS OF THE DECK), AND "
                  "CONCENTRATED TOTAL STIFFNESSES ENTRY 1: PILE SPRING 1 AT X = 0.0000, Y = 0.0000 "
                  "IS NOT AT THE HEAD OF PILE 1 (X = -36.000, Y = -36.000)\n"},
      {"a load count below 0 (NCLOD -9)", [](std::string& d) { setCount(d, 11, -9); },
       korva::ST_PLDECK, deckLine + "COUNT RECORD: NCLOD = -9 ENTRIES, BELOW 0\n"},
      {"a load record twice",
       [](std::string& d) { d.insert(lineStart(d, kLoad1), lineOf(d, kLoad1) + "\n"); },
       korva::ST_PLDECK,
       deckLine + "COUNT RECORD: NCLOD = 9 CONCENTRATED LOADS (THE LAST SECTION BEFORE THE PILE "
                  "SPRINGS) IS MOST LIKELY ONE BELOW ITS RECORDS"},
      {"a spring count below the piles (NCTSTI 3)", [](std::string& d) { setCount(d, 15, 3); },
       korva::ST_PLDECK,
       deckLine +
           "COUNT RECORD: NCTSTI = 3 PILE SPRINGS FOR 4 PILES, ONE A PILE; A DECK WRITTEN FOR "
           "ANOTHER INPUT: RUN THIS INPUT WITH KPLATE = 2 (THE FOURTH VALUE OF THE CONTROL "
           "LINE) TO WRITE ITS DECK AGAIN\n"},
      {"a node record twice",
       [](std::string& d) { d.insert(lineStart(d, kNode1 + 3), lineOf(d, kNode1) + "\n"); },
       korva::ST_PLDECK, deckLine + "NODE ENTRY 4: NODE 1 IS GIVEN TWICE (ALSO BY NODE ENTRY 1)\n"},
      {"pile springs switched off (KCTSTI 0)", [](std::string& d) { setCount(d, 16, 0); },
       korva::ST_PLDECK,
       deckLine + "COUNT RECORD: KCTSTI = 0 SWITCHES OFF THE 4 PILE SPRINGS OF THE DECK"},
      {"a pile-spring switch of 7", [](std::string& d) { setCount(d, 16, 7); }, korva::ST_PLDECK,
       deckLine + "COUNT RECORD: KCTSTI = 7, EXPECTED 1 (PILE SPRINGS EVALUATED) OR 0"},
      {"a record after the last section", [](std::string& d) { d += " 0.0 36.0 36.0\n"; },
       korva::ST_PLDECK,
       deckLine + "LINE 99 OF THE PLATE DECK: A RECORD LEFT OVER AFTER THE LAST SECTION"},
      {"TINI above TEND",
       [](std::string& d) { replaceLine(d, 3, "    0.2500    2.0000    1.0000    0.0100"); },
       korva::ST_PLDECK,
       deckLine +
           "LOAD STEPPING RECORD TAKES NO STEP: TINI + DT = 2.2500 IS ABOVE TEND = 1.0000\n"},
      {"TINI + DT 4E-5 above TEND",
       [](std::string& d) { replaceLine(d, 3, " 0.25004 0.75 1.0 0.01 100 1.0E-6"); },
       korva::ST_PLDECK,
       deckLine +
           "LOAD STEPPING RECORD TAKES NO STEP: TINI + DT = 1.00004 IS ABOVE TEND = 1.00000\n"},
      {"TEND 0", [](std::string& d) { replaceLine(d, 3, " 0.25 0.0 0.0 0.01 100 1.0E-6"); },
       korva::ST_PLDECK, deckLine + "LOAD STEPPING RECORD TAKES NO STEP"},
      {"DT 1E20", [](std::string& d) { replaceLine(d, 3, " 1E20 0.0 1.0 0.01 100 1.0E-6"); },
       korva::ST_PLDECK, deckLine + "LOAD STEPPING RECORD TAKES NO STEP"},
      // Values and plates the analysis cannot take: the input data file's
      // bound on magnitudes, a plate thinner than 1.0E-3 of its size (the
      // cap, 120 in), a node out of the cap that turns its element over.
      {"DT 1E308", [](std::string& d) { replaceLine(d, 3, " 1E308 0.0 1.0 0.01 100 1.0E-6"); },
       korva::ST_PLDECK,
       deckLine + "LINE 3 OF THE PLATE DECK: NUMBER OF MAGNITUDE AT MOST 1.0E+20 EXPECTED AS "
                  "VALUE 1 OF THE LOAD STEPPING RECORD, FOUND \"1E308\"\n"},
      {"a Young modulus of 1E30",
       [](std::string& d) {
         replaceLine(d, kMaterial, "       1  0.10000E+31  0.20000E+00  36.0");
       },
       korva::ST_PLDECK,
       deckLine + "LINE 85 OF THE PLATE DECK: NUMBER OF MAGNITUDE AT MOST 1.0E+20 EXPECTED AS "
                  "VALUE 2 OF THE MATERIAL ENTRY 1, FOUND \"0.10000E+31\"\n"},
      {"a plate 1.0E+5 times stiffer than its piles",
       [](std::string& d) {
         replaceLine(d, kMaterial, "       1  0.30000E+13  0.20000E+00  36.0");
       },
       korva::ST_PLDECK,
       deckLine + "MATERIAL ENTRY 1: YOUNG MODULUS 0.30000E+13 IS MORE THAN 1.0E+5 TIMES THAT OF "
                  "THE PILES ("},
      {"piles 1.0E+10 times stiffer than their plate",
       [](std::string& d) {
         replaceLine(d, kMaterial, "       1  0.20000E-02  0.20000E+00  36.0");
       },
       korva::ST_PLDECK,
       deckLine + "MATERIAL ENTRY 1: YOUNG MODULUS 0.20000E-02 IS LESS THAN 1.0E-10 TIMES THAT "
                  "OF THE PILES ("},
      {"a plate 1.0E-3 thick",
       [](std::string& d) {
         replaceLine(d, kMaterial, "       1  0.36000E+07  0.20000E+00  0.001");
       },
       korva::ST_PLDECK,
       deckLine + "MATERIAL ENTRY 1: THICKNESS 0.10000E-02 IS BELOW 1.0E-3 OF THE PLATE'S SIZE "
                  "120.00: TOO THIN TO CARRY BENDING\n"},
      {"a node out of the cap",
       [](std::string& d) { replaceLine(d, kNode1 + 4, "       5       5  0.0  0.0  -100.0"); },
       korva::ST_PLDECK,
       deckLine + "MESH: ELEMENT 2 (LABEL 2) HAS ZERO OR NEGATIVE AREA AT ITS INTEGRATION POINT 4 "
                  "(CORNERS NOT ANTICLOCKWISE, OR A NODE OUT OF PLACE)\n"},
      {"DT 1E-6", [](std::string& d) { replaceLine(d, 3, " 1E-6 0.0 1.0 1E-7 100 1.0E-6"); },
       korva::ST_PLDECK,
       deckLine +
           "LOAD STEPPING RECORD TAKES MORE THAN 10000 STEPS: (TEND - TINI) / DT = 0.10000E+07"},
      {"two nodes at one position",
       [](std::string& d) {
         const std::string n1 = lineOf(d, kNode1);
         replaceLine(d, kNode1 + 1, "       2       2" + n1.substr(16));
       },
       korva::ST_PLDECK,
       deckLine + "MESH: 1 PAIR(S) OF NODES AT ONE POSITION (CHECK2, ERROR 13)\n"},
      {"no deck", [](std::string&) { std::filesystem::remove(deckName()); }, korva::ST_PLFILE,
       " *** INPUT DATA ERROR: PLATE FILE CANNOT BE USED: " + deckName() +
           " DOES NOT EXIST; A RUN OF THIS INPUT WITH KPLATE = 2 (THE FOURTH VALUE OF THE CONTROL "
           "LINE) WRITES IT\n"},
  };
  RunDir dir("plbaddeck");
  RunDir::writeNames(kNames);
  ASSERT_EQ(run(softcap('2')), 0) << RunDir::read(kNames[5]);
  const std::string written = RunDir::read(deckName());
  ASSERT_EQ(lineOf(written, 2).substr(80, 8), "       9") << "nine point loads";
  for (const Row& r : rows) {
    std::string deck = written;
    RunDir::write(deckName(), deck);
    r.edit(deck);
    if (RunDir::exists(deckName())) RunDir::write(deckName(), deck);
    const std::string input = softcap('1');
    EXPECT_EQ(run(input), r.status) << r.kind;
    const std::string runtime = RunDir::read(kNames[5]);
    EXPECT_NE(runtime.find(r.words), std::string::npos) << r.kind << "\n" << runtime;
    EXPECT_NE(runtime.find(korva::statusLines(r.status).back()), std::string::npos) << r.kind;
    EXPECT_EQ(RunDir::read(kNames[2]).find("LOAD CASES RESULTS"), std::string::npos) << r.kind;
    EXPECT_EQ(RunDir::read(kNames[0]), input) << r.kind;
    if (r.status == korva::ST_PLDECK) {
      EXPECT_NE(RunDir::read(listingName()).find("NOW FOLLOWING A LISTING OF POST-DISASTER DATA"),
                std::string::npos)
          << r.kind;
    }
  }
}

TEST(FlexibleCapRun, PlateModulusIsBoundedByTheStiffestAndTheSoftestPile) {
  // Piles of two moduli, 29.0E6 psi above and 2.9E3 below: a plate is too
  // stiff against the softest pile and too soft against the stiffest, each
  // bound taken where the other would pass the plate.
  struct Row {
    const char* kind;
    const char* material;
    std::string words;
  };
  const Row rows[] = {
      {"a plate 1.0E-10 of the stiffer piles", "       1  0.20000E-03  0.20000E+00  36.0",
       "MATERIAL ENTRY 1: YOUNG MODULUS 0.20000E-03 IS LESS THAN 1.0E-10 TIMES THAT OF THE PILES "
       "(0.29000E+08)"},
      {"a plate 1.0E+5 times the softer piles", "       1  0.10000E+10  0.20000E+00  36.0",
       "MATERIAL ENTRY 1: YOUNG MODULUS 0.10000E+10 IS MORE THAN 1.0E+5 TIMES THAT OF THE PILES "
       "(2900.0)"},
  };
  std::string input = softcap('2');
  const std::string section = "1 1\n40 600.0 1\n0.0 600.0 1 29.0E6 0 0\n";
  input.replace(input.find(section), section.size(),
                "1 2\n40 600.0 1\n0.0 300.0 1 29.0E6 0 0\n300.0 600.0 1 2.9E3 0 0\n");
  RunDir dir("plmoduli");
  RunDir::writeNames(kNames);
  ASSERT_EQ(run(input), 0) << RunDir::read(kNames[5]);
  const std::string written = RunDir::read(deckName());
  input[input.find("\n1 3 0 ") + 7] = '1';
  for (const Row& r : rows) {
    std::string deck = written;
    replaceLine(deck, kMaterial, r.material);
    RunDir::write(deckName(), deck);
    EXPECT_EQ(run(input), korva::ST_PLDECK) << r.kind;
    const std::string runtime = RunDir::read(kNames[5]);
    EXPECT_NE(runtime.find(r.words), std::string::npos) << r.kind << "\n" << runtime;
  }
}

TEST(FlexibleCapRun, PileOutsideThePlateRefusesTheDeck) {
  // A pile whose head lies beyond the cap: the deck gives it its spring at
  // its head, which no plate element holds; the plate would carry three
  // piles of four.
  RunDir dir("plpileout");
  RunDir::writeNames(kNames);
  auto moved = [](std::string in) {
    const std::string head = "0.0 36.0 36.0 0.0 90.0 0.0";
    in.replace(in.find(head), head.size(), "0.0 200.0 36.0 0.0 90.0 0.0");
    return in;
  };
  ASSERT_EQ(run(moved(softcap('2'))), 0);
  EXPECT_EQ(run(moved(softcap('1'))), korva::ST_PLDECK);
  EXPECT_NE(
      RunDir::read(kNames[5]).find("CONCENTRATED TOTAL STIFFNESSES ENTRY 4: THE POINT LIES IN "
                                   "NO ELEMENT OF THE PLATE"),
      std::string::npos);
}

TEST(FlexibleCapRun, CapsAndStepsTheDecksCannotCarryAreRefusedWhenTheyAreWritten) {
  // KPLATE = 2: a cap whose node coordinates do not fit the decks' F12.4
  // (a 1E20 cap would write asterisks no run can read back), nodes closer
  // than the decks' four decimals keep, a plate increment above the final
  // level 1.0 (a deck of no step), a plate the deck's reader would refuse.
  // No deck is written.
  struct Row {
    const char* kind;
    std::string from, to;
    int status;
    const char* words;
  };
  const Row rows[] = {
      {"a cap of 1E20", "120.0 120.0 36.0\n", "1.0E20 120.0 36.0\n", korva::ST_PLCAP,
       " *** INPUT DATA ERROR: PLATE NODE COORDINATE X (CAP LENGTH YY, PLXC) = -0.50000E+20 DOES "
       "NOT FIT THE 12 COLUMNS OF THE DECKS (F12.4)\n"},
      {"a plate offset of 1E7", "0.0 0.0 4 4 3.6E6 0.2", "0.0 1.0E7 4 4 3.6E6 0.2", korva::ST_PLCAP,
       "PLATE NODE COORDINATE Y (CAP WIDTH ZZ, PLYC) = -0.99999E+07 DOES NOT FIT"},
      {"a cap of 0.004", "120.0 120.0 36.0\n", "0.004 120.0 36.0\n", korva::ST_PLCAP,
       "PLATE NODE SPACING ALONG X, YY / (2 NPLX) = 0.50000E-03, IS BELOW 1.0E-3"},
      {"a plate increment of 2", "2 1 1.0 0 0.25 0.01 0 0", "2 1 1.0 0 2.0 0.01 0 0",
       korva::ST_PLSTEPMAX,
       " *** INPUT DATA ERROR: LOAD CASE     1: PLATE LOAD INCREMENT (TOLDEF) IS ABOVE 1.0"},
      // The plate the analysing run would refuse, in its words.
      {"a plate 1.5E+5 times stiffer than its piles", "0.0 0.0 4 4 3.6E6 0.2",
       "0.0 0.0 4 4 4.5E12 0.2", korva::ST_PLDECK,
       " *** INPUT DATA ERROR: PLATE INPUT DECK \"input.dat.pdk\": MATERIAL ENTRY 1: YOUNG MODULUS "
       "0.45000E+13 IS MORE THAN 1.0E+5 TIMES THAT OF THE PILES ("},
  };
  for (const Row& r : rows) {
    RunDir dir("plcapfit");
    RunDir::writeNames(kNames);
    std::string in = softcap('2');
    ASSERT_NE(in.find(r.from), std::string::npos) << r.kind;
    in.replace(in.find(r.from), r.from.size(), r.to);
    EXPECT_EQ(run(in), r.status) << r.kind;
    const std::string runtime = RunDir::read(kNames[5]);
    EXPECT_NE(runtime.find(r.words), std::string::npos) << r.kind << "\n" << runtime;
    EXPECT_FALSE(RunDir::exists(deckName())) << r.kind;
  }
}

TEST(FlexibleCapRun, PlateFilesThatAreFilesOfTheRunAreRefusedAndNotWrittenThrough) {
  // A plate file that is a link to a file of the run (or to Names.dat, or
  // to another plate file) would have the plate run write over it: the run
  // is refused before the first case, the link is left as it is and the
  // file behind it keeps its content. Rows: link name, target, KPLATE.
  struct Row {
    std::string link, target;
    char kplate;
    std::string words;
  };
  const Row rows[] = {
      {korva::PLRUNLIST, kNames[0], '2',
       "PLATE RUN LIST \"kslab.dat\" IS ALSO THE FILE OF LINE 5 OF Names.dat (input data file)"},
      {korva::PLRUNLIST, kNames[0], '1',
       "PLATE RUN LIST \"kslab.dat\" IS ALSO THE FILE OF LINE 5 OF Names.dat (input data file)"},
      {"fort3", "Names.dat", '1',
       "PLATE SCRATCH FILE \"fort3\" IS ALSO THE RUN-CONTROL FILE Names.dat"},
      {listingName(), kNames[2], '1',
       "PLATE LISTING \"" + listingName() +
           "\" IS ALSO THE FILE OF LINE 7 OF Names.dat (output results file)"},
      {keyName(), deckName(), '2',
       "PLATE KEYWORD DECK \"" + keyName() + "\" IS ALSO THE PLATE INPUT DECK"},
  };
  for (const Row& r : rows) {
    RunDir dir("pllink");
    RunDir::writeNames(kNames);
    const std::string before = "KEEP ME\n";
    const std::string input = softcap(r.kplate);
    RunDir::write(kNames[0], input);
    const bool own = r.target == kNames[0] || r.target == "Names.dat";
    if (!own) RunDir::write(r.target, before);
    const std::string names = RunDir::read("Names.dat");
    std::filesystem::create_symlink(r.target, r.link);
    int status = -1;
    korva::RUNMAIN(status);
    EXPECT_EQ(status, korva::ST_PLFILE) << r.link;
    const std::string runtime = RunDir::read(kNames[5]);
    EXPECT_NE(runtime.find(" *** INPUT DATA ERROR: " + r.words + "\n"), std::string::npos)
        << r.link << "\n"
        << runtime;
    EXPECT_TRUE(std::filesystem::is_symlink(r.link)) << r.link;
    EXPECT_EQ(RunDir::read(kNames[0]), input) << r.link;
    EXPECT_EQ(RunDir::read("Names.dat"), names) << r.link;
    // The results file is the run's own: it holds the run's reports.
    if (!own && r.target != kNames[2]) {
      EXPECT_EQ(RunDir::read(r.target), before) << r.link;
    }
  }
}

TEST(FlexibleCapRun, PlatesThatCannotBeSolvedSaySoAndWriteNoNumberThatIsNotFinite) {
  // A cap 0.2 in thick (1/600 of its 120 in, which the decks take) bends
  // under its load by more than its size at the first iteration of every
  // attempt: each attempt fails there, after its iteration lines, and the
  // increment is halved down to the smallest, with no step (it once
  // iterated on to NaN and Infinity). It warns naming the case, the run
  // goes on, and no file of the run holds a number that is not finite.
  // The second row: a cap 36 in thick and stiff under 1.0E+10 lb down at
  // its centre, far beyond what the piles' axial springs carry, moves down
  // by more than its size at the first iteration without turning.
  struct Row {
    const char* kind;
    std::string cap;      // cap and plate lines of the input
    std::string load;     // cap load line of the input; empty: as given
    std::string why;      // the warning's second line
    const char* listing;  // on the plate listing
    const char* log;      // on the convergence log
    int attempts;         // at least this many attempts on the log, each ended at iteration 1
  };
  const Row rows[] = {
      {"a cap 0.2 in thick", "120.0 120.0 0.2\n0.0 0.0 4 4 3.6E6 0.2\n", "",
       "NO CONVERGENCE BEYOND THE LOAD LEVEL    0.0000", "",
       "ITER =    1 ERR1 = 0.1000E+01 D =", 5},
      {"a cap that translates without turning", "120.0 120.0 36.0\n0.0 0.0 4 4 3.6E9 0.2\n",
       "1.0E10 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0", "NO CONVERGENCE BEYOND THE LOAD LEVEL    0.0000",
       "", "ITER =    1 ERR1 = 0.1000E+01 D =", 5},
  };
  for (const Row& r : rows) {
    RunDir dir("plnosolve");
    RunDir::writeNames(kNames);
    auto input = [&](char kplate) {
      std::string in = softcap(kplate);
      const std::string cap = "120.0 120.0 36.0\n0.0 0.0 4 4 3.6E6 0.2\n";
      in.replace(in.find(cap), cap.size(), r.cap);
      const std::string load = "400000.0 20000.0 1200000.0 15000.0 -900000.0 300000.0 0.0 0.0 0.0";
      if (!r.load.empty()) in.replace(in.find(load), load.size(), r.load);
      return in;
    };
    ASSERT_EQ(run(input('2')), 0) << r.kind;
    EXPECT_EQ(run(input('1')), 0) << r.kind;
    const std::string warning =
        "     ** WARNING **  FLEXIBLE PILE CAP NOT SOLVED FOR LOAD CASE    1\n" +
        std::string(20, ' ') + r.why + "\n";
    EXPECT_NE(RunDir::read(kNames[2]).find(warning), std::string::npos) << r.kind;
    EXPECT_NE(RunDir::read(kNames[5]).find(warning), std::string::npos) << r.kind;
    EXPECT_NE(RunDir::read(listingName()).find(r.listing), std::string::npos) << r.kind;
    EXPECT_EQ(RunDir::read(stepsName()), "END_STEP_DATA\n") << r.kind;
    const std::string log = RunDir::read(logName());
    EXPECT_NE(log.find(r.log), std::string::npos) << r.kind;
    // The runaway bound ends each attempt at its first iteration, before the
    // correction grows on to numbers that are not finite.
    int firsts = 0;
    for (std::size_t at = log.find("ITER ="); at != std::string::npos;
         at = log.find("ITER =", at + 1)) {
      EXPECT_EQ(log.compare(at, 11, "ITER =    1"), 0) << r.kind << ": " << log.substr(at, 40);
      ++firsts;
    }
    EXPECT_GE(firsts, r.attempts) << r.kind << "\n" << log;
    // A correction that moves a node beyond the plate's size (120 in) ends
    // its attempt there: the next assembly on the trace is the next
    // attempt's first (ITER 0), not a second iteration. D is the norm of the
    // 65 nodes' moves: above 120 sqrt(65), one of them moved beyond 120.
    const std::vector<std::string> trace = lines(RunDir::read(traceFile()));
    int beyond = 0;
    for (std::size_t k = 0; k < trace.size(); ++k) {
      const std::size_t d = trace[k].find(" D =");
      if (trace[k].rfind("ITER =", 0) != 0 || d == std::string::npos) continue;
      if (std::stod(trace[k].substr(d + 4, 12)) <= 120.0 * std::sqrt(65.0)) continue;
      ++beyond;
      for (std::size_t n = k + 1; n < trace.size(); ++n)
        if (trace[n].rfind(" ITER =", 0) == 0) {
          EXPECT_EQ(trace[n].substr(0, 20), " ITER =            0") << r.kind << ": " << trace[k];
          break;
        }
    }
    EXPECT_GE(beyond, 1) << r.kind;
    for (const std::string& f : dir.listing()) {
      const std::string text = RunDir::read(f);
      EXPECT_EQ(text.find("NaN"), std::string::npos) << r.kind << ": " << f;
      EXPECT_EQ(text.find("Inf"), std::string::npos) << r.kind << ": " << f;
    }
  }
}

TEST(FlexibleCapRun, FullDiskUnderThePlateRunNamesTheFile) {
  // The element data of the stress recovery go to "fort3", here a device
  // that takes no record: they cannot be read back, the plate warning names
  // the file, and the run ends with the status of a file that lost records.
  RunDir dir("plfull");
  RunDir::writeNames(kNames);
  ASSERT_EQ(run(softcap('2')), 0);
  std::filesystem::create_symlink("/dev/full", korva::PLSCRATCH);
  EXPECT_EQ(run(softcap('1')), korva::ST_WRITEFAIL);
  const std::string why = "\n                    PLATE FILE CANNOT BE USED: fort3\n";
  EXPECT_NE(RunDir::read(kNames[2]).find(why), std::string::npos);
  const std::string runtime = RunDir::read(kNames[5]);
  EXPECT_NE(runtime.find(why), std::string::npos) << runtime;
  EXPECT_NE(runtime.find("     plate model file: \"fort3\"\n"), std::string::npos) << runtime;
  // The run list that the first plate run writes cannot take its records:
  // the run ends before the first case with the same status, naming it.
  std::filesystem::remove(korva::PLSCRATCH);
  std::filesystem::remove(korva::PLRUNLIST);
  std::filesystem::create_symlink("/dev/full", korva::PLRUNLIST);
  EXPECT_EQ(run(softcap('1')), korva::ST_WRITEFAIL);
  const std::string list = RunDir::read(kNames[5]);
  EXPECT_NE(list.find("     A REPORT OR WORK FILE CANNOT BE WRITTEN\n     plate model file: "
                      "\"kslab.dat\"\n"),
            std::string::npos)
      << list;
  EXPECT_EQ(list.find("INPUT DATA ERROR"), std::string::npos) << list;
  EXPECT_EQ(RunDir::read(kNames[2]).find("LOAD CASES RESULTS"), std::string::npos);
}

TEST(FlexibleCapRun, PlateSolveOutOfMemoryEndsTheRunWithItsStatus) {
  // A 20 x 20 group on a plate of 20 x 20 elements, run by the host in a
  // process of less and less address space: wherever the memory runs out,
  // the plate solve's storage (the sparse factor, then the frontal
  // equations) among them, the run ends with the engine's failure status
  // and its end-of-run lines, never with a plate warning of equations that
  // cannot be solved and a status 0. Not under the address sanitizer, which
  // reserves more address space than the limits.
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more address space than the limits";
#endif
  RunDir dir("plmemory");
  RunDir::writeNames(kNames);
  ASSERT_EQ(run(groupInput(20, 20, 20, 20, 2, 1)), 0) << RunDir::read(kNames[5]);
  RunDir::write(kNames[0], groupInput(20, 20, 20, 20, 1, 1));
  const std::string failed =
      " *** THE ENGINE COULD NOT GO ON: NOT ENOUGH MEMORY\n     \n"
      "     * ERROR IN ANALYSIS *\n"
      "     THE ENGINE COULD NOT GO ON: OUT OF MEMORY OR AN INTERNAL ERROR\n"
      "     Execution Time    :";
  bool solveRanOut = false;
  for (int mb = 40; mb <= 400 && !solveRanOut; mb += 10) {
    std::filesystem::remove(kNames[5]);
    std::filesystem::remove(listingName());
    const int status = hostWithin(mb, 120);
    ASSERT_TRUE(WIFEXITED(status)) << mb << " MB: signal " << WTERMSIG(status);
    const std::string runtime = RunDir::read(kNames[5]);
    EXPECT_EQ(runtime.find("CANNOT BE SOLVED"), std::string::npos) << mb << " MB";
    EXPECT_EQ(runtime.find("WORK STORAGE"), std::string::npos) << mb << " MB";
    // Too little for the run to open its runtime file: its lines on
    // standard error.
    if (runtime.empty()) continue;
    ASSERT_EQ(WEXITSTATUS(status), korva::ST_ENGINE)
        << mb << " MB: the plate solve never ran out of memory\n"
        << runtime;
    EXPECT_NE(runtime.find(failed), std::string::npos) << mb << " MB\n" << runtime;
    solveRanOut = RunDir::read(listingName())
                      .find(
                          "FRONTAL SOLVER STOPPED: WORK STORAGE NOT "
                          "AVAILABLE") != std::string::npos;
  }
  EXPECT_TRUE(solveRanOut);
}

// The polls of the stop-request file of the stop test: once the plate's
// step results reach the disk, a poll writes the request itself, so that the
// next poll is the first that can see it.
struct StopAsk {
  bool asked = false;
  int pollsAfter = 0;  // polls after the one that wrote the request
  int lastValue = 0;   // what the last of them read
};
StopAsk gAsk;
void askAtAPlateStep(int value) {
  if (gAsk.asked) {
    ++gAsk.pollsAfter;
    gAsk.lastValue = value;
    return;
  }
  // The check of the deck before the first case leaves the step results
  // with their end record only; the plate run of the case starts them anew.
  if (RunDir::read(stepsName()).rfind("STEP_DATA\n", 0) != 0) return;
  RunDir::write(kNames[13], "1\n");
  gAsk.asked = true;
}

TEST(FlexibleCapRun, StopRequestEndsALongPlateRunWithinAnIteration) {
  // A plate deck of 10,001 load steps (DT 1.0E-4, the last one cut to TEND)
  // whose plate run would take minutes: the stop-request file is written
  // once the plate's step results reach the disk, and the run ends with
  // status 4 at the next poll (the plate polls at every iteration), far
  // short of the last step and without its final pile pass. The progress
  // file holds the plate's step and iteration that the request ended.
  RunDir dir("plstop");
  RunDir::writeNames(kNames);
  ASSERT_EQ(run(softcap('2', "2 1 1.0 0 0.0001 0.0001 0 0")), 0) << RunDir::read(kNames[5]);
  RunDir::write(kNames[0], softcap('1'));
  gAsk = StopAsk{};
  korva::setStopPollHook(&askAtAPlateStep);
  int status = -1;
  korva::RUNMAIN(status);
  korva::setStopPollHook(nullptr);
  EXPECT_EQ(status, korva::ST_STOP);
  ASSERT_TRUE(gAsk.asked);
  EXPECT_EQ(gAsk.pollsAfter, 1) << "polls after the request was written";
  EXPECT_EQ(gAsk.lastValue, korva::STOPREQ);
  EXPECT_NE(RunDir::read(kNames[5]).find("*** ANALYSIS STOPPED BY USER ***"), std::string::npos);
  const std::string steps = RunDir::read(stepsName());
  EXPECT_EQ(lines(steps).back(), "END_STEP_DATA");
  EXPECT_GE(occurrences(steps, "\nSTEP "), 1);
  EXPECT_LT(occurrences(steps, "\nSTEP "), 10001);
  EXPECT_EQ(RunDir::read(kNames[2]).find("** WARNING **"), std::string::npos);
  const std::vector<std::string> progress = lines(RunDir::read(kNames[8]));
  ASSERT_EQ(progress.size(), 3u);
  EXPECT_EQ(progress[0].rfind("- ANALYSIS FOR LOAD CASE   1/  1 (", 0), 0u) << progress[0];
  int step = 0, iter = 0;
  double tcur = 0.0;
  ASSERT_EQ(std::sscanf(progress[1].c_str(), " STEP:%d TCUR:%lf ITERATION:%d", &step, &tcur, &iter),
            3)
      << progress[1];
  EXPECT_GE(step, 1);
  EXPECT_NEAR(tcur, 1.0E-4 * step, 1.0E-9);
  EXPECT_GE(iter, 1);
  // The progress names the iteration in hand, which the stop ended before
  // its line: the plate log's last step is that step at that level, with
  // one iteration line fewer.
  const std::string log = RunDir::read(logName());
  const std::size_t at = log.rfind("\nSTEP ");
  ASSERT_NE(at, std::string::npos) << log;
  int logStep = 0;
  double logTcur = 0.0;
  ASSERT_EQ(std::sscanf(log.c_str() + at, "\nSTEP %d TCUR =%lf", &logStep, &logTcur), 2)
      << log.substr(at, 80);
  EXPECT_EQ(logStep, step);
  EXPECT_NEAR(logTcur, tcur, 5.0E-5);
  EXPECT_EQ(occurrences(log.substr(at), "ITER ="), iter - 1) << log.substr(at);
}

}  // namespace

namespace {

// The plate file renamed away at the first poll of the plate's second step,
// by when the case's plate run has written each of its files.
const std::string* gAway = nullptr;
void renameAwayAtSecondStep(int) {
  if (gAway == nullptr || RunDir::read(kNames[8]).find("STEP:    2") == std::string::npos) return;
  std::filesystem::rename(*gAway, "away.txt");
  gAway = nullptr;
}

}  // namespace

// Each file of a plate run renamed away while the run goes on: the run ends
// with the status of a report replaced or removed, naming the plate file,
// whichever of them it is.
TEST(FlexibleCapRun, PlateFileRenamedAwayEndsTheRunWithItsStatus) {
  RunDir dir("plaway");
  RunDir::writeNames(kNames);
  ASSERT_EQ(run(softcap('2')), 0) << RunDir::read(kNames[5]);
  for (const std::string& file : {listingName(), stepsName(), logName(), traceFile()}) {
    SCOPED_TRACE(file);
    std::filesystem::remove("away.txt");
    gAway = &file;
    korva::setStopPollHook(&renameAwayAtSecondStep);
    ::testing::internal::CaptureStderr();
    const int status = run(softcap('1'));
    const std::string err = ::testing::internal::GetCapturedStderr();
    korva::setStopPollHook(nullptr);
    ASSERT_EQ(gAway, nullptr) << "the plate run never reached its second step";
    EXPECT_EQ(status, korva::ST_REPLACED) << err;
    EXPECT_NE(RunDir::read(kNames[5]).find("     plate model file: \"" + file +
                                           "\" CAN NO LONGER BE FOUND BY ITS NAME\n"),
              std::string::npos)
        << RunDir::read(kNames[5]);
  }
}
