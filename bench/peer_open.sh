#!/usr/bin/env bash
# Opens one script in kez-editor and in a peer editor (kate by default) under
# one Xvfb display, alternating, and prints for each run: the time from the
# start to the script's window on screen, the time to idle (no CPU time used
# for a quiet spell), and the memory (resident set) at idle. Medians close
# the report.
#
#   bench/peer_open.sh BUILD SCRIPT [RUNS] [PEER...]
#
# Each run gets empty settings, cache and runtime folders, so that neither
# program restores a session or hands the file to a running copy.
set -euo pipefail

build=${1:?usage: peer_open.sh BUILD SCRIPT [RUNS] [PEER...]}
script=$(realpath "${2:?usage: peer_open.sh BUILD SCRIPT [RUNS] [PEER...]}")
runs=${3:-5}
shift $(( $# < 3 ? $# : 3 ))
peer=("$@")
[ ${#peer[@]} -gt 0 ] || peer=(kate -n)
editor=$(realpath "$build/app/kez-editor")
name=$(basename "$script" .kez)
quiet_ms=500

work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
display=:$(( 90 + RANDOM % 100 ))
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
export DISPLAY=$display
unset QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME

now_ms() { date +%s%3N; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
window_up() { xwininfo -root -tree 2>/dev/null | grep -F "$name" | grep -qv '1x1+'; }

# measure LABEL CMD...: prints "LABEL window_ms idle_ms rss_mib".
measure() {
    local label=$1
    shift
    local home="$work/home-$label-$RANDOM"
    mkdir -p "$home/config" "$home/cache" "$home/data" "$home/runtime"
    chmod 700 "$home/runtime"
    local t0 t_window="" last_change ticks last_ticks=-1 pid
    t0=$(now_ms)
    HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" \
        XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/runtime" \
        "$@" "$script" >/dev/null 2>&1 &
    pid=$!
    last_change=$t0
    while :; do
        local t
        t=$(now_ms)
        [ -n "$t_window" ] || { window_up && t_window=$((t - t0)); }
        ticks=$(cpu_ticks "$pid")
        if [ "$ticks" != "$last_ticks" ]; then
            last_ticks=$ticks
            last_change=$t
        elif [ -n "$t_window" ] && [ $((t - last_change)) -ge $quiet_ms ]; then
            break
        fi
        [ $((t - t0)) -lt 120000 ] || break
        sleep 0.02
    done
    local rss
    rss=$(awk '/VmRSS/ {printf "%.0f", $2 / 1024}' "/proc/$pid/status")
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo "$label ${t_window:-none} $((last_change - t0)) $rss"
}

{
    for ((i = 0; i < runs; i++)); do
        measure kez-editor "$editor"
        measure peer "${peer[@]}"
    done
} | tee "$work/runs.txt"

median() { sort -n | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
echo "medians over $runs runs of $(basename "$script") ($(stat -c %s "$script") bytes):"
for label in kez-editor peer; do
    printf '  %-10s window %6s ms   idle %6s ms   memory %5s MiB\n' "$label" \
        "$(awk -v l=$label '$1 == l {print $2}' "$work/runs.txt" | median)" \
        "$(awk -v l=$label '$1 == l {print $3}' "$work/runs.txt" | median)" \
        "$(awk -v l=$label '$1 == l {print $4}' "$work/runs.txt" | median)"
done
echo "  peer: ${peer[*]}"
