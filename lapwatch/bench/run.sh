#!/usr/bin/env bash
# bench/run.sh [build dir] [idle seconds] [fidelity seconds]: builds lapwatch and its window
# benchmark in a release build and runs it (about two minutes with the defaults).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/release}
[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target lapwatch lapwatch_bench >/dev/null
exec "$build/bin/lapwatch_bench" "${2:-30}" "${3:-60}"
