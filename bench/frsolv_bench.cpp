// The plate solver (FRSOLV, which hands a plate of this size to the sparse
// solve) on square meshes of 10 x 10 and 40 x 40 eight-node elements and on
// the 40 x 50 plate of a 2000-pile group (a simply supported plate under a
// uniform pressure, 2 x 2 Gauss points), beside LAPACK's banded Cholesky
// solver dpbsv on the same assembled system (restrained variables as unit
// rows), all timed in the same run. dpbsv runs on the reference BLAS, the
// slowest there is, and on OpenBLAS, an optimized one, set to the threads
// the plate solve runs on (1 and 8, the third argument; the plate solve
// takes them as a run's thread count, NTHREQ). Both libraries are loaded by their paths
// (Debian's reference LAPACK and BLAS, and OpenBLAS of libopenblas0-pthread)
// into scopes of their own, so that neither resolves its BLAS calls to the
// other and the system's choice of libblas.so.3 changes nothing here.
//
// FRSOLV reports its time per solve over the reference dpbsv's (one
// thread) as "band_ratio" and over OpenBLAS's at the same threads as
// "opt_ratio" (goal: at most 1 on the 40 x 40 mesh), its first call of the
// plate run, which also works out the
// order of the sparse solve, as "first_ms", the size of its factor as
// "factor_MB", and the largest difference of its solution from dpbsv's
// relative to the largest displacement as "rel_diff".
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "model/working.h"
#include "plate/plate_fixture.h"
#include "plate/spsolv.h"

namespace {

using namespace korva;
using namespace korva::platefix;

constexpr double kSide = 40.0;  // plate side along x; y in proportion
constexpr double kPressure = 1.0;

using Dpbsv = void (*)(const char* uplo, const int* n, const int* kd, const int* nrhs, double* ab,
                       const int* ldab, double* b, const int* ldb, int* info);

// dpbsv_ of one library, its thread count setter if it has one, or the
// reason it is not there.
struct Lapack {
  Dpbsv dpbsv = nullptr;
  void (*setThreads)(int) = nullptr;
  std::string error;
};

Lapack load(const std::vector<const char*>& paths, const char* setThreads) {
  Lapack lib;
  void* last = nullptr;
  for (const char* path : paths) {
    if (*path == '\0') {
      lib.error = "library not found when the benchmark was configured";
      return lib;
    }
    last = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!last) {
      lib.error = dlerror();
      return lib;
    }
  }
  lib.dpbsv = reinterpret_cast<Dpbsv>(dlsym(last, "dpbsv_"));
  if (!lib.dpbsv) lib.error = "no dpbsv_ in the library";
  if (setThreads) {
    lib.setThreads = reinterpret_cast<void (*)(int)>(dlsym(last, setThreads));
    if (!lib.setThreads) lib.error = std::string("no ") + setThreads + " in the library";
  }
  return lib;
}

// The reference BLAS is loaded first: the reference LAPACK names
// libblas.so.3 and so finds it loaded.
const Lapack& reference() {
  static const Lapack lib = load({KORVA_REF_BLAS, KORVA_REF_LAPACK}, nullptr);
  return lib;
}
const Lapack& openblas() {
  static const Lapack lib = load({KORVA_OPENBLAS}, "openblas_set_num_threads");
  return lib;
}

struct Problem {
  std::unique_ptr<PlateArrays> a;
  PlateControl ctl;  // the plate run's shared values for this mesh
  int maxfrw = 0;
  int n = 0, kd = 0;
  std::vector<double> ab, b;  // upper band of the global matrix, right-hand side
};

// The plate of nx x ny eight-node elements with its element matrices, loads
// and front width, and the same system in LAPACK's upper band storage.
Problem& problem(int nx, int ny) {
  static std::map<std::pair<int, int>, Problem> cache;
  Problem& pb = cache[{nx, ny}];
  if (pb.a) {
    PLCTL = pb.ctl;
    MAXFRW = pb.maxfrw;
    return pb;
  }
  const double width = kSide * ny / nx;
  const Mesh m = rectMesh(8, nx, ny, kSide, width);
  Material mat;
  mat.t = 1.0;
  pb.a = makePlate(m, 2, mat, simpleSupport(m, kSide, width));
  PlateArrays& a = *pb.a;
  assemble(a);
  addPressure(a, kPressure);
  CHECK2(a.COORD, a.NOFIX, a.IFPRE, a.LNODS, a.MATNO);
  pb.ctl = PLCTL;
  pb.maxfrw = MAXFRW;

  const int nv = PLCTL.NEVAB;
  pb.n = 6 * PLCTL.NPOIN;
  auto var = [&](int k, int e) { return 6 * (a.LNODS((k - 1) / 6 + 1, e) - 1) + (k - 1) % 6 + 1; };
  for (int e = 1; e <= PLCTL.NELEM; ++e)
    for (int k = 1; k <= nv; ++k)
      for (int l = 1; l <= nv; ++l) pb.kd = std::max(pb.kd, std::abs(var(k, e) - var(l, e)));
  const int ld = pb.kd + 1;
  pb.ab.assign(static_cast<std::size_t>(ld) * pb.n, 0.0);
  pb.b.assign(pb.n, 0.0);
  std::vector<char> held(pb.n + 1, 0);
  for (int r = 1; r <= PLCTL.NVFIX; ++r)
    for (int d = 1; d <= 6; ++d)
      if (a.IFPRE(d, r) == KFIXPR) held[6 * (a.NOFIX(r) - 1) + d] = 1;
  // Entry (i, j), i <= j, of the band at ab[(kd + i - j) + (j - 1) ld].
  auto band = [&](int i, int j) -> double& {
    if (i > j) std::swap(i, j);
    return pb.ab[static_cast<std::size_t>(pb.kd + i - j) + static_cast<std::size_t>(j - 1) * ld];
  };
  for (int e = 1; e <= PLCTL.NELEM; ++e)
    for (int k = 1; k <= nv; ++k) {
      const int gk = var(k, e);
      if (!held[gk]) pb.b[gk - 1] += a.ELOAD(k, e);
      for (int l = 1; l <= k; ++l) {
        const int gl = var(l, e);
        if (!held[gk] && !held[gl]) band(gl, gk) += a.ESTIF(l, k, e);
      }
    }
  for (int g = 1; g <= pb.n; ++g)
    if (held[g]) band(g, g) = 1.0;  // prescribed values are 0
  return pb;
}

// A mesh and a thread count.
using Key = std::tuple<int, int, int>;
std::map<Key, double> refSeconds, optSeconds;  // seconds per dpbsv solve
std::map<Key, std::vector<double>> bandSolution;

// The mesh and threads of a benchmark: the third argument, or one thread.
Key keyOf(const benchmark::State& state, bool threads) {
  return {static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
          threads ? static_cast<int>(state.range(2)) : 1};
}

void runDpbsv(benchmark::State& state, const Lapack& lib, std::map<Key, double>& out) {
  const Key key = keyOf(state, &lib == &openblas());
  const int threads = std::get<2>(key);
  if (!lib.dpbsv) {
    state.SkipWithError(lib.error.c_str());
    return;
  }
  if (lib.setThreads) lib.setThreads(threads);
  Problem& pb = problem(std::get<0>(key), std::get<1>(key));
  const int one = 1, ld = pb.kd + 1;
  std::vector<double> ab, b;
  double seconds = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    ab = pb.ab;
    b = pb.b;
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    int info = 0;
    lib.dpbsv("U", &pb.n, &pb.kd, &one, ab.data(), &ld, b.data(), &pb.n, &info);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (info != 0) state.SkipWithError("dpbsv failed");
    benchmark::DoNotOptimize(b.data());
  }
  out[key] = seconds / static_cast<double>(state.iterations());
  bandSolution[key] = b;
  state.counters["equations"] = pb.n;
  state.counters["half_band"] = pb.kd;
  state.counters["threads"] = threads;
}

void BM_DPBSV_Reference(benchmark::State& state) { runDpbsv(state, reference(), refSeconds); }
void BM_DPBSV_OpenBLAS(benchmark::State& state) { runDpbsv(state, openblas(), optSeconds); }

void BM_FRSOLV(benchmark::State& state) {
  const Key key = keyOf(state, true);
  const Key mesh{std::get<0>(key), std::get<1>(key), 1};
  Problem& pb = problem(std::get<0>(key), std::get<1>(key));
  NTHREQ = std::get<2>(key);
  PlateArrays& a = *pb.a;
  auto solve = [&] {
    return FRSOLV(a.PRESC, a.DSDIS, a.ELOAD, a.NOFIX, a.TREAC, a.ESTIF, a.IFPRE, a.LNODS, a.COORD);
  };
  // A new plate run: its first solve works out the order.
  FRFREE();
  const auto f0 = std::chrono::steady_clock::now();
  int status = solve();
  const double first = std::chrono::duration<double>(std::chrono::steady_clock::now() - f0).count();
  double seconds = 0.0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    status = solve();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    benchmark::DoNotOptimize(a.DSDIS.data());
  }
  if (status != 0) state.SkipWithError("FRSOLV failed");
  const double per = seconds / static_cast<double>(state.iterations());
  state.counters["equations"] = pb.n;
  state.counters["first_ms"] = 1.0E3 * first;
  state.counters["factor_MB"] =
      8.0E-6 * static_cast<double>(std::max(sparseFactorValues(), frontalStoreValues()));
  state.counters["threads"] = std::get<2>(key);
  if (refSeconds.count(mesh) && refSeconds[mesh] > 0.0)
    state.counters["band_ratio"] = per / refSeconds[mesh];
  if (optSeconds.count(key) && optSeconds[key] > 0.0)
    state.counters["opt_ratio"] = per / optSeconds[key];
  if (bandSolution.count(mesh)) {
    std::vector<double> u(a.DSDIS.data(), a.DSDIS.data() + pb.n);
    state.counters["rel_diff"] = relDiff(u, bandSolution[mesh]);
  }
  FRFREE();
  NTHREQ = 0;
}

// Per mesh the dpbsv runs first, so that FRSOLV finds their times.
BENCHMARK(BM_DPBSV_Reference)->Args({10, 10})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DPBSV_OpenBLAS)->Args({10, 10, 1})->Args({10, 10, 8})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FRSOLV)->Args({10, 10, 1})->Args({10, 10, 8})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DPBSV_Reference)->Args({40, 40})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DPBSV_OpenBLAS)->Args({40, 40, 1})->Args({40, 40, 8})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FRSOLV)->Args({40, 40, 1})->Args({40, 40, 8})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DPBSV_Reference)->Args({40, 50})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DPBSV_OpenBLAS)->Args({40, 50, 1})->Args({40, 50, 8})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FRSOLV)->Args({40, 50, 1})->Args({40, 50, 8})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
