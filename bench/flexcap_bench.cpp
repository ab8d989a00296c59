// One load case of an NX x NY pile group solved with the rigid cap and with
// the flexible cap, in the same run of the benchmark and at 8 threads, each
// as a whole run through the entry point.
//
// The group: steel pipe piles of 610 mm, 18 m long in 60 increments, fixed
// heads, at 1.8 m (three diameters) both ways, in the soft clay over sand
// of the space example (examples/space), axial and torsion curves generated
// from the soil. The cap: NX x 1.8 m by NY x 1.8 m, 2.0 m of concrete
// (E = 3.0E7 kPa, nu 0.2), a pile at the centre of every 1.8 m square, and
// the plate of the flexible cap one element per pile (NPLX = NX, NPLY = NY;
// 40 x 50 is the plate of 6,181 nodes on 2,000 pile springs). The piles are
// numbered along Y first from the side of -Z, the plate's elements from the
// side of +Z: the element order is not the pile order. The load, the same
// for every group: the design load of the 10 x 10 group (500 kN down, 30 and
// 15 kN along Y and Z per pile, and the moments of the vertical load at 5 %
// of its half cap, 0.45 m, off centre both ways), 50 MN down in all. The
// plate decks carry the cap load as one point load at the centre, which the
// plate spreads over the piles within a few of its characteristic lengths
// (some 3.4 m here) whatever the size of the group: 500 kN per pile of a
// 40 x 50 group, 1,000 MN, pushes the piles under the load past the end of
// their axial curves at a quarter of it (72 mm against 55 mm), where they
// carry nothing, and no cap, rigid or flexible, converges beyond.
// BM_FLEXCAP_SPREAD loads every group with its own design load (the same
// per pile, the eccentricity 5 % of its own half cap: 1,000 MN down on the
// 40 x 50 group) and the plate deck with it spread over the plate: each
// element carries a distributed load, the horizontal forces uniform and the
// vertical pressure varying linearly over the plan so that it has the
// moments of the load (the deck the run with KPLATE 2 wrote, its point load
// replaced); the rigid cap takes the same load at the origin. Every pile then
// carries about its design load, well into the nonlinear part of its curves.
// The case: cap tolerance 1.0E-5, pile tolerance 1.0E-6 m, 100 cap and 100
// pile iterations, the whole load at once for the rigid cap; the plate in
// load steps of DT (0.25) down to 0.01, as the case's TOLDEF and TOLROT
// give them to the plate deck. Print level 1 (cap and pile heads).
//
// Per benchmark iteration: the run that writes the plate decks (KPLATE 2,
// not timed; the later runs find the engine's tables touched), the rigid
// run (KPLATE 0, three times, the median), the flexible run (KPLATE 1,
// timed once). User counters:
//   piles            the piles of the group;
//   rigid_s, flex_s  wall seconds of the rigid and the flexible run;
//   flex_over_rigid  flex_s / rigid_s (goals: at most 5 at 400 piles and
//                    6 at 2,000, on a quiet machine);
//   plate_iter       Newton iterations of the plate, all attempts;
//   piles_s, assembly_s, solve_s, trace_s
//                    the plate run's split (PLRUN): pile responses and
//                    tangents with the final pile pass; element matrices
//                    with their springs, the load vector and the residual;
//                    the plate equations; the debug trace, the convergence
//                    log, the listing tables, stresses and step results;
//   converged        1 when the flexible cap reached the full load (no
//                    warning on the results file);
//   level            load level of the plate's last converged step;
//   rigid_converged  1 when the rigid cap converged (no warning);
//   noclosure        "NO CLOSURE" warnings on the runtime file of the
//                    flexible run;
//   trace_mb         size of the plate debug trace.
// The machine is shared: other work stretches the two runs alike, so their
// ratio is steadier than either time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "plate/pldata.h"
#include "support/flexcap_deck.h"

extern "C" int IKORVA(int code);

namespace {

namespace fs = std::filesystem;

using korvatest::CapLoad;
using korvatest::designLoad;
using korvatest::groupDeck;

std::string fileText(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The plate input deck DECK, as the run with KPLATE 2 wrote it (one record a
// line, no nodal or distributed loads or springs, the cap load as
// concentrated loads at the origin), with its concentrated loads replaced by
// LOAD spread over every element: a distributed load per element of the
// horizontal forces over the plate's area and a vertical pressure that
// varies linearly over the plan, V over the area plus a slope along x (the
// cap's Y) and along y (Z) that gives the moments of LOAD about the centre,
// taken element by element at the element's centroid. The moment about X of
// LOAD must be zero.
std::string spreadLoad(const std::string& deck, const CapLoad& load) {
  std::vector<std::string> rec;
  std::istringstream in(deck);
  for (std::string l; std::getline(in, l);) rec.push_back(l);
  int n[16] = {};
  std::istringstream counts(rec.at(1));
  for (int& v : n) counts >> v;
  const int npoin = n[0], nelem = n[1], nmats = n[2], nnode = n[3], nvfix = n[5], nclod = n[10];
  const std::size_t elem0 = 3, node0 = elem0 + nelem, load0 = node0 + npoin + nvfix + nmats;
  std::vector<double> x(npoin + 1), y(npoin + 1);
  for (int k = 0; k < npoin; ++k) {
    std::istringstream r(rec.at(node0 + k));
    int node = 0, label = 0;
    double v = 0.0;
    r >> node >> label >> v;
    r >> x.at(node) >> y.at(node);
  }
  // Centroid and area of every element from its four corners.
  std::vector<double> xc(nelem + 1), yc(nelem + 1), area(nelem + 1);
  double a = 0.0, ixx = 0.0, iyy = 0.0;
  for (int k = 0; k < nelem; ++k) {
    std::istringstream r(rec.at(elem0 + k));
    int e = 0, label = 0, mat = 0;
    r >> e >> label >> mat;
    std::vector<int> nodes(nnode);
    for (int& v : nodes) r >> v;
    double s = 0.0, cx = 0.0, cy = 0.0;
    for (int c = 0; c < 4; ++c) {
      const int p = nodes[c], q = nodes[(c + 1) % 4];
      s += x[p] * y[q] - x[q] * y[p];
      cx += x[p] / 4.0;
      cy += y[p] / 4.0;
    }
    area.at(e) = std::fabs(s) / 2.0;
    xc.at(e) = cx;
    yc.at(e) = cy;
    a += area[e];
    ixx += area[e] * cx * cx;
    iyy += area[e] * cy * cy;
  }
  // The eccentricities of the vertical load, eY = -MZ / V and eZ = MY / V,
  // carried by the slopes of the pressure.
  const double slopeX = -load.MZ / ixx, slopeY = load.MY / iyy;
  std::vector<std::string> out(rec.begin(), rec.begin() + static_cast<long>(load0));
  std::ostringstream c;
  n[8] = nelem;  // NDLOD
  n[10] = 0;     // NCLOD
  for (int v : n) c << std::setw(8) << v;
  out[1] = c.str();
  for (int e = 1; e <= nelem; ++e) {
    std::ostringstream r;
    r.precision(10);
    r << e << " " << load.HY / a << " " << load.HZ / a << " "
      << load.V / a + slopeX * xc[e] + slopeY * yc[e] << " 0.0 0.0 0.0";
    out.push_back(r.str());
  }
  out.insert(out.end(), rec.begin() + static_cast<long>(load0) + nclod, rec.end());
  std::string text;
  for (const std::string& l : out) text += l + "\n";
  return text;
}

// Occurrences of WHAT in TEXT.
int occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// One run of INPUT in the current directory: its status and wall seconds.
double timedRun(const std::string& input, int& status) {
  std::ofstream("input.dat", std::ios::binary) << input;
  const auto t0 = std::chrono::steady_clock::now();
  status = IKORVA(3);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// One benchmark iteration after another of the group NX x NY under LOAD,
// the plate's load spread over its elements when SPREAD.
void flexcapGroup(benchmark::State& state, int nx, int ny, const CapLoad& load, bool spread) {
  const double dt = 0.25, dtmin = 0.01;
  const fs::path dir = fs::temp_directory_path() /
                       ("korva_flexcap_bench_" + std::to_string(nx) + "x" + std::to_string(ny) +
                        (spread ? "_spread_" : "_") + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path home = fs::current_path();
  fs::copy_file(fs::path(KORVA_SOURCE_DIR) / "examples" / "space" / "Names.dat", dir / "Names.dat",
                fs::copy_options::overwrite_existing);
  fs::current_path(dir);
  double rigid = 0.0, flex = 0.0;
  for (auto _ : state) {
    int st = 0;
    // The decks first: the later runs find the engine's tables touched.
    timedRun(groupDeck(nx, ny, 2, dt, dtmin, load), st);
    if (st != 0) {
      state.SkipWithError(("deck run, status " + std::to_string(st)).c_str());
      break;
    }
    if (spread) {
      const std::string deck = spreadLoad(fileText("input.dat.pdk"), load);
      std::ofstream("input.dat.pdk", std::ios::binary) << deck;
    }
    // The rigid run is short: the median of three.
    std::vector<double> rigidRuns;
    for (int k = 0; k < 3 && st == 0; ++k)
      rigidRuns.push_back(timedRun(groupDeck(nx, ny, 0, dt, dtmin, load), st));
    if (st != 0) {
      state.SkipWithError(("rigid run, status " + std::to_string(st)).c_str());
      break;
    }
    std::sort(rigidRuns.begin(), rigidRuns.end());
    rigid = rigidRuns[1];
    const bool rigidConverged = occurrences(fileText("space.out"), "** WARNING **") == 0;
    flex = timedRun(groupDeck(nx, ny, 1, dt, dtmin, load), st);
    if (st != 0) {
      state.SkipWithError(("flexible run, status " + std::to_string(st)).c_str());
      break;
    }
    state.SetIterationTime(flex);
    state.counters["rigid_converged"] = rigidConverged ? 1 : 0;
  }
  const korva::PlateRunState& r = korva::PLRUN;
  state.counters["piles"] = nx * ny;
  state.counters["rigid_s"] = rigid;
  state.counters["flex_s"] = flex;
  state.counters["flex_over_rigid"] = rigid > 0.0 ? flex / rigid : 0.0;
  state.counters["plate_iter"] = r.NITTOT;
  state.counters["piles_s"] = r.TPILES;
  state.counters["assembly_s"] = r.TASSEM;
  state.counters["solve_s"] = r.TSOLVE;
  state.counters["trace_s"] = r.TTRACE;
  state.counters["converged"] =
      occurrences(fileText("space.out"), "FLEXIBLE PILE CAP NOT SOLVED") == 0 ? 1 : 0;
  state.counters["level"] = r.TCONV;
  state.counters["noclosure"] = occurrences(fileText("space.run"), "NO CLOSURE");
  std::error_code ec;
  const auto bytes = fs::file_size("space.echo.ptrc", ec);
  state.counters["trace_mb"] = ec ? 0.0 : static_cast<double>(bytes) / 1.0E6;
  fs::current_path(home);
  fs::remove_all(dir);
}

// Every group under the design load of the 10 x 10 group at the origin.
void BM_FLEXCAP(benchmark::State& state) {
  const int nx = static_cast<int>(state.range(0)), ny = static_cast<int>(state.range(1));
  flexcapGroup(state, nx, ny, designLoad(10, 10), false);
}

// Every group under its own design load, spread over the plate.
void BM_FLEXCAP_SPREAD(benchmark::State& state) {
  const int nx = static_cast<int>(state.range(0)), ny = static_cast<int>(state.range(1));
  flexcapGroup(state, nx, ny, designLoad(nx, ny), true);
}

// The three groups, each run once on the wall clock of its plate solution.
void groupSizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"nx", "ny"})
      ->Args({10, 10})
      ->Args({20, 20})
      ->Args({40, 50})
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kSecond);
}

BENCHMARK(BM_FLEXCAP)->Apply(groupSizes);
BENCHMARK(BM_FLEXCAP_SPREAD)->Apply(groupSizes);

}  // namespace

BENCHMARK_MAIN();
