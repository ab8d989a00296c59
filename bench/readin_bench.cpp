// READIN on the largest deck the tables hold where it matters for time: 2000
// distributed-load sets of 101 points, 2000 plane pile-group rows and 100 load
// cases of 100 concentrated loads. Reports the bytes read per second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "control/stages.h"
#include "io/channels.h"
#include "io/files.h"
#include "model/input.h"
#include "model/run.h"

namespace {

// Builds the deck in memory: 100 load cases of 100 concentrated-load lines each, 2000
// distributed-load sets, 2000 two-pile group rows, and zero properties, sections and soil layers.
std::string largeDeck() {
  std::string s =
      "LARGE DECK\nFOR TIMING\nCONTROL\n1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0\nCAP\n120 60 36\n";
  s += "CASES\n100 0 0 0 0\n";
  for (int i = 1; i <= 100; ++i) {
    s +=
        "0 0 0 1 100 100 100\n1.0E-5 1.0E-5 1.0 0.1\nCASE\n1 0 0 0 0 0 0 0\n2 1 1.0 0 0 0 0 0\n0\n";
    s += "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n100\n";
    for (int j = 1; j <= 100; ++j) s += "1.25E5 -2.5E3 1.0E4 0.0 0.0 0.0 12.5 -36.0 0.0\n";
    s += "0\n0\n";
  }
  s += "COMBINATIONS\n0 0 0 0 0\nSETS\n2000\n";
  for (int k = 1; k <= 2000; ++k) {
    s += "101\n";
    // Each set has 101 points at x = 0, 6, …, 600.
    for (int p = 0; p <= 100; ++p) s += std::to_string(p * 6.0) + " 12.75\n";
  }
  s += "GROUPS\n2000\n";
  // Row r sits at Y = 36 r, so rows are 36 in apart.
  for (int r = 1; r <= 2000; ++r)
    s += "2 1 1 0 0 0\n0.0 36.0 1.0 1.0 1.0\n0.0 " + std::to_string(r * 36.0) + " 0.0 0.0\n";
  s += "PROPERTIES\n0\nSECTIONS\n0\nSOIL\n0\n";
  return s;
}

void BM_ReadLargeDeck(benchmark::State& state) {
  namespace fs = std::filesystem;
  // The process id in the name keeps concurrent runs from sharing a directory.
  const fs::path dir =
      fs::temp_directory_path() / ("korva_readin_bench_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string deck = largeDeck();
  // Written once, outside the timed loop, so only reading is timed.
  std::ofstream((dir / "input.dat").string(), std::ios::binary) << deck;
  for (auto _ : state) {
    // Reset before every read so that each iteration starts READIN from the same table state.
    korva::resetInputTables();
    korva::FNPDAT.set((dir / "plot.dat").string());
    korva::openChannel(korva::IUINP, (dir / "input.dat").string());
    // The run channel's output is discarded.
    korva::openChannel(korva::IURUN, "/dev/null");
    int status = 0;
    korva::READIN(status);
    korva::closeAllChannels();
    if (status != 0) state.SkipWithError("the deck did not read");
  }
  // Bytes per second follow from iterations times the deck's size.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(deck.size()));
  fs::remove_all(dir);
}
BENCHMARK(BM_ReadLargeDeck)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
