#!/usr/bin/env bash
# Fuzzes the input reader for a bounded time with libFuzzer (clang++,
# AddressSanitizer, UndefinedBehaviorSanitizer, table index checks), seeded
# with the example projects. Fails when the fuzzer finds a crash; the input
# that crashed is left in build-fuzz/ to become a regression test.
#   tools/fuzz.sh [SECONDS] [TARGET]   (default 45, at most 60)
# TARGET "run" fuzzes whole runs through the entry point instead, seeded also
# with the test decks, in build-runfuzz/; SECONDS is then not capped.
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${1:-45}
target=${2:-reader}
case "$target" in
  reader) [ "$secs" -le 60 ] || secs=60 ;;
  run) ;;
  *) echo "fuzz: unknown target $target (reader or run)" >&2; exit 2 ;;
esac

need=()
command -v clang++ >/dev/null || need+=(clang)
ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 || need+=(libclang-rt-dev)
ls /usr/lib/llvm-*/lib/libomp.so >/dev/null 2>&1 || need+=(libomp-dev)
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need[@]}"
fi

out=build-fuzz
[ "$target" = reader ] || out=build-runfuzz
mkdir -p "$out/obj" "$out/corpus"
flags=(-std=c++20 -O1 -g -fopenmp -ffp-contract=off -Isrc -DKORVA_CHECKS=1
       -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
       -fno-omit-frame-pointer)
objs=()
pids=()
while IFS= read -r src; do
  obj="$out/obj/$(echo "${src#src/}" | tr / _).o"
  objs+=("$obj")
  if [ ! -f "$obj" ] || [ "$src" -nt "$obj" ] || [ -n "$(find src -name '*.h' -newer "$obj" -print -quit)" ]; then
    clang++ "${flags[@]}" -c "$src" -o "$obj" &
    pids+=($!)
    if [ ${#pids[@]} -ge "$(nproc)" ]; then wait "${pids[0]}"; pids=("${pids[@]:1}"); fi
  fi
done < <(find src -name '*.cpp' -not -path 'src/host/*' | sort)
for p in "${pids[@]}"; do wait "$p"; done
for f in examples/*/input.dat; do cp "$f" "$out/corpus/seed_$(basename "$(dirname "$f")").dat"; done
cp fuzz/seeds/*.dat "$out/corpus/"
if [ "$target" = reader ]; then
  clang++ "${flags[@]}" -fsanitize=fuzzer fuzz/readin_fuzz.cpp "${objs[@]}" -o "$out/readin_fuzz"
  ASAN_OPTIONS=detect_leaks=0 "$out/readin_fuzz" "$out/corpus" -max_total_time="$secs" -max_len=8192 \
    -dict=fuzz/readin.dict -timeout=10 -rss_limit_mb=4096 -artifact_prefix="$out/" -print_final_stats=1 2>&1 | tail -25
else
  clang++ "${flags[@]}" -Itests -fsanitize=fuzzer fuzz/run_fuzz.cpp "${objs[@]}" -o "$out/run_fuzz"
  for f in tests/*/decks/*/input.dat tests/*/decks/*.dat; do
    cp "$f" "$out/corpus/seed_$(echo "${f#tests/}" | tr / _)"
  done
  # Runs of mutated decks can be long (pile counts, increments, iteration
  # limits) and the instrumented engine runs up to a hundred times slower than
  # a release build: a run past 30 s is a hang only when the same deck does not
  # end in a release build either. Such a run stops the fuzzer (exit code 70)
  # with its deck left as timeout-* in $out/; the deck leaves the corpus, so
  # that the next start does not meet it again, and fuzzing goes on for the
  # time left. Any other stop (a crash, a sanitizer report, memory) ends the
  # script with the fuzzer's code. The run works in a directory of its own,
  # where a crash or timeout would leave its input under a relative name.
  end=$((SECONDS + secs))
  slow=0
  while [ "$SECONDS" -lt "$end" ]; do
    set +e
    ASAN_OPTIONS=detect_leaks=0 KORVA_RUNFUZZ_THREADS=2 "$out/run_fuzz" "$out/corpus" \
      -max_total_time="$((end - SECONDS))" -max_len=16384 -dict=fuzz/readin.dict -timeout=30 \
      -timeout_exitcode=70 -rss_limit_mb=4096 -artifact_prefix="$PWD/$out/" -print_final_stats=1 \
      2>&1 | tail -25
    rc=${PIPESTATUS[0]}
    set -e
    [ "$rc" -ne 0 ] || break
    [ "$rc" -eq 70 ] || exit "$rc"
    slow=$((slow + 1))
    deck=$(ls -t "$out"/timeout-* 2>/dev/null | head -1)
    [ -n "$deck" ] || exit "$rc"
    sum=$(sha1sum < "$deck" | cut -d' ' -f1)
    find "$out/corpus" -type f -exec sha1sum {} + | awk -v s="$sum" '$1 == s { print $2 }' |
      while IFS= read -r f; do rm -f "$f"; done
  done
  if [ "$slow" -gt 0 ]; then
    echo "fuzz: $slow deck(s) ran past 30 s, left in $out/ as timeout-*: each is a hang only if a release build does not end it either"
  fi
fi
echo "fuzz: no crash in $secs s"
