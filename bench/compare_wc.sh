#!/usr/bin/env bash
# Whole-process time of kez-check against `LC_ALL=C wc -w` on the same
# generated script of 1,000,000 realistic lines, side by side, then kez-check
# on scripts of the same length with 10 and with 100,000 declared names, and
# kez-check's peak memory. The scripts are generated into a temporary folder
# and removed afterwards.
#
# Usage: bench/compare_wc.sh [BUILD_DIR]   (default: build)
# Uses hyperfine when it is installed (apt-get install hyperfine), else a
# best-of-15 loop with date +%s%N.
set -euo pipefail

build=${1:-build}
check="$build/cli/kez-check"
make_script="$build/bench/make_script"
for tool in "$check" "$make_script"; do
  [ -x "$tool" ] || { echo "compare_wc.sh: $tool not built (cmake --build $build)" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$make_script" 1000000 > "$work/script.kez"
"$make_script" 1000000 10 > "$work/names10.kez"
"$make_script" 1000000 100000 > "$work/names100000.kez"
for f in script names10 names100000; do
  echo "$f.kez: $(wc -l < "$work/$f.kez") lines, $(stat -c %s "$work/$f.kez") bytes"
done
echo "(the 100000 declarations make names100000.kez longer: compare time per byte)"

export LC_ALL=C

best_of() {  # best_of LABEL COMMAND...: the fastest of 15 runs, in ms
  local label=$1 best="" start end ms
  shift
  "$@" > /dev/null || true
  for _ in $(seq 15); do
    start=$(date +%s%N)
    "$@" > /dev/null || true
    end=$(date +%s%N)
    ms=$(( (end - start) / 1000000 ))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  printf '%-40s %6d ms\n' "$label" "$best"
}

if command -v hyperfine > /dev/null; then
  hyperfine -N --warmup 3 --runs 20 \
    "$check $work/script.kez" "wc -w $work/script.kez"
  hyperfine -N --warmup 3 --runs 20 \
    "$check $work/names10.kez" "$check $work/names100000.kez"
else
  best_of "kez-check" "$check" "$work/script.kez"
  best_of "wc -w" wc -w "$work/script.kez"
  best_of "kez-check, 10 names" "$check" "$work/names10.kez"
  best_of "kez-check, 100000 names" "$check" "$work/names100000.kez"
fi

if [ -x /usr/bin/time ]; then
  /usr/bin/time -f "kez-check peak memory: %M KB" "$check" "$work/script.kez" > /dev/null
  /usr/bin/time -f "kez-check peak memory, 100000 names: %M KB" "$check" "$work/names100000.kez" > /dev/null
fi
