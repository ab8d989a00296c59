#!/usr/bin/env bash
# Installs what is missing (Debian packages through apt).
#   tools/install-deps.sh            everything: the engine, the tests, the
#                                    benchmarks and the fuzzer
#   tools/install-deps.sh --engine   only what the library and the host need
set -euo pipefail
engine_only=0
case "${1:-}" in
  "") ;;
  --engine) engine_only=1 ;;
  *) echo "usage: tools/install-deps.sh [--engine]" >&2; exit 2 ;;
esac
need=()
# The library and the host: the build tools and a C++ compiler, whose
# runtime brings OpenMP (libgomp).
command -v cmake >/dev/null || need+=(cmake)
command -v ninja >/dev/null || need+=(ninja-build)
command -v g++ >/dev/null || need+=(g++)
if [ "$engine_only" -eq 0 ]; then
  # Tests: GoogleTest; the install test builds a C client (cc) and finds the
  # installed engine through pkg-config.
  [ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
  command -v cc >/dev/null || need+=(gcc)
  command -v pkg-config >/dev/null || need+=(pkgconf)
  # Benchmarks: google-benchmark, and LAPACK for the banded solver that the
  # plate solver's benchmark times beside it, on the reference BLAS
  # (liblapack-dev brings it) and on OpenBLAS, the optimized one that the
  # plate solve is judged against (the benchmark loads both by their paths;
  # installing OpenBLAS also makes it the system's libblas.so.3 and
  # liblapack.so.3, which the engine does not use).
  [ -f /usr/include/benchmark/benchmark.h ] || need+=(libbenchmark-dev)
  ls /usr/lib/*/lapack/liblapack.so.3 /usr/lib/*/blas/libblas.so.3 >/dev/null 2>&1 ||
    need+=(liblapack-dev)
  ls /usr/lib/*/openblas-pthread/libopenblas.so.0 >/dev/null 2>&1 || need+=(libopenblas0-pthread)
  # Fuzzing (tools/fuzz.sh): clang with libFuzzer and its OpenMP runtime.
  command -v clang++ >/dev/null || need+=(clang)
  ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 ||
    need+=(libclang-rt-dev)
  ls /usr/lib/llvm-*/lib/libomp.so >/dev/null 2>&1 || need+=(libomp-dev)
  # Static checks (tools/tidy.sh, .clang-tidy).
  command -v clang-tidy >/dev/null || need+=(clang-tidy)
fi
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need[@]}"
fi
