#!/usr/bin/env bash
# Whole-process time of kez-check against `LC_ALL=C wc -w` on the same
# generated script of 1,000,000 realistic lines, side by side, then kez-check
# on scripts of the same length with 10 and with 100,000 declared names, and
# kez-check's peak memory, also on a script whose report is 7 times as long
# as the script itself. The scripts are generated into a temporary folder
# and removed afterwards.
#
# Usage: bench/compare_wc.sh [BUILD_DIR [RUNS]]   (default: build 21)
# The medians of RUNS alternated runs.
set -euo pipefail

. "$(dirname "$0")/side_by_side.sh"
kez_check_bench "${1:-build}" "${2:-21}"
"$make_script" 1000000 > "$work/script.kez"
"$make_script" 1000000 10 > "$work/names10.kez"
"$make_script" 1000000 100000 > "$work/names100000.kez"
for f in script names10 names100000; do
  echo "$f.kez: $(wc -l < "$work/$f.kez") lines, $(stat -c %s "$work/$f.kez") bytes"
done
echo "(the 100000 declarations make names100000.kez longer: compare time per byte)"

export LC_ALL=C

alternate "$runs" "kez-check" "$check $work/script.kez" "wc -w" "wc -w $work/script.kez"
alternate "$runs" "kez-check, 10 names" "$check $work/names10.kez" \
  "kez-check, 100000 names" "$check $work/names100000.kez"

if [ -x /usr/bin/time ]; then
  /usr/bin/time -f "kez-check peak memory: %M KB" "$check" "$work/script.kez" > /dev/null
  /usr/bin/time -f "kez-check peak memory, 100000 names: %M KB" "$check" "$work/names100000.kez" > /dev/null
  # A report far longer than the script: 8,000,000 faults on one line.
  awk 'BEGIN { for (i = 0; i < 8000000; i++) printf "(int x 5) " }' > "$work/redeclared.kez"
  /usr/bin/time -f "kez-check peak memory, 80 MB of (int x 5), 8,000,000 faults: %M KB" \
    "$check" "$work/redeclared.kez" > /dev/null || true
fi
