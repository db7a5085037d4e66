#!/usr/bin/env bash
# Startup benchmark: time from process start to the first painted frame, and peak memory
# (max RSS), of carcrash beside a bare Qt window with one button, both started the same way
# in one Xvfb in the same run, alternating. Prints the medians and carcrash / baseline.
#
#   carcrash/bench/startup.sh [BUILD_DIR] [RUNS]     (default: build/release, 21 runs)
#
# The build directory must be configured with RT_BENCHMARKS=ON (the default).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$root/build/release}
runs=${2:-21}
cmake --build "$build" --target carcrash_bench carcrash_bench_baseline >/dev/null

for tool in Xvfb /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "startup.sh: $tool is not installed" >&2; exit 2; }
done

work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" \
    >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
[ -s "$work/display" ] || { echo "startup.sh: Xvfb did not start" >&2; exit 2; }
display=:$(head -n1 "$work/display")

# One run: prints "milliseconds-to-first-frame max-rss-KiB".
measure() {
    local start end
    start=$(date +%s%N)
    env DISPLAY="$display" QT_QPA_PLATFORM=xcb RT_EXIT_AFTER_FIRST_PAINT=1 \
        timeout 20 /usr/bin/time -f %M -o "$work/rss" "$1" >/dev/null 2>&1
    end=$(date +%s%N)
    echo "$(( (end - start) / 1000 )) $(cat "$work/rss")"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

programs=(carcrash_bench carcrash_bench_baseline)
for p in "${programs[@]}"; do
    measure "$build/bin/$p" >/dev/null # warm the caches once
    : >"$work/$p"
done
for _ in $(seq "$runs"); do
    for p in "${programs[@]}"; do
        measure "$build/bin/$p" >>"$work/$p"
    done
done

t_app=$(cut -d' ' -f1 "$work/carcrash_bench" | median)
t_base=$(cut -d' ' -f1 "$work/carcrash_bench_baseline" | median)
m_app=$(cut -d' ' -f2 "$work/carcrash_bench" | median)
m_base=$(cut -d' ' -f2 "$work/carcrash_bench_baseline" | median)
awk -v ta="$t_app" -v tb="$t_base" -v ma="$m_app" -v mb="$m_base" -v n="$runs" 'BEGIN {
    printf "carcrash startup, median of %d runs each under Xvfb (target: ratio <= 1.2)\n", n
    printf "%-22s %12s %12s %8s\n", "", "carcrash", "bare Qt", "ratio"
    printf "%-22s %12.1f %12.1f %8.2f\n", "first frame (ms)", ta / 1000, tb / 1000, ta / tb
    printf "%-22s %12d %12d %8.2f\n", "max RSS (KiB)", ma, mb, ma / mb
}'
