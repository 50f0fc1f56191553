#!/usr/bin/env bash
# kez-check on 1,000 generated scripts of 1,000 lines: one file at a time
# (-j 1) against one per processor (the default), whole process, the two
# runs alternated; prints the medians and their ratio next to the core count.
# The scripts are generated into a temporary folder and removed afterwards.
#
# Usage: bench/compare_jobs.sh [BUILD_DIR [RUNS]]   (default: build 21)
set -euo pipefail

build=${1:-build}
runs=${2:-21}
check="$build/cli/kez-check"
make_script="$build/bench/make_script"
for tool in "$check" "$make_script"; do
  [ -x "$tool" ] || { echo "compare_jobs.sh: $tool not built (cmake --build $build)" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for i in $(seq -w 1 1000); do
  "$make_script" 1000 $(( 10#$i % 40 + 1 )) > "$work/script$i.kez"
done
files=("$work"/script*.kez)
echo "${#files[@]} scripts, $(cat "${files[@]}" | wc -l) lines, $(cat "${files[@]}" | wc -c) bytes"
cores=$(nproc)

ms() {  # ms COMMAND...: one run's wall time in ms (three decimals)
  local start end
  start=$(date +%s%N)
  "$@" > /dev/null || true
  end=$(date +%s%N)
  echo "$(( (end - start) / 1000 ))" | awk '{ printf "%.3f\n", $1 / 1000 }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

"$check" -j 1 "${files[@]}" > /dev/null || true  # warm the page cache
one=() all=()
for _ in $(seq "$runs"); do
  one+=("$(ms "$check" -j 1 "${files[@]}")")
  all+=("$(ms "$check" "${files[@]}")")
done
m1=$(printf '%s\n' "${one[@]}" | median)
mn=$(printf '%s\n' "${all[@]}" | median)
echo "kez-check -j 1:             $m1 ms (median of $runs)"
echo "kez-check (-j $cores):            $mn ms"
awk -v a="$m1" -v b="$mn" -v c="$cores" \
  'BEGIN { printf "speed-up %.2f on %d processors: %.2f times the core count (goal 0.7)\n", a / b, c, a / b / c }'
