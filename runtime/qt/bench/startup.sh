#!/usr/bin/env bash
# Start-up benchmark: time from process start to the window's first mapping (its first expose)
# and to its first painted frame, and peak memory (max RSS), of every program in programs.list
# beside a bare Qt window with one button, all started the same way in one Xvfb in the same
# run, in turn, round after round. The programs are their own binaries with the benchmark
# probes preloaded (they end after the first paint). Prints the medians and the ratios.
#
#   runtime/qt/bench/startup.sh [BUILD_DIR] [RUNS]     (default: build/release, 9 runs)
#
# The build directory must be configured with RT_BENCHMARKS=ON (the default).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
build=${1:-$root/build/release}
runs=${2:-9}
limit=1.2

mapfile -t programs < <(awk '!/^#/ && NF { print $1 }' "$root/programs.list")
cmake --build "$build" --target rt_bench_preload rt_bench_baseline "${programs[@]}" >/dev/null
preload=$build/runtime/qt/librt_bench_preload.so

for tool in Xvfb /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "startup.sh: $tool is not installed" >&2; exit 2; }
done

work=$(mktemp -d)
source "$root/runtime/testing/xvfb.sh"
trap 'kill $RT_XVFB_PID 2>/dev/null; rm -rf "$work"' EXIT
rt_xvfb_start "$work" || exit 2
display=$DISPLAY

# One run of a binary: appends "microseconds-to-mapped microseconds-to-first-frame
# max-rss-KiB" to $work/NAME.
measure() {
    local start end
    rm -f "$work/exposed"
    start=$(date +%s%N)
    if ! env DISPLAY="$display" QT_QPA_PLATFORM=xcb RT_EXIT_AFTER_FIRST_PAINT=1 \
        RT_EXPOSED_LOG="$work/exposed" timeout 20 /usr/bin/time -f %M -o "$work/rss" \
        env LD_PRELOAD="$preload" "$1" >/dev/null 2>&1; then
        echo "startup.sh: $1 did not end after its first paint" >&2
        exit 1
    fi
    end=$(date +%s%N)
    echo "$(($(cat "$work/exposed") - start / 1000)) $(((end - start) / 1000))" \
        "$(tail -n1 "$work/rss")" >>"$work/$2"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

names=(baseline "${programs[@]}")
binary() { [ "$1" = baseline ] && echo "$build/bin/rt_bench_baseline" || echo "$build/bin/$1"; }
for name in "${names[@]}"; do
    measure "$(binary "$name")" warm # the caches warmed once
done
for _ in $(seq "$runs"); do
    for name in "${names[@]}"; do
        measure "$(binary "$name")" "$name"
    done
done

# The medians of a column of NAME's runs, and of that column over the baseline's run of the
# same round, which the load of the machine in that round touches alike.
column() { cut -d' ' -f"$2" "$work/$1" | median; }
ratio() { paste -d' ' "$work/$1" "$work/baseline" | awk -v c="$2" '{ print $c / $(c + 3) }' | median; }
printf 'Start-up, median of %d runs each under Xvfb; ratio: the median of program / bare Qt\n' "$runs"
printf 'window in the same round (limit %s x)\n' "$limit"
printf '%-12s %15s %15s %17s\n' "" "mapped" "first frame" "max RSS"
status=0
for name in "${names[@]}"; do
    awk -v n="$name" -v l="$limit" \
        -v m="$(column "$name" 1)" -v rm="$(ratio "$name" 1)" \
        -v f="$(column "$name" 2)" -v rf="$(ratio "$name" 2)" \
        -v r="$(column "$name" 3)" -v rr="$(ratio "$name" 3)" 'BEGIN {
        ok = rm <= l && rf <= l && rr <= l
        printf "%-12s %6.1f ms %5.2fx %6.1f ms %5.2fx %7d KiB %5.2fx   %s\n", n, m / 1000, rm,
            f / 1000, rf, r, rr, ok ? "ok" : "OVER"
        exit !ok
    }' || status=1
done
exit $status
