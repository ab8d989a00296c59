// Whole runs on a busy machine: each deck run with the engine's default
// team (the case asks for 0 threads) and with one thread (it asks for -1),
// in pairs, while twice as many busy processes as the machine has
// processors spin beside them. The benchmark starts the busy processes
// itself (forked children that spin and do nothing else) after the decks'
// first runs and ends them after its timed runs; each also ends itself
// after kBusyBound seconds, and with the benchmark if that ends first.
//
// The decks (the group, soil and load of flexcap_bench, support/flexcap_deck.h):
//   small_plate  a flexible cap of 12 piles (3 x 4) under a plate of 11 x 16
//                elements whose modulus is 1E4 times the piles' (2.0E12
//                kPa), under the group's own design load;
//   flex_20x20   the 20 x 20 group with the flexible cap, one element per
//                pile, under the 10 x 10 group's design load (BM_FLEXCAP);
//   rigid_20x20  the same group and load with the rigid cap.
// User counters per deck:
//   team_s, one_s  median wall seconds of a run with the default team and
//                  with one thread (kPairs runs each, taken in turn);
//   team_over_one  team_s / one_s (goal: at most 1.5 on every deck: a busy
//                  machine never makes the team much slower than one thread);
//   busy           the busy processes;
//   load           the machine's load average over the last minute at the
//                  end of the timed runs.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/flexcap_deck.h"
#include "timing_support.h"

extern "C" int IKORVA(int code);

namespace {

namespace fs = std::filesystem;

using korvatest::CapLoad;
using korvatest::DeckOptions;
using korvatest::designLoad;
using korvatest::groupDeck;

// Runs with the default team and with one thread, each.
constexpr int kPairs = 5;
// Seconds after which a busy process ends itself.
constexpr unsigned kBusyBound = 900;

// Busy processes: N forked children that spin until they are ended.
class BusyMachine {
 public:
  explicit BusyMachine(int n) {
    const pid_t parent = ::getpid();
    for (int k = 0; k < n; ++k) {
      const pid_t pid = ::fork();
      if (pid == 0) {
        // Only async-signal-safe calls from here: the parent has threads.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(0);
        ::alarm(kBusyBound);
        volatile unsigned long spin = 0;
        for (;;) {
          const unsigned long next = spin + 1;
          spin = next;
        }
      }
      if (pid > 0) pids_.push_back(pid);
    }
  }
  ~BusyMachine() {
    for (pid_t pid : pids_) ::kill(pid, SIGKILL);
    for (pid_t pid : pids_) ::waitpid(pid, nullptr, 0);
  }
  BusyMachine(const BusyMachine&) = delete;
  BusyMachine& operator=(const BusyMachine&) = delete;
  int count() const { return static_cast<int>(pids_.size()); }

 private:
  std::vector<pid_t> pids_;
};

// One run of INPUT in the current directory: its status and wall seconds.
double timedRun(const std::string& input, int& status) {
  std::ofstream("input.dat", std::ios::binary) << input;
  const auto t0 = std::chrono::steady_clock::now();
  status = IKORVA(3);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// A deck: the group, its cap (KPLATE 0 rigid, 1 flexible), its load and
// the plate's options.
struct Deck {
  int nx, ny, kplate;
  CapLoad load;
  DeckOptions opt;
  std::string input(int kp, int threads) const {
    DeckOptions o = opt;
    o.threads = threads;
    return groupDeck(nx, ny, kp, 0.25, 0.01, load, o);
  }
};

void busyRuns(benchmark::State& state, const Deck& deck, const char* name) {
  const fs::path dir = fs::temp_directory_path() /
                       ("korva_busy_bench_" + std::string(name) + "_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path home = fs::current_path();
  fs::copy_file(fs::path(KORVA_SOURCE_DIR) / "examples" / "space" / "Names.dat", dir / "Names.dat",
                fs::copy_options::overwrite_existing);
  fs::current_path(dir);
  const std::string team = deck.input(deck.kplate, 0), one = deck.input(deck.kplate, -1);
  std::vector<double> teamRuns, oneRuns;
  double load = 0.0;
  int busy = 0;
  for (auto _ : state) {
    int st = 0;
    // The plate deck, and a run of each on the quiet machine: the timed
    // runs find the engine's tables touched and its team started.
    if (deck.kplate == 1) timedRun(deck.input(2, 0), st);
    for (const std::string* in : {&team, &one})
      if (st == 0) timedRun(*in, st);
    if (st != 0) {
      state.SkipWithError(("untimed run, status " + std::to_string(st)).c_str());
      break;
    }
    BusyMachine machine(2 * static_cast<int>(std::thread::hardware_concurrency()));
    busy = machine.count();
    for (int k = 0; k < kPairs && st == 0; ++k) {
      teamRuns.push_back(timedRun(team, st));
      if (st == 0) oneRuns.push_back(timedRun(one, st));
    }
    double avg[1] = {0.0};
    if (::getloadavg(avg, 1) == 1) load = avg[0];
    if (st != 0) {
      state.SkipWithError(("timed run, status " + std::to_string(st)).c_str());
      break;
    }
    state.SetIterationTime(korva::bench::median(teamRuns));
  }
  const double teamS = korva::bench::median(teamRuns), oneS = korva::bench::median(oneRuns);
  state.counters["team_s"] = teamS;
  state.counters["one_s"] = oneS;
  state.counters["team_over_one"] = oneS > 0.0 ? teamS / oneS : 0.0;
  state.counters["busy"] = busy;
  state.counters["load"] = load;
  fs::current_path(home);
  fs::remove_all(dir);
}

void BM_BUSY_SMALL_PLATE(benchmark::State& state) {
  busyRuns(state, Deck{3, 4, 1, designLoad(3, 4), DeckOptions{11, 16, "2.0E12", 0}}, "small_plate");
}

void BM_BUSY_FLEX_20X20(benchmark::State& state) {
  busyRuns(state, Deck{20, 20, 1, designLoad(10, 10), DeckOptions{}}, "flex_20x20");
}

void BM_BUSY_RIGID_20X20(benchmark::State& state) {
  busyRuns(state, Deck{20, 20, 0, designLoad(10, 10), DeckOptions{}}, "rigid_20x20");
}

void once(benchmark::internal::Benchmark* b) {
  b->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
}

BENCHMARK(BM_BUSY_SMALL_PLATE)->Apply(once);
BENCHMARK(BM_BUSY_FLEX_20X20)->Apply(once);
BENCHMARK(BM_BUSY_RIGID_20X20)->Apply(once);

}  // namespace

BENCHMARK_MAIN();
