# Shell helpers of the side-by-side benchmarks; sourced, not run.
#
# need_built BUILD_DIR TOOL...: stops the script unless every TOOL (a path)
# is built.
#
# alternate RUNS LABEL_A "COMMAND A" LABEL_B "COMMAND B": runs the two
# commands in turn RUNS times (after one warm-up run each), their output
# thrown away, and prints each one's median wall time and the ratio A / B.
# Sets MEDIAN_A and MEDIAN_B (ms).

# The clock is read by the shell itself (bash 5's EPOCHREALTIME, in
# microseconds), not by a `date` started around the command: that one's own
# start-up, a millisecond or more, would count in every run and flatten the
# ratio of two short commands. A command substitution would fork as well,
# hence no function for it.
run_ms() {  # run_ms COMMAND: one run's wall time in ms, three decimals
  local start end
  if [ -n "${EPOCHREALTIME:-}" ]; then
    start=${EPOCHREALTIME/[.,]/}
    eval "$1" > /dev/null 2>&1 || true
    end=${EPOCHREALTIME/[.,]/}
  else
    start=$(( $(date +%s%N) / 1000 ))
    eval "$1" > /dev/null 2>&1 || true
    end=$(( $(date +%s%N) / 1000 ))
  fi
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

need_built() {
  local build=$1 tool
  shift
  for tool in "$@"; do
    [ -x "$tool" ] || { echo "$(basename "$0"): $tool not built (cmake --build $build)" >&2; exit 2; }
  done
}
