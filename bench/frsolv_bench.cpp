// The frontal solver of the plate on square meshes of 10 x 10 and 40 x 40
// eight-node elements (a simply supported plate under a uniform pressure,
// 2 x 2 Gauss points), beside LAPACK's banded Cholesky solver dpbsv on the
// same assembled system (restrained variables as unit rows), timed in the
// same run. FRSOLV reports its time over dpbsv's as "band_ratio" (goal: at
// most 2 on the 40 x 40 mesh) and the largest difference of its solution from
// dpbsv's relative to the largest displacement as "rel_diff".
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include "plate/plate_fixture.h"

extern "C" void dpbsv_(const char* uplo, const int* n, const int* kd, const int* nrhs, double* ab,
                       const int* ldab, double* b, const int* ldb, int* info);

namespace {

using namespace korva;
using namespace korva::platefix;

constexpr double kSide = 40.0;  // plate side
constexpr double kPressure = 1.0;

struct Problem {
  std::unique_ptr<PlateArrays> a;
  PlateControl ctl;  // the plate run's shared values for this mesh
  int maxfrw = 0;
  int n = 0, kd = 0;
  std::vector<double> ab, b;  // upper band of the global matrix, right-hand side
};

// The plate of nx x nx eight-node elements with its element matrices, loads
// and front width, and the same system in LAPACK's upper band storage.
Problem& problem(int nx) {
  static std::map<int, Problem> cache;
  Problem& pb = cache[nx];
  if (pb.a) {
    PLCTL = pb.ctl;
    MAXFRW = pb.maxfrw;
    return pb;
  }
  const Mesh m = rectMesh(8, nx, nx, kSide, kSide);
  Material mat;
  mat.t = 1.0;
  pb.a = makePlate(m, 2, mat, simpleSupport(m, kSide, kSide));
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

std::map<int, double> bandSeconds;  // seconds per dpbsv solve by mesh
std::map<int, std::vector<double>> bandSolution;

void BM_DPBSV(benchmark::State& state) {
  const int nx = static_cast<int>(state.range(0));
  Problem& pb = problem(nx);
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
    dpbsv_("U", &pb.n, &pb.kd, &one, ab.data(), &ld, b.data(), &pb.n, &info);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (info != 0) state.SkipWithError("dpbsv failed");
    benchmark::DoNotOptimize(b.data());
  }
  bandSeconds[nx] = seconds / static_cast<double>(state.iterations());
  bandSolution[nx] = b;
  state.counters["equations"] = pb.n;
  state.counters["half_band"] = pb.kd;
}

void BM_FRSOLV(benchmark::State& state) {
  const int nx = static_cast<int>(state.range(0));
  Problem& pb = problem(nx);
  PlateArrays& a = *pb.a;
  double seconds = 0.0;
  int status = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    status = FRSOLV(a.PRESC, a.DSDIS, a.ELOAD, a.NOFIX, a.TREAC, a.ESTIF, a.IFPRE, a.LNODS);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    benchmark::DoNotOptimize(a.DSDIS.data());
  }
  if (status != 0) state.SkipWithError("FRSOLV failed");
  const double per = seconds / static_cast<double>(state.iterations());
  state.counters["equations"] = pb.n;
  state.counters["front_positions"] = MAXFRW;
  if (bandSeconds.count(nx) && bandSeconds[nx] > 0.0) {
    state.counters["band_ratio"] = per / bandSeconds[nx];
    std::vector<double> u(a.DSDIS.data(), a.DSDIS.data() + pb.n);
    state.counters["rel_diff"] = relDiff(u, bandSolution[nx]);
  }
}

// dpbsv first, so that FRSOLV finds its time.
BENCHMARK(BM_DPBSV)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FRSOLV)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DPBSV)->Arg(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FRSOLV)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
