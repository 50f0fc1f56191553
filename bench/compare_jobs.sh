#!/usr/bin/env bash
# kez-check on 1,000 generated scripts of 1,000 lines: one file at a time
# (-j 1) against one per processor (the default), whole process, the two
# runs alternated; prints the medians and their ratio next to the core count.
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
echo "processor time (user + system) of one run of each:"
for j in 1 "$cores"; do
  /usr/bin/time -f "  -j $j: %U s + %S s, %e s wall" "$check" -j "$j" "${files[@]}" > /dev/null || true
done
