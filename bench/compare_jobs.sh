#!/usr/bin/env bash
# kez-check on 1,000 generated scripts of 1,000 lines: one file at a time
# (-j 1) against one per processor (the default), whole process, the two
# runs alternated; prints the medians and their ratio next to the core count,
# and next to what the processors give when all of them are busy.
# The scripts are generated into a temporary folder and removed afterwards.
#
# Usage: bench/compare_jobs.sh [BUILD_DIR [RUNS]]   (default: build 21)
set -euo pipefail

. "$(dirname "$0")/side_by_side.sh"
kez_check_bench "${1:-build}" "${2:-21}"
for i in $(seq -w 1 1000); do
  "$make_script" 1000 $(( 10#$i % 40 + 1 )) > "$work/script$i.kez"
done
files=("$work"/script*.kez)
echo "${#files[@]} scripts, $(cat "${files[@]}" | wc -l) lines, $(cat "${files[@]}" | wc -c) bytes"
cores=$(nproc)

"$check" -j 1 "${files[@]}" > /dev/null || true  # warm the page cache
# The commands name the files from the array: a pattern would be expanded
# by the shell inside the timed run.
alternate "$runs" "kez-check -j 1" '"$check" -j 1 "${files[@]}"' "kez-check (-j $cores)" '"$check" "${files[@]}"'
awk -v a="$MEDIAN_A" -v b="$MEDIAN_B" -v c="$cores" \
  'BEGIN { printf "speed-up %.2f on %d processors: %.2f times the core count (goal 0.7)\n", a / b, c, a / b / c }'
# What the processors can give together, for reading the speed-up against:
# each one checks all the scripts with -j 1, pinned to it, first alone (the
# fastest of these is the yardstick) and then all of them at once. On a
# virtual machine the processors need not be equal, nor stay as fast when
# all are busy; each one's speed beside the others is the yardstick over
# its time there.
need_built "$build" "$build/bench/wall_time"
cpus=$(taskset -pc $$ | sed 's/.*: //' | tr ',' '\n' |
       awk -F- '{ for (c = $1; c <= ($2 == "" ? $1 : $2); c++) print c }')
pinned_ms() { taskset -c "$1" "$WALL_TIME" "$check" -j 1 "${files[@]}"; }
alone=$(for c in $cpus; do
  for _ in 1 2 3; do pinned_ms "$c"; done | median_of
done | sort -n | head -1)
for round in 1 2 3; do
  for c in $cpus; do pinned_ms "$c" > "$work/beside.$round.$c" & done
  wait
done
capacity=$(for c in $cpus; do cat "$work"/beside.*."$c" | median_of; done |
           awk -v y="$alone" '{ s += y / $1 } END { printf "%.2f", s }')
# What no number of threads shortens: starting and ending the process with
# the same arguments (--version reads them all and checks nothing).
start=$(for _ in $(seq "$runs"); do "$WALL_TIME" "$check" --version "${files[@]}"; done | median_of)
awk -v a="$MEDIAN_A" -v b="$MEDIAN_B" -v c="$cores" -v e="$capacity" -v y="$alone" -v f="$start" \
  'BEGIN { printf "all processors busy at once give %.2f times the fastest one alone (%.1f ms):\n" \
                  "the speed-up is %.2f of that\n", e, y, a / b / e
           printf "starting and ending the process takes %.2f ms: with the rest spread evenly\n" \
                  "over %d processors the speed-up would be %.2f (%.2f times the core count)\n",
                  f, c, a / (f + (a - f) / c), a / (f + (a - f) / c) / c }'
# The same checks inside one process, without its start and end.
if [ -x "$build/bench/check_jobs_in_process" ]; then
  "$build/bench/check_jobs_in_process" "$runs" "$cores" "${files[@]}"
fi
echo "processor time (user + system) of one run of each:"
for j in 1 "$cores"; do
  /usr/bin/time -f "  -j $j: %U s + %S s, %e s wall" "$check" -j "$j" "${files[@]}" > /dev/null || true
done
