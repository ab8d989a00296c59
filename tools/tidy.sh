#!/usr/bin/env bash
# Runs the checks of .clang-tidy over every source file of the engine, with
# the compile commands of a configured build folder, and fails on any
# finding.
#   tools/tidy.sh [BUILD]   (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ -f "$build/compile_commands.json" ] || { echo "tidy: no $build/compile_commands.json (configure first)" >&2; exit 2; }
command -v clang-tidy >/dev/null || { echo "tidy: clang-tidy is not installed" >&2; exit 2; }
out=$(find src -name '*.cpp' -not -path 'src/host/*' | sort |
  xargs -P "$(nproc)" -n 8 clang-tidy -p "$build" --quiet --extra-arg=-Wno-unknown-warning-option \
    2>/dev/null | grep -E "warning:|error:" || true)
if [ -n "$out" ]; then
  echo "$out"
  echo "tidy: $(echo "$out" | wc -l) finding(s)" >&2
  exit 1
fi
echo "tidy: no finding"
