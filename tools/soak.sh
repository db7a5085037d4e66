#!/usr/bin/env bash
# tools/soak.sh [seconds]: each program in a real window on an X server of its own (Xvfb),
# driven by real pointer and key events (XTEST, through xdotool) for 60 seconds, its
# resident memory (VmRSS) read once a second. Then brickfall rebuilds a pyramid of 73 rows
# 1000 times in its window. Prints one line a program: the memory after the first 5 s, the
# largest after it, at the end, and the growth; fails when a program died or grew by 1 MiB
# or more after its first 5 s.
#
# RT_BUILD names the build directory (build/release by default); the programs are built
# there first. The events come from a fixed seed (RT_SOAK_SEED, 1 by default).
source "$(dirname "$0")/setup.sh"
source "$RT_ROOT/runtime/testing/xvfb.sh"
rt_install_packages RT_RUN_PACKAGES RT_TEST_PACKAGES
set +euo pipefail # a gesture that misses, or a program killed at the end, stops nothing

seconds=${1:-60}
build=${RT_BUILD:-$RT_ROOT/build/release}
seed=${RT_SOAK_SEED:-1}
rebuilds=${RT_SOAK_REBUILDS:-1000}
mapfile -t programs < <(rt_programs | awk '{ print $1 }')
limit_kb=1024

rt_configure "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target "${programs[@]}" >/dev/null || exit 1

work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT

# --- One program on one X server -----------------------------------------------------------

# start_x: an Xvfb of its own; sets DISPLAY and XVFB_PID.
start_x() {
    rt_xvfb_start "$work" || return 1
    XVFB_PID=$RT_XVFB_PID
}

# launch NAME: starts the program and waits for its window; sets PID, OX, OY (the client
# area's top left on the screen).
launch() {
    QT_QPA_PLATFORM=xcb "$build/bin/$1" >/dev/null 2>&1 &
    PID=$!
    local window
    for _ in $(seq 100); do
        window=$(xdotool search --onlyvisible --pid "$PID" 2>/dev/null | head -1)
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || { echo "$1: no window" >&2; return 1; }
    eval "$(xdotool getwindowgeometry --shell "$window")"
    OX=$X OY=$Y WINDOW=$window
    sleep 0.5 # the first paint
}

# Pointer and keys at client-area pixels.
# The screen ends at 0: a point left of or above it is put on its edge.
at() {
    local x=$((OX + $1)) y=$((OY + $2))
    echo "$((x < 0 ? 0 : x)) $((y < 0 ? 0 : y))"
}
click_at() { xdotool mousemove $(at "$1" "$2") click "${3:-1}"; }
drag() { # x1 y1 x2 y2 button
    xdotool mousemove $(at "$1" "$2") mousedown "$5" mousemove $(at $((($1 + $3) / 2)) $((($2 + $4) / 2))) \
        mousemove $(at "$3" "$4") mouseup "$5"
}
type_into() { # x y text: click into a box, select all it holds and type over it
    click_at "$1" "$2"
    xdotool key ctrl+a BackSpace
    printf %s "$3" | xdotool type --delay 2 --file -
}
# Dismisses the message boxes the last gesture opened (the main window stays alone).
dismiss() {
    for _ in $(seq 20); do
        [ "$(xdotool search --onlyvisible --pid "$PID" 2>/dev/null | wc -l)" -le 1 ] && return 0
        xdotool key Return
        sleep 0.05
    done
}
rnd() { echo $((RANDOM % $1)); }
button() { local b=(1 1 1 2 3); echo "${b[$(rnd 5)]}"; }

# One gesture of each program: what a user does in it, anywhere in and about its window.
# A program with no gesture of its own here gets clicks, drags and keys anywhere.
gesture_any() {
    case $(rnd 4) in
    0) drag $(rnd 640) $(rnd 480) $(rnd 640) $(rnd 480) "$(button)" ;;
    1) xdotool key Tab space ;;
    *) click_at $(rnd 640) $(rnd 480) "$(button)"; dismiss ;;
    esac
}
gesture_carcrash() {
    case $(rnd 6) in
    0) click_at 80 28 ;;                                                     # Spustit
    *) click_at $(($(rnd 700) - 40)) $(($(rnd 420) - 40)) "$(button)" ;;   # aim the blue car
    esac
}
gesture_brickfall() {
    case $(rnd 8) in
    0) type_into 404 32 "$((1 + $(rnd 30)))"; click_at 568 32 ;;            # build
    1) local refused=(0 abc -3 "" 99999)
       type_into 404 32 "${refused[$(rnd 5)]}"; click_at 568 32; dismiss ;;  # refused
    *) click_at $(rnd 728) $((300 + $(rnd 200))) ;;                        # a brick
    esac
}
gesture_ball() {
    case $(rnd 10) in
    0) click_at 568 24 ;;                                                    # Reset
    *) drag $(rnd 628) $(rnd 411) $(rnd 628) $(rnd 411) "$(button)" ;;      # aim and throw
    esac
}
gesture_bounceball() { gesture_ball; }
gesture_Micek() { gesture_ball; }
gesture_lapwatch() {
    case $(rnd 4) in
    0) click_at 315 255 ;;                                                   # Start/Stop
    1) click_at 108 256 ;;                                                   # Reset/split
    2) drag 228 68 $((200 + $(rnd 60))) $((60 + $(rnd 20))) "$(button)" ;;  # the date, held
    3) xdotool sleep 0.3 ;;                                                  # the clock ticks
    esac
}
gesture_greeter() {
    # Everything but the greeting, which would end the asking for good: the options, names
    # typed and taken back, and Pozdrav with no name, which answers with a message box.
    case $(rnd 4) in
    0) click_at 40 $((32 + 28 * $(rnd 2))) ;;                                 # Den / Noc
    1) click_at 210 $((32 + 28 * $(rnd 2))) ;;                                # Student / Studentka
    2) type_into 164 100 "Jméno $(rnd 1000)" ;;
    3) type_into 164 100 ""; click_at 180 168; dismiss ;;
    esac
}
gesture_Tabulka() {
    type_into 88 207 "Hráč $(rnd 100)"
    case $(rnd 5) in
    0) type_into 248 207 "hodně" ;;
    *) type_into 248 207 "$(($(rnd 200) - 20))" ;;
    esac
    click_at 96 248
    dismiss
}

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null; }

# Reads the memory once a second into a file until the process is gone: "second kB".
sample() {
    local pid=$1 out=$2 t=0
    while kill -0 "$pid" 2>/dev/null; do
        echo "$t $(rss_kb "$pid")" >>"$out"
        sleep 1
        t=$((t + 1))
    done
}

# The figures of one run from its samples: at 5 s, largest after, at the end, growth.
report() { # name samples alive extra
    awk -v name="$1" -v alive="$3" -v extra="$4" -v limit="$limit_kb" '
        $1 >= 5 && $2 != "" { if (!at5) at5 = $2; if ($2 > max) max = $2; last = $2 }
        END {
            growth = max - at5
            ok = alive == "yes" && at5 > 0 && growth < limit
            printf "%-11s %8d kB %8d kB %8d kB %+7d kB  %s%s\n", name, at5, max, last, growth,
                ok ? "flat" : "FAIL", extra
            exit ok ? 0 : 1
        }' "$2"
}

soak() { # name
    local name=$1 samples=$work/$1.rss events=0
    RANDOM=$seed
    start_x || return 1
    launch "$name" || { kill "$XVFB_PID"; return 1; }
    sample "$PID" "$samples" &
    local end=$((SECONDS + seconds))
    local gesture=gesture_$name
    declare -F "$gesture" >/dev/null || gesture=gesture_any
    while [ $SECONDS -lt $end ] && kill -0 "$PID" 2>/dev/null; do
        "$gesture"
        events=$((events + 1))
    done
    local alive=no
    kill -0 "$PID" 2>/dev/null && alive=yes
    kill "$PID" 2>/dev/null
    wait "$PID" 2>/dev/null
    kill "$XVFB_PID"
    report "$name" "$samples" "$alive" "  ($events gestures in ${seconds} s)"
}

# brickfall: 73 rows built again and again through the real button.
rebuild() {
    local samples=$work/rebuild.rss
    start_x || return 1
    launch brickfall || { kill "$XVFB_PID"; return 1; }
    sample "$PID" "$samples" &
    type_into 404 32 73
    local started=$SECONDS
    for _ in $(seq $((rebuilds / 10))); do
        xdotool mousemove $(at 568 32) click --repeat 10 --delay 40 1
    done
    # The clicks are queued; the last build is done when the program goes idle.
    local cpu last=-1
    while cpu=$(awk '{ print $14 + $15 }' "/proc/$PID/stat" 2>/dev/null) && [ "$cpu" != "$last" ]; do
        last=$cpu
        sleep 1
    done
    local took=$((SECONDS - started)) alive=no ticks=$(getconf CLK_TCK)
    kill -0 "$PID" 2>/dev/null && alive=yes
    kill "$PID" 2>/dev/null
    wait "$PID" 2>/dev/null
    kill "$XVFB_PID"
    report "brickfall73" "$samples" "$alive" \
        "  ($rebuilds rebuilds of 2701 bricks in ${took} s, $((last / ticks)) s of CPU)"
}

echo "program     after 5 s  largest    at end     growth"
status=0
for p in "${programs[@]}"; do
    soak "$p" >"$work/$p.out" 2>&1 &
done
[[ " ${programs[*]} " == *" brickfall "* ]] && rebuild >"$work/rebuild.out" 2>&1 &
for job in $(jobs -p); do
    wait "$job" || status=1
done
cat "$work"/*.out
exit $status
