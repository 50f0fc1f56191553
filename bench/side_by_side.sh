# Shell helpers of the side-by-side benchmarks; sourced, not run.
#
# need_built BUILD_DIR TOOL...: stops the script unless every TOOL (a path)
# is built.
#
# alternate RUNS LABEL_A "COMMAND A" LABEL_B "COMMAND B": runs the two
# commands in turn RUNS times (after one warm-up run each), their output
# thrown away, and prints each one's median wall time and the ratio A / B.
# Sets MEDIAN_A and MEDIAN_B (ms).
#
# kez_check_bench BUILD_DIR RUNS: the start of the kez-check benchmarks. Sets
# build and runs, check and make_script (kez-check and the script generator
# of that build), stops unless both are built, and sets work to a temporary
# folder that is removed when the script exits.

# A run's time is taken by bench/wall_time when need_built has found it in
# the build (set WALL_TIME to its path): from the command's start to its end,
# so that the shell's own work to start the command (expanding a list of a
# thousand files takes it longer than some runs) stays out of the figure.
# Without it, the shell reads its own clock (bash 5's EPOCHREALTIME) around
# the command: a `date` started for it would add its own start-up, a
# millisecond or more, to every run.
WALL_TIME=${WALL_TIME:-}

run_ms() {  # run_ms COMMAND: one run's wall time in ms, three decimals
  local start end
  if [ -n "$WALL_TIME" ]; then
    eval "\"\$WALL_TIME\" $1"
    return
  fi
  start=${EPOCHREALTIME/[.,]/}
  eval "$1" > /dev/null 2>&1 || true
  end=${EPOCHREALTIME/[.,]/}
  awk -v us=$(( 10#$end - 10#$start )) 'BEGIN { printf "%.3f\n", us / 1e3 }'
}

median_of() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

alternate() {
  local runs=$1 label_a=$2 command_a=$3 label_b=$4 command_b=$5 a=() b=()
  run_ms "$command_a" > /dev/null
  run_ms "$command_b" > /dev/null
  for _ in $(seq "$runs"); do
    a+=("$(run_ms "$command_a")")
    b+=("$(run_ms "$command_b")")
  done
  MEDIAN_A=$(printf '%s\n' "${a[@]}" | median_of)
  MEDIAN_B=$(printf '%s\n' "${b[@]}" | median_of)
  printf '%-32s %10s ms (median of %d alternated runs)\n' "$label_a" "$MEDIAN_A" "$runs"
  printf '%-32s %10s ms\n' "$label_b" "$MEDIAN_B"
  awk -v a="$MEDIAN_A" -v b="$MEDIAN_B" -v l="$label_a / $label_b" 'BEGIN { printf "%-32s %10.2f\n", l, a / b }'
}

kez_check_bench() {
  build=$1
  runs=$2
  check=$build/cli/kez-check
  make_script=$build/bench/make_script
  need_built "$build" "$check" "$make_script"
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
}

need_built() {
  local build=$1 tool
  shift
  for tool in "$@"; do
    [ -x "$tool" ] || { echo "$(basename "$0"): $tool not built (cmake --build $build)" >&2; exit 2; }
  done
  if [ -z "$WALL_TIME" ] && [ -x "$build/bench/wall_time" ]; then
    WALL_TIME=$build/bench/wall_time
  fi
}
