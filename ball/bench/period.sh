#!/usr/bin/env bash
# The tick period of a flying ball in the real window under Xvfb, from the program's tick
# log (RT_TICK_LOG of the benchmark build): median and 99th percentile over 10 s, for both programs.
#   ball/bench/period.sh         (BALL_BUILD=<build dir> to measure another build)
source "$(dirname "$0")/lib.sh"
seconds=${SECONDS_EACH:-10}

measure() {
    local name=$1 interval=$2
    start_xvfb
    start_program "${name}_bench" RT_TICK_LOG="$work/$name.ticks"
    throw_ball 160 120
    sleep $((seconds + 1))
    stop "$program_pid"; program_pid=
    stop "$xvfb_pid"; xvfb_pid=
    # The periods of the last $seconds seconds, in milliseconds, sorted.
    awk -v span="$seconds" '{ t[NR] = $1 } END {
        for (i = NR; i > 1 && t[NR] - t[i - 1] <= span * 1e6; --i) print (t[i] - t[i - 1]) / 1000
    }' "$work/$name.ticks" | sort -n >"$work/$name.periods"
    awk -v name="$name" -v interval="$interval" '{ p[NR] = $1 } END {
        median = NR % 2 ? p[(NR + 1) / 2] : (p[NR / 2] + p[NR / 2 + 1]) / 2
        i99 = int(0.99 * NR + 0.999999); if (i99 < 1) i99 = 1
        printf "%-10s Interval %d ms: %d periods, median %.3f ms (%+.3f), p99 %.3f ms (%+.3f), max %.3f ms\n",
            name, interval, NR, median, median - interval, p[i99], p[i99] - interval, p[NR]
    }' "$work/$name.periods"
}

echo "tick period in the real window under Xvfb, over ${seconds} s (target: median within 1 ms, p99 within 5 ms)"
measure bounceball 25
measure Micek 50
