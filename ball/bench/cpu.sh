#!/usr/bin/env bash
# CPU time of bounceball under Xvfb: 10 s standing (the baseline) and 10 s with the ball
# flying and bouncing at 40 ticks a second, as a share of one core.
#   ball/bench/cpu.sh            (BALL_BUILD=<build dir> to measure another build)
source "$(dirname "$0")/lib.sh"
seconds=${SECONDS_EACH:-10}
hz=$(getconf CLK_TCK)

start_xvfb
# bounceball_bench: the program with the benchmark probes; its tick log tells that the ball
# did fly, and its 40 short writes a second are counted in.
start_program bounceball_bench RT_TICK_LOG="$work/ticks"
before=$(cpu_ticks)
sleep "$seconds"
standing=$(($(cpu_ticks) - before))
throw_ball 160 120 # 20, 15 pixels a tick
sleep 1
before=$(cpu_ticks)
ticks_before=$(wc -l <"$work/ticks")
sleep "$seconds"
flying=$(($(cpu_ticks) - before))
ticks=$(($(wc -l <"$work/ticks") - ticks_before))
awk -v s="$standing" -v f="$flying" -v hz="$hz" -v t="$seconds" -v n="$ticks" 'BEGIN {
    printf "bounceball under Xvfb, %d s each (CPU clock ticks of 1/%d s)\n", t, hz
    printf "  standing (baseline): %5.2f %% of one core\n", 100 * s / hz / t
    printf "  flying:              %5.2f %% of one core, %d ticks  (target <= 2 %%)\n", 100 * f / hz / t, n
}'
