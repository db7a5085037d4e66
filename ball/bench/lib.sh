# Shared by the ball benchmarks: an Xvfb of their own, a program started on it, and a throw
# made with real pointer events. Sourced, not run.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$root/runtime/testing/xvfb.sh"
BALL_BUILD=${BALL_BUILD:-$root/build/release}
cmake --build "$BALL_BUILD" --target bounceball_bench Micek_bench >/dev/null
rt_program_session

start_xvfb() { rt_session_xvfb; }
stop() { rt_stop "$1"; }

# start_program NAME [VAR=value...]: starts build/bin/NAME on the display, waits for its window.
start_program() {
    local name=$1
    shift
    rt_session_program "$BALL_BUILD/bin/$name" "$@"
}

# throw_ball DX DY: a press on the form away from the ball, a drag to the ball's centre
# (298, 130 pixels as laid out) plus DX, DY, and the release.
throw_ball() {
    xdotool mousemove --sync --window "$window" 100 300 mousedown 1
    xdotool mousemove --sync --window "$window" $((298 + $1)) $((130 + $2)) mouseup 1
}

# CPU time of the program so far, in clock ticks (utime + stime).
cpu_ticks() { rt_cpu_ticks "$program_pid"; }
