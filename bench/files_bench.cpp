// Report records written through a channel of the file layer: the lines of a
// report gathered into blocks and handed to the file, with what the end of
// the run needs to tell the file from one changed under it. Reports the
// bytes written per second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "io/files.h"

namespace {

void BM_WriteReportLines(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path file =
      fs::temp_directory_path() / ("korva_files_bench_" + std::to_string(::getpid()) + ".txt");
  const auto lines = static_cast<int>(state.range(0));
  const std::string line(80, 'x');
  constexpr int kChannel = 41;
  for (auto _ : state) {
    if (!korva::openChannel(kChannel, file.string())) state.SkipWithError("no file to write");
    for (int k = 0; k < lines; ++k) korva::writeLine(kChannel, line);
    korva::closeChannel(kChannel);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * lines * 81);
  fs::remove(file);
}
// A short report (a few screens) and a long one (some 8 MB).
BENCHMARK(BM_WriteReportLines)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
