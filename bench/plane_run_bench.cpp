// A whole plane run of 2000 pile rows through the entry point (input read,
// echo, one load case solved by the rigid cap, every report written), at 1
// and at 8 threads, beside trivially parallel loops of the same shape
// measured in the same iteration: as many loops as the run has pile loops
// (seven force sums per cap iteration, the print pass and the result
// writer), each over the 2000 rows, the items together as long as the whole
// run at 1 thread. The loops run both as an OpenMP loop handing the items to
// whichever thread is free and through the engine's own pile loop (PILELOOP);
// the better of the two is the reference, so that it is the best the machine
// allows whatever waits well on it. Which of the run and the loops goes
// first alternates with the iterations: on a machine shared with other work
// the second of two bursts of eight threads gets its processors less
// readily. User counters, medians over the iterations:
//   run_1_s, run_8_s  wall seconds of the run at 1 and at 8 threads;
//   speedup_8         run_1_s / run_8_s;
//   ceiling_8         the same ratio of the trivially parallel loops: what the
//                     machine allows at the moment;
//   ratio_8           speedup_8 over ceiling_8 of each iteration (goal: at
//                     least 0.9).
// The rows are steel pipes of 16 in, 50 ft long in 60 increments, in soft clay
// over sand (the plane example's), static loading; the reports go to a
// scratch directory. Measure on a quiet machine: other work on the cores
// shows in both ratios.
#include <benchmark/benchmark.h>
#include <omp.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "io/pileloop.h"
#include "model/table.h"
#include "model/working.h"
#include "threads/count.h"
#include "timing_support.h"

extern "C" int IKORVA(int code);

namespace {

using korva::bench::median;

constexpr int kRows = 2000;
constexpr int kThreads = 8;

// The file names of the run, as examples/plane/Names.dat gives them.
const char* const kNames[26] = {
    "2026.1",     "plane_run_bench", "",           "",           "input.dat",  "plane.echo",
    "plane.out",  "plane.sum",       "plane.plot", "plane.run",  "plane.stat", "plane.ptab",
    "plane.prog", "plane.tzq",       "plane.stf1", "plane.stf2", "plane.envs", "plane.stop",
    "plane.eqst", "plane.slog",      "plane.warn", "plane.trc",  "plane.tzpl", "plane.pdat",
    "plane.pdmp", "plane.sums"};

// The deck: kRows rows of two piles 48 in apart along Y, the load growing
// with the row count; NTHREQ = threads.
std::string deck(int threads) {
  std::ostringstream d;
  d << "Whole plane run of " << kRows << " pile rows\nEnglish units\n* CONTROL\n"
    << "1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n* PILE CAP\n120.0 60.0 36.0\n"
    << "* LOAD CASES\n1 0 0 0 0\n0 0 " << threads << " 1 100 100 100\n1.0E-5 1.0E-5 1.0 0.1\n"
    << "Horizontal push\n1 0 0 0 0 0 0 0\n2 1 1.0 0 0.0 0.0 0 0\n0\n"
    << "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n1\n"
    << 100000.0 * kRows << " " << 10000.0 * kRows << " 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n0\n0\n"
    << "* LOAD COMBINATIONS\n0 0 0 0 0\n* DISTRIBUTED-LOAD SETS\n0\n* PILE GROUPS\n"
    << kRows << "\n";
  for (int i = 0; i < kRows; ++i)
    d << "2 1 1 0 0 0\n0.0 36.0 1.0 1.0 1.0\n0.0 " << (i - 0.5 * (kRows - 1)) * 48.0
      << " 0.0 0.0\n";
  d << "* PILE PROPERTIES\n1\n1 2\n60 600.0 1\n0.0 240.0 1 29.0E6 0 0\n240.0 600.0 2 29.0E6 0 0\n"
    << "* CROSS SECTIONS\n2\n1 1 1\n'PIPE 16 X 0.500'\n16.0 15.0 0.0 0.0 0.0 0.0 0.0 0.0\n"
    << "11.2E6 24.347 731.9 731.9 0.0 1.6395E10 4.327E6 2.630E5 0.0 0\n"
    << "2 2 1\n'PIPE 16 X 0.375'\n16.0 15.25 0.0 0.0 0.0 0.0 0.0 0.0\n"
    << "11.2E6 18.408 562.1 562.1 0.0 1.2591E10 3.297E6 1.988E5 0.0 0\n"
    << "* SOIL LAYERS\n2\n1 1\n0.0 180.0\n2 9\n"
    << "0.020 5.0 0.0 0.0 0.0 0.020 0.0 0.0 0.0\n0.020 7.0 0.0 0.0 0.0 0.020 0.0 0.0 0.0\n"
    << "2 4\n180.0 1200.0\n2 9\n"
    << "0.035 0.0 34.0 90.0 0.0 0.0 0.0 0.0 0.0\n0.035 0.0 34.0 90.0 0.0 0.0 0.0 0.0 0.0\n";
  return d.str();
}

// A run directory with its Names.dat and deck.
std::string runDirectory(const std::string& root, int threads) {
  const std::string dir = root + "/t" + std::to_string(threads);
  std::filesystem::create_directories(dir);
  std::ofstream names(dir + "/Names.dat");
  for (const char* n : kNames) names << n << "\n";
  std::ofstream(dir + "/input.dat") << deck(threads);
  return dir;
}

// One run in dir; wall seconds, or a negative value when it failed.
double run(const std::string& dir) {
  if (chdir(dir.c_str()) != 0) return -1.0;
  const double t0 = omp_get_wtime();
  const int status = IKORVA(3);
  const double t = omp_get_wtime() - t0;
  return status == 0 ? t : -1.0;
}

// Pile loops of the run in dir: seven force sums per cap iteration of the
// runtime file, then the print pass and the result writer.
int pileLoopCount(const std::string& dir) {
  std::ifstream in(dir + "/plane.run");
  std::string line;
  int iterations = 0;
  while (std::getline(in, line))
    if (line.rfind("     ITERATION ", 0) == 0) ++iterations;
  return 7 * iterations + 2;
}

// The trivially parallel loops: loops x kRows items of rounds each, every
// result in its own slot and summed in order after its loop; wall seconds.
// An OpenMP loop, or the engine's pile loop with its merges in pile order.
double ompLoops(int loops, long rounds, int threads, std::vector<double>& slot) {
  omp_set_num_threads(threads);
  double sum = 0.0;
  const double t0 = omp_get_wtime();
  for (int l = 0; l < loops; ++l) {
#pragma omp parallel for schedule(dynamic, 1)
    for (int p = 1; p <= kRows; ++p) slot[p] = korva::bench::busyItem(rounds, 1.0 + 1.0E-3 * p);
    for (int p = 1; p <= kRows; ++p) sum += slot[p];
  }
  const double t = omp_get_wtime() - t0;
  benchmark::DoNotOptimize(sum);
  return t;
}

double pileLoops(int loops, long rounds, int threads, std::vector<double>& slot) {
  korva::sizePileTables(kRows);
  korva::setProcessorCount(kThreads);
  korva::NTHREQ = threads;
  double sum = 0.0, clock = 0.0;
  int st = 0;
  const double t0 = omp_get_wtime();
  for (int l = 0; l < loops; ++l)
    korva::PILELOOP(
        kRows, st, clock,
        [&](int p, int&) { slot[p] = korva::bench::busyItem(rounds, 1.0 + 1.0E-3 * p); },
        [&](int p, int) { sum += slot[p]; });
  const double t = omp_get_wtime() - t0;
  korva::setProcessorCount(0);
  benchmark::DoNotOptimize(sum);
  return t;
}

// Wall seconds of both kinds at one thread count, in the order given.
struct LoopTimes {
  double omp = 0.0, pile = 0.0;
};
LoopTimes ceilingLoops(int loops, long rounds, int threads, std::vector<double>& slot,
                       bool ompFirst) {
  LoopTimes t;
  if (ompFirst) t.omp = ompLoops(loops, rounds, threads, slot);
  t.pile = pileLoops(loops, rounds, threads, slot);
  if (!ompFirst) t.omp = ompLoops(loops, rounds, threads, slot);
  return t;
}

void BM_PlaneRun(benchmark::State& state) {
  const char* tmp = std::getenv("TMPDIR");
  const std::string root =
      std::string(tmp ? tmp : "/tmp") + "/plane_run_bench_" + std::to_string(::getpid());
  const std::string cwd = std::filesystem::current_path().string();
  const std::string d1 = runDirectory(root, 1), d8 = runDirectory(root, kThreads);

  // The shape of the ceiling from a first run at 1 thread.
  const double first = run(d1);
  if (first < 0.0) {
    state.SkipWithError("the run failed");
    return;
  }
  const int loops = pileLoopCount(d1);
  const long rounds = korva::bench::roundsFor(first / (static_cast<double>(loops) * kRows));
  std::vector<double> slot(kRows + 1);
  run(d8);  // warm the thread teams and the files
  ompLoops(1, rounds, kThreads, slot);

  std::vector<double> t1, t8, speedup, ceil, ratio;
  bool runFirst = true;
  for (auto _ : state) {
    double a = 0.0, b = 0.0;
    LoopTimes c1, c8;
    if (runFirst) {
      a = run(d1);
      c1 = ceilingLoops(loops, rounds, 1, slot, runFirst);
      b = run(d8);
      c8 = ceilingLoops(loops, rounds, kThreads, slot, runFirst);
    } else {
      c1 = ceilingLoops(loops, rounds, 1, slot, runFirst);
      a = run(d1);
      c8 = ceilingLoops(loops, rounds, kThreads, slot, runFirst);
      b = run(d8);
    }
    runFirst = !runFirst;
    const double c = std::max(c1.omp / c8.omp, c1.pile / c8.pile);
    t1.push_back(a);
    t8.push_back(b);
    speedup.push_back(a / b);
    ceil.push_back(c);
    ratio.push_back(a / b / c);
  }
  if (chdir(cwd.c_str()) != 0) state.SkipWithError("cannot return to the working directory");
  std::filesystem::remove_all(root);
  state.counters["run_1_s"] = median(t1);
  state.counters["run_8_s"] = median(t8);
  state.counters["speedup_8"] = median(speedup);
  state.counters["ceiling_8"] = median(ceil);
  state.counters["ratio_8"] = median(ratio);
  state.counters["pile_loops"] = loops;
}

BENCHMARK(BM_PlaneRun)->Iterations(5)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
