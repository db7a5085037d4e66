# Sourced by whatever needs an X server of its own (the tests' XvfbSession, the benchmarks,
# the soak): the one place that starts Xvfb. Needs bash.

# rt_xvfb_server [WIDTHxHEIGHT]: becomes an Xvfb on the first free display, and prints that
# display's number as its first line.
rt_xvfb_server() {
    exec Xvfb -displayfd 1 -screen 0 "${1:-1280x1024}x24" -nolisten tcp -noreset 2>/dev/null
}

# rt_xvfb_start DIR [WIDTHxHEIGHT]: starts one in the background, waits for it (20 s at
# most), exports DISPLAY and sets RT_XVFB_PID; DIR holds its display file.
rt_xvfb_start() {
    local file=$1/display.$BASHPID
    (rt_xvfb_server "${2:-}") >"$file" &
    RT_XVFB_PID=$!
    for _ in $(seq 200); do
        [ -s "$file" ] && break
        sleep 0.1
    done
    [ -s "$file" ] || { echo "Xvfb did not start" >&2; return 1; }
    export DISPLAY=":$(head -n1 "$file")"
}

# rt_program_session: for a script that runs a program on an X server of its own (the
# benchmarks): a work directory ($work), and on exit the program ($program_pid) and the X
# server ($xvfb_pid) it started are ended and the directory goes.
rt_program_session() {
    work=$(mktemp -d)
    xvfb_pid= program_pid=
    trap rt_program_session_end EXIT
}
rt_stop() { # rt_stop PID: ends a process this script started
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
rt_program_session_end() {
    [ -z "$program_pid" ] || rt_stop "$program_pid"
    [ -z "$xvfb_pid" ] || rt_stop "$xvfb_pid"
    rm -rf "$work"
}
# rt_session_xvfb: the session's X server, started.
rt_session_xvfb() {
    rt_xvfb_start "$work"
    xvfb_pid=$RT_XVFB_PID
}
# rt_session_program BINARY [VAR=value...]: starts BINARY on the session's display with Qt's
# X11 platform and waits for its window ($window), mapped and painted once.
rt_session_program() {
    local binary=$1
    shift
    env "$@" QT_QPA_PLATFORM=xcb "$binary" >/dev/null 2>&1 &
    program_pid=$!
    window=$(xdotool search --sync --onlyvisible --pid "$program_pid" | head -n1)
    sleep 0.5 # let it map and paint once
}
# rt_cpu_ticks PID: its CPU time so far, in clock ticks (utime + stime).
rt_cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }
