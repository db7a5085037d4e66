# Shared by the ball benchmarks: an Xvfb of their own, a program started on it, and a throw
# made with real pointer events. Sourced, not run.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$root/runtime/testing/xvfb.sh"
BALL_BUILD=${BALL_BUILD:-$root/build/release}
cmake --build "$BALL_BUILD" --target bounceball_bench Micek_bench >/dev/null
work=$(mktemp -d)
xvfb_pid=
program_pid=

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

start_xvfb() {
    rt_xvfb_start "$work"
    xvfb_pid=$RT_XVFB_PID
}

# start_program NAME [VAR=value...]: starts build/bin/NAME on the display, waits for its window.
start_program() {
    local name=$1
    shift
    env "$@" QT_QPA_PLATFORM=xcb "$BALL_BUILD/bin/$name" >/dev/null 2>&1 &
    program_pid=$!
    window=$(xdotool search --sync --onlyvisible --pid "$program_pid" | head -n1)
    sleep 0.5 # let it map and paint once
}

# throw_ball DX DY: a press on the form away from the ball, a drag to the ball's centre
# (298, 130 pixels as laid out) plus DX, DY, and the release.
throw_ball() {
    xdotool mousemove --sync --window "$window" 100 300 mousedown 1
    xdotool mousemove --sync --window "$window" $((298 + $1)) $((130 + $2)) mouseup 1
}

# CPU time of the program so far, in clock ticks (utime + stime).
cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$program_pid/stat"; }
