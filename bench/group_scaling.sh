#!/usr/bin/env bash
# Whole three-dimensional runs of N x N groups of identical vertical piles
# (16 in steel pipes, 50 ft in 100 increments, fixed heads, 4 ft apart, in
# sand, linear axial and torsion springs), one static load case applied in
# four steps (vertical, both horizontal directions, scaled with the pile
# count), through the command-line host at 1, 2, 4 and 8 threads.
#
#   [REPS=3] bench/group_scaling.sh [BUILD_DIR] [N ...]   (default: build, N = 2 5 10 20 44)
#
# Per N it prints: the piles and the cap iterations of the run; the wall time
# per pile per iteration at 1 thread (us); the speedup over 1 thread at 2, 4
# and 8 threads; ceil8, the speedup at 8 threads of a trivially parallel loop
# of the same shape (build/bin/group_loop: per iteration one unit and
# thirteen units of work per pile, each unit as long as one pile solution at
# 1 thread), each of its two timings taken beside the run at the same thread
# count; ratio = speedup at 8 over ceil8, per repetition; the 8-thread
# wall time; the peak resident memory at 8 threads (MB); and "same" when every
# report of the 8-thread run equals the 1-thread one apart from the date,
# execution-time and processor-count lines. Every figure but the memory is
# the median over REPS repetitions.
#
# Goals: 1936 piles (N = 44) within 10 s at 8 threads; ratio >= 0.85 for
# N >= 20; memory growing linearly with the pile count; "same" everywhere.
# Other work on the machine shows in every figure: the script prints the load
# average first; measure when it is low.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
shift || true
sizes=${*:-2 5 10 20 44}
reps=${REPS:-3}
host=$build/bin/korva
loop=$build/bin/group_loop
for exe in "$host" "$loop"; do
  [[ -x $exe ]] || { echo "missing $exe: build first" >&2; exit 2; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/group_scaling.XXXXXX")
trap 'rm -rf "$work"' EXIT

names() {
  printf '2026.1\ngroup scaling\nbench\n\ninput.dat\n'
  for e in echo out sum plot run stat ptab prog tzq stf1 stf2 envs stop eqst slog warn trc tzpl pdat pdmp sums; do
    printf 'job.%s\n' "$e"
  done
}

# deck N THREADS
deck() {
  local n=$1 t=$2 np=$(($1 * $1))
  local side
  side=$(awk -v n="$n" 'BEGIN { printf "%.1f", 48.0 * n + 48.0 }')
  cat <<EOF
Group scaling: $n x $n identical vertical piles
English units, static loading
* CONTROL
1 3 0 0 0 1 1 0 0 0 0 0 0 0 0 0
* PILE CAP
$side $side 36.0
* LOAD CASES
1 0 0 0 0
0 0 $t 1 100 100 200
1.0E-5 1.0E-8 0.25 0.01
Static load in four steps
1 0 0 0 0 0 0 0
0 1 1.0 0 0.0 0.0 0 0
0
1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1
1
$((60000 * np)) $((6000 * np)) 0.0 $((3000 * np)) 0.0 0.0 0.0 0.0 0.0
0
0
* LOAD COMBINATIONS
0 0 0 0 0
* DISTRIBUTED-LOAD SETS
0
* PILE GROUPS
$np
EOF
  awk -v n="$n" 'BEGIN {
    for (i = 0; i < n; i++) for (j = 0; j < n; j++) {
      print "2 2 1 0 1 1 0 0"
      print "0.0 0.0 1.0 1.0 1.0 1.0 1.0"
      printf "0.0 %.1f %.1f 0.0 90.0 0.0\n", 48.0 * (i - (n - 1) / 2.0), 48.0 * (j - (n - 1) / 2.0)
    } }'
  cat <<EOF
* PILE PROPERTIES
1
1 1
100 600.0 1
0.0 600.0 1 29.0E6 0 0
* CROSS SECTIONS
1
1 1 1
'PIPE 16 X 0.500'
16.0 15.0 0.0 0.0 0.0 0.0 0.0 0.0
11.2E6 24.347 731.9 731.9 0.0 1.6395E10 4.327E6 2.630E5 0.0 0
* SOIL LAYERS
1
1 4
0.0 1200.0
2 9
0.035 0.0 34.0 90.0 0.0 0.0 0.0 0.0 0.0
0.035 0.0 34.0 90.0 0.0 0.0 0.0 0.0 0.0
* TABLE H: AXIAL LOAD VS DISPLACEMENT
1
1 2
-4.0E6 -4.0
4.0E6 4.0
* TABLE I: TORQUE VS ROTATION
1
1 2
-1.0E9 -1.0
1.0E9 1.0
EOF
}

# The reports of a run with the date, execution-time and processor lines masked.
masked() {
  local f
  for f in job.out job.sum job.ptab job.stat job.run job.sums job.echo job.trc; do
    [[ -f $1/$f ]] || continue
    echo "== $f"
    grep -v -e 'Date:' -e 'Execution Time' -e 'Number Processors' -e 'processing :' "$1/$f"
  done
}

# run N THREADS: one whole run in its directory; prints its wall seconds.
run() {
  local d=$work/n$1_t$2 t0 t1
  t0=$(date +%s.%N)
  if ! /usr/bin/time -f %M -o "$d/mem" "$host" "$d" >/dev/null 2>"$d/err"; then
    echo "N=$1 threads=$2: the run ended with a status; see $d/job.run" >&2
    trap - EXIT
    exit 1
  fi
  t1=$(date +%s.%N)
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f", b - a }'
}

# The median of the arguments.
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors; $reps repetitions, medians"
printf '%5s %6s %5s %10s %6s %6s %6s %6s %6s %8s %8s %5s\n' \
  N piles iters us/pile/it sp2 sp4 sp8 ceil8 ratio t8_s mem8_MB same
for n in $sizes; do
  np=$((n * n))
  for t in 1 2 4 8; do
    d=$work/n${n}_t$t
    mkdir -p "$d"
    names >"$d/Names.dat"
    deck "$n" "$t" >"$d/input.dat"
  done
  us=() sp2=() sp4=() sp8=() ceil=() ratio=() t8=()
  for ((r = 1; r <= reps; r++)); do
    # Each whole run right beside the loop at its thread count, so that the
    # two see the machine in the same state; the ratio is taken per
    # repetition. At 8 threads which of the two goes first alternates: on a
    # machine shared with other work the scheduler is less willing to give
    # the second of two bursts of eight threads their processors.
    s1=$(run "$n" 1)
    iters=$(grep -c '^     ITERATION ' "$work/n${n}_t1/job.run")
    unit_ns=$(awk -v s="$s1" -v p="$np" -v i="$iters" 'BEGIN { printf "%.0f", s / (p * i * 14) * 1e9 }')
    c1=$("$loop" "$np" "$unit_ns" "$iters" 1 | awk '{ print $2 }')
    if ((r % 2 == 1)); then
      s8=$(run "$n" 8)
      c8=$("$loop" "$np" "$unit_ns" "$iters" 8 | awk '{ print $2 }')
    else
      c8=$("$loop" "$np" "$unit_ns" "$iters" 8 | awk '{ print $2 }')
      s8=$(run "$n" 8)
    fi
    s2=$(run "$n" 2)
    s4=$(run "$n" 4)
    us+=("$(awk -v s="$s1" -v p="$np" -v i="$iters" 'BEGIN { print s / (p * i) * 1e6 }')")
    sp2+=("$(awk -v a="$s1" -v b="$s2" 'BEGIN { print a / b }')")
    sp4+=("$(awk -v a="$s1" -v b="$s4" 'BEGIN { print a / b }')")
    sp8+=("$(awk -v a="$s1" -v b="$s8" 'BEGIN { print a / b }')")
    ceil+=("$(awk -v a="$c1" -v b="$c8" 'BEGIN { print a / b }')")
    ratio+=("$(awk -v a="$s1" -v b="$s8" -v c="$c1" -v d="$c8" 'BEGIN { print (a / b) / (c / d) }')")
    t8+=("$s8")
  done
  same=no
  if cmp -s <(masked "$work/n${n}_t1") <(masked "$work/n${n}_t8"); then same=yes; fi
  mem=$(awk '{ printf "%.0f", $1 / 1024 }' "$work/n${n}_t8/mem")
  printf '%5d %6d %5d %10.1f %6.2f %6.2f %6.2f %6.2f %6.3f %8.2f %8d %5s\n' "$n" "$np" "$iters" \
    "$(median "${us[@]}")" "$(median "${sp2[@]}")" "$(median "${sp4[@]}")" "$(median "${sp8[@]}")" \
    "$(median "${ceil[@]}")" "$(median "${ratio[@]}")" "$(median "${t8[@]}")" "$mem" "$same"
  rm -rf "$work"/n"${n}"_t*
done
