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
//   flex_over_rigid  flex_s / rigid_s (goal: at most 10);
//   plate_iter       Newton iterations of the plate, all attempts;
//   piles_s, assembly_s, solve_s, trace_s
//                    the plate run's split (PLRUN): pile responses and
//                    tangents with the final pile pass; element matrices
//                    with their springs, the load vector and the residual;
//                    the plate equations; the debug trace, the convergence
//                    log, the listing tables, stresses and step results;
//   converged        1 when the flexible cap reached the full load (no
//                    warning on the results file);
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
#include <sstream>
#include <string>
#include <vector>

#include "plate/pldata.h"
#include "support/flexcap_deck.h"

extern "C" int IKORVA(int code);

namespace {

namespace fs = std::filesystem;
using korvatest::groupDeck;

std::string fileText(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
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

void BM_FLEXCAP(benchmark::State& state) {
  const int nx = static_cast<int>(state.range(0)), ny = static_cast<int>(state.range(1));
  const double dt = 0.25, dtmin = 0.01;
  const fs::path dir =
      fs::temp_directory_path() / ("korva_flexcap_bench_" + std::to_string(nx) + "x" +
                                   std::to_string(ny) + "_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path home = fs::current_path();
  fs::copy_file(fs::path(KORVA_SOURCE_DIR) / "examples" / "space" / "Names.dat", dir / "Names.dat",
                fs::copy_options::overwrite_existing);
  fs::current_path(dir);
  double rigid = 0.0, flex = 0.0;
  for (auto _ : state) {
    int st = 0;
    // The decks first: the later runs find the engine's tables touched.
    timedRun(groupDeck(nx, ny, 2, dt, dtmin), st);
    if (st != 0) {
      state.SkipWithError(("deck run, status " + std::to_string(st)).c_str());
      break;
    }
    // The rigid run is short: the median of three.
    std::vector<double> rigidRuns;
    for (int k = 0; k < 3 && st == 0; ++k)
      rigidRuns.push_back(timedRun(groupDeck(nx, ny, 0, dt, dtmin), st));
    if (st != 0) {
      state.SkipWithError(("rigid run, status " + std::to_string(st)).c_str());
      break;
    }
    std::sort(rigidRuns.begin(), rigidRuns.end());
    rigid = rigidRuns[1];
    flex = timedRun(groupDeck(nx, ny, 1, dt, dtmin), st);
    if (st != 0) {
      state.SkipWithError(("flexible run, status " + std::to_string(st)).c_str());
      break;
    }
    state.SetIterationTime(flex);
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
  state.counters["noclosure"] = occurrences(fileText("space.run"), "NO CLOSURE");
  std::error_code ec;
  const auto bytes = fs::file_size("space.echo.ptrc", ec);
  state.counters["trace_mb"] = ec ? 0.0 : static_cast<double>(bytes) / 1.0E6;
  fs::current_path(home);
  fs::remove_all(dir);
}
BENCHMARK(BM_FLEXCAP)
    ->ArgNames({"nx", "ny"})
    ->Args({10, 10})
    ->Args({20, 20})
    ->Args({40, 50})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
