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

rt_program_session
rt_session_xvfb
rt_session_program "$build/bin/$program" RT_TICK_LOG="$work/ticks" \
    LD_PRELOAD="$build/runtime/qt/librt_bench_preload.so"
xdotool mousemove --sync --window "$window" "$1" "$2" mousedown 1
xdotool mousemove --sync --window "$window" "$3" "$4" mouseup 1

ticks() { rt_cpu_ticks "$1"; }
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
