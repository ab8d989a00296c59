// One complete small run through the entry point, as a front end makes it:
// IKORVA(3) in a working directory holding the project. Every run happens in
// a process of its own, forked from this one, which never runs the engine:
// each run starts from the state of a freshly loaded engine and pays what
// a first run pays (its tables' first touch included), and the peak resident
// set of that process is the run's own, not a high-water mark left by an
// earlier run. Reports
//   run_ms   wall time of the IKORVA call, milliseconds (mean over runs),
//   peak_mb  peak resident set of the run's process, megabytes (largest
//            over runs; the process holds the engine, the C++ and OpenMP run
//            times and the benchmark library, as a front end's process holds
//            its own), goal below 20 for the two-pile example.
// Projects: examples/plane (two pile rows) and a 2 x 2 group (four rows of
// the example's piles, two piles each, at Y = -54, -18, 18, 54 in).
//
// The single pile (BM_RunSinglePile) is timed as a front end that analyses
// one project after another: in one process forked from this one, the run
// is made kCalls times in a row through the entry point, in-process, and
// every call is timed. The project is the plane example's with one row of
// one pile at Y = 0 and the example's loads shared out to it (a quarter:
// two load cases and a combination), its files in the temporary directory.
// Reports, over the calls after the first:
//   run_ms       median wall time of a whole run, milliseconds; goal: at
//                most 5, the peer program's model building and analysis of
//                the same pile (measure on a quiet core: taskset);
//   run_ms_min   the fastest run;
//   first_ms     the first run of the process (its tables' first touch);
//   fixed_share  median share of a run spent outside the pile solutions:
//                1 less the parallel processing time of its steps (the pile
//                loops of the cap iterations, "Paral. processing" of the
//                runtime file) over the run's time.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

extern "C" int IKORVA(int code);

namespace {

namespace fs = std::filesystem;

std::string fileText(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The example's deck with its two pile-group rows replaced by four.
std::string groupDeck(const std::string& deck) {
  const std::size_t at = deck.find('\n', deck.find("* PILE GROUPS")) + 1;
  const std::size_t end = deck.find("* PILE PROPERTIES");
  if (at == 0 || end == std::string::npos) throw std::runtime_error("example deck changed");
  std::string rows = "4\n";
  for (int y : {-54, -18, 18, 54})
    rows += "2 2 1 0 0 0\n0.0 36.0 1.0 1.0 1.0\n0.0 " + std::to_string(y) + ".0 0.0 0.0\n";
  return deck.substr(0, at) + rows + deck.substr(end);
}

// A scratch working directory with Names.dat and the deck.
fs::path project(const std::string& tag, const std::string& deck) {
  const fs::path src = fs::path(KORVA_SOURCE_DIR) / "examples" / "plane";
  const fs::path dir =
      fs::temp_directory_path() / ("korva_run_bench_" + tag + "_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::copy_file(src / "Names.dat", dir / "Names.dat", fs::copy_options::overwrite_existing);
  std::ofstream(dir / "input.dat", std::ios::binary) << deck;
  return dir;
}

struct Run {
  int status = -1;
  double ms = 0.0, peakMb = 0.0;
};

// Runs work(result) in a child process working in dir and hands back the
// result it fills (a plain struct, sent through a pipe) with the child's
// peak resident set in megabytes.
template <class R, class Work>
R inChild(const fs::path& dir, Work work, double& peakMb) {
  int fd[2];
  if (pipe(fd) != 0) throw std::runtime_error("pipe");
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    close(fd[0]);
    static R r;  // may be large: not on the child's stack
    if (chdir(dir.c_str()) == 0) work(r);
    const ssize_t n = write(fd[1], &r, sizeof r);
    _exit(n == static_cast<ssize_t>(sizeof r) ? 0 : 1);
  }
  close(fd[1]);
  R r;
  std::size_t got = 0;
  while (got < sizeof r) {
    const ssize_t n = read(fd[0], reinterpret_cast<char*>(&r) + got, sizeof r - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  close(fd[0]);
  int wstatus = 0;
  struct rusage use {};
  wait4(pid, &wstatus, 0, &use);
  if (got != sizeof r || !WIFEXITED(wstatus) || WEXITSTATUS(wstatus) != 0)
    throw std::runtime_error("the run's process failed");
  peakMb = static_cast<double>(use.ru_maxrss) / 1024.0;  // ru_maxrss in kilobytes
  return r;
}

// One run in a child process: the child times the call and sends it back.
Run runInChild(const fs::path& dir) {
  double peak = 0.0;
  Run r = inChild<Run>(
      dir,
      [](Run& x) {
        const auto t0 = std::chrono::steady_clock::now();
        x.status = IKORVA(3);
        x.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                   .count();
      },
      peak);
  r.peakMb = peak;
  return r;
}

void runProject(benchmark::State& state, const std::string& tag, const std::string& deck) {
  const fs::path dir = project(tag, deck);
  double ms = 0.0, peak = 0.0;
  for (auto _ : state) {
    const Run r = runInChild(dir);
    if (r.status != 0) {
      state.SkipWithError(("status " + std::to_string(r.status)).c_str());
      break;
    }
    state.SetIterationTime(r.ms / 1000.0);
    ms += r.ms;
    peak = std::max(peak, r.peakMb);
  }
  fs::remove_all(dir);
  if (state.iterations() > 0) {
    state.counters["run_ms"] = ms / static_cast<double>(state.iterations());
    state.counters["peak_mb"] = peak;
  }
}

const std::string& exampleDeck() {
  static const std::string deck =
      fileText(fs::path(KORVA_SOURCE_DIR) / "examples" / "plane" / "input.dat");
  return deck;
}

// The example's deck with one row of one pile and a quarter of its loads.
std::string singlePileDeck(const std::string& deck) {
  const std::size_t at = deck.find('\n', deck.find("* PILE GROUPS")) + 1;
  const std::size_t end = deck.find("* PILE PROPERTIES");
  if (at == 0 || end == std::string::npos) throw std::runtime_error("example deck changed");
  std::string d = deck.substr(0, at) + "1\n2 1 1 0 0 0\n0.0 36.0 1.0 1.0 1.0\n0.0 0.0 0.0 0.0\n" +
                  deck.substr(end);
  const std::pair<const char*, const char*> loads[] = {
      {"200000.0 20000.0 0.0", "50000.0 5000.0 0.0"},
      {"150000.0 -10000.0 500000.0", "37500.0 -2500.0 125000.0"}};
  for (const auto& [from, to] : loads) {
    const std::size_t k = d.find(from);
    if (k == std::string::npos) throw std::runtime_error("example deck changed");
    d.replace(k, std::string(from).size(), to);
  }
  return d;
}

// Seconds of parallel processing the runtime file gives for the steps of a
// run: the sum of its "Paral. processing" lines.
double parallelSeconds(const fs::path& runtime) {
  std::istringstream in(fileText(runtime));
  const std::string label = "Paral. processing :";
  double sum = 0.0;
  for (std::string line; std::getline(in, line);)
    if (const std::size_t k = line.find(label); k != std::string::npos)
      sum += std::strtod(line.c_str() + k + label.size(), nullptr);
  return sum;
}

constexpr int kCalls = 100;  // runs in a row in one process

struct Calls {
  int status = -1;
  double ms[kCalls] = {};
  double share[kCalls] = {};
};

// kCalls runs in a row in one child process; the child sends back each
// run's time and share outside the pile solutions.
Calls callsInChild(const fs::path& dir) {
  double peak = 0.0;
  return inChild<Calls>(
      dir,
      [](Calls& c) {
        c.status = 0;
        for (int k = 0; k < kCalls && c.status == 0; ++k) {
          const auto t0 = std::chrono::steady_clock::now();
          c.status = IKORVA(3);
          const double s =
              std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
          c.ms[k] = 1000.0 * s;
          c.share[k] = 1.0 - parallelSeconds("plane.run") / s;
        }
      },
      peak);
}

double medianOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

void BM_RunSinglePile(benchmark::State& state) {
  const fs::path dir = project("single", singlePileDeck(exampleDeck()));
  std::vector<double> ms, share, first;
  for (auto _ : state) {
    const Calls c = callsInChild(dir);
    if (c.status != 0) {
      state.SkipWithError(("status " + std::to_string(c.status)).c_str());
      break;
    }
    first.push_back(c.ms[0]);
    ms.insert(ms.end(), c.ms + 1, c.ms + kCalls);
    share.insert(share.end(), c.share + 1, c.share + kCalls);
    state.SetIterationTime(medianOf({c.ms + 1, c.ms + kCalls}) / 1000.0);
  }
  fs::remove_all(dir);
  if (!ms.empty()) {
    state.counters["run_ms"] = medianOf(ms);
    state.counters["run_ms_min"] = *std::min_element(ms.begin(), ms.end());
    state.counters["first_ms"] = medianOf(first);
    state.counters["fixed_share"] = medianOf(share);
  }
}
BENCHMARK(BM_RunSinglePile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RunPlaneExample(benchmark::State& state) { runProject(state, "plane", exampleDeck()); }
BENCHMARK(BM_RunPlaneExample)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RunPlaneGroup2x2(benchmark::State& state) {
  runProject(state, "group", groupDeck(exampleDeck()));
}
BENCHMARK(BM_RunPlaneGroup2x2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
