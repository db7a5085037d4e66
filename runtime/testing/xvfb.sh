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
