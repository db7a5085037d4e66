#!/usr/bin/env bash
# desktop_cpu.sh SECONDS: bounceball's desktop window under Xvfb while its ball flies, for
# bench.mjs, which prints it beside the browser's figures. One line: the program's and the
# X server's CPU as shares of one core, and the ticks counted. The X server draws what the
# program sends it, as the browser's GPU process does, so both are counted.
source "$(dirname "$0")/../../../ball/bench/lib.sh"
seconds=${1:-10}
hz=$(getconf CLK_TCK)
xvfb_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$xvfb_pid/stat"; }

start_xvfb
start_program bounceball_bench RT_TICK_LOG="$work/ticks"
throw_ball 160 120 # 20, 15 pixels a tick, as the browser's throw
sleep 1
p0=$(cpu_ticks)
x0=$(xvfb_ticks)
t0=$(wc -l <"$work/ticks")
sleep "$seconds"
p1=$(cpu_ticks)
x1=$(xvfb_ticks)
t1=$(wc -l <"$work/ticks")
awk -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v hz="$hz" -v s="$seconds" -v n=$((t1 - t0)) \
    'BEGIN { printf "%.4f %.4f %d\n", p / hz / s, x / hz / s, n }'
