#!/usr/bin/env bash
# desktop_cpu.sh SECONDS PROGRAM X1 Y1 X2 Y2: the program's desktop window under Xvfb while
# what the drag from X1, Y1 to X2, Y2 (client-area pixels) set moving flies, for bench.mjs,
# which reads the program and the drag from the program's use.json (bench.flight) and prints
# this beside the browser's figures. The program is its own binary with the benchmark probes
# preloaded (their tick log tells that it did move). One line: the program's and the X
# server's CPU as shares of one core, and the ticks counted. The X server draws what the
# program sends it, as the browser's GPU process does, so both are counted.
set -euo pipefail
[ $# -eq 6 ] || { echo "usage: desktop_cpu.sh SECONDS PROGRAM X1 Y1 X2 Y2" >&2; exit 2; }
seconds=$1 program=$2
shift 2
root=$(cd "$(dirname "$0")/../../.." && pwd)
build=${RT_BENCH_BUILD:-$root/build/release}
source "$root/runtime/testing/xvfb.sh"
cmake --build "$build" -j "${RT_JOBS:-4}" --target rt_bench_preload "$program" >/dev/null
hz=$(getconf CLK_TCK)

work=$(mktemp -d)
xvfb_pid= program_pid=
stop() { # stop PID: ends a process this script started
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
cleanup() {
    [ -z "$program_pid" ] || stop "$program_pid"
    [ -z "$xvfb_pid" ] || stop "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT

rt_xvfb_start "$work"
xvfb_pid=$RT_XVFB_PID
env RT_TICK_LOG="$work/ticks" QT_QPA_PLATFORM=xcb LD_PRELOAD="$build/runtime/qt/librt_bench_preload.so" \
    "$build/bin/$program" >/dev/null 2>&1 &
program_pid=$!
window=$(xdotool search --sync --onlyvisible --pid "$program_pid" | head -n1)
sleep 0.5 # let it map and paint once
xdotool mousemove --sync --window "$window" "$1" "$2" mousedown 1
xdotool mousemove --sync --window "$window" "$3" "$4" mouseup 1

ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; } # utime + stime
sleep 1
p0=$(ticks "$program_pid")
x0=$(ticks "$xvfb_pid")
t0=$(wc -l <"$work/ticks")
sleep "$seconds"
p1=$(ticks "$program_pid")
x1=$(ticks "$xvfb_pid")
t1=$(wc -l <"$work/ticks")
awk -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v hz="$hz" -v s="$seconds" -v n=$((t1 - t0)) \
    'BEGIN { printf "%.4f %.4f %d\n", p / hz / s, x / hz / s, n }'
