#!/usr/bin/env bash
# tools/soak.sh [seconds]: each program in a real window on an X server of its own (Xvfb),
# driven by real pointer and key events (XTEST, through xdotool) for 60 seconds, its
# resident memory (VmRSS) read once a second. The gestures are each program's own, from its
# use.json; a program that declares a repeat there (one button clicked again and again, as
# a pyramid of 73 rows rebuilt 1000 times) runs it too, in another window of its own, marked
# with a star. Prints one line a program: the memory after the first 5 s, the largest after
# it, at the end, and the growth; fails when a program died or grew by 1 MiB or more after
# its first 5 s.
#
# RT_BUILD names the build directory (build/release by default); the programs are built
# there first. The events come from a fixed seed (RT_SOAK_SEED, 1 by default); RT_SOAK_REPEATS
# sets how many times a repeat clicks.
source "$(dirname "$0")/setup.sh"
source "$RT_ROOT/runtime/testing/xvfb.sh"
rt_install_packages RT_RUN_PACKAGES RT_TEST_PACKAGES
set +euo pipefail # a gesture that misses, or a program killed at the end, stops nothing

seconds=${1:-60}
build=${RT_BUILD:-$RT_ROOT/build/release}
seed=${RT_SOAK_SEED:-1}
mapfile -t programs < <(rt_programs | awk '{ print $1 }')
limit_kb=1024

rt_configure "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target "${programs[@]}" desktop_soak_gestures >/dev/null || exit 1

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

# One gesture of each program: what a user does in it, anywhere in and about its window, as
# its use.json declares (desktop_soak_gestures gives them with the controls' places). A
# program with none declared gets clicks, drags and keys anywhere.
gesture_any() {
    case $(rnd 4) in
    0) drag $(rnd 640) $(rnd 480) $(rnd 640) $(rnd 480) "$(button)" ;;
    1) xdotool key Tab space ;;
    *) click_at $(rnd 640) $(rnd 480) "$(button)"; dismiss ;;
    esac
}
# A number as declared, or one drawn from a range "a..b".
pick() {
    if [[ $1 == *..* ]]; then
        local lo=${1%..*} hi=${1#*..}
        echo $((lo + $(rnd $((hi - lo + 1)))))
    else
        echo "${1%.*}"
    fi
}
# A text as declared, each "{a..b}" in it a number drawn from the range.
fill() {
    local text=$1
    while [[ $text =~ \{(-?[0-9]+\.\.-?[0-9]+)\} ]]; do
        text=${text/"${BASH_REMATCH[0]}"/$(pick "${BASH_REMATCH[1]}")}
    done
    printf %s "$text"
}
# play_step BUTTON WORDS...: one step of a declared gesture.
play_step() {
    local b=$1 verb=$2
    shift 2
    case $verb in
    clickAt) click_at "$(pick "$1")" "$(pick "$2")" "$b" ;;
    type) type_into "$1" "$2" "$(fill "${3-}")" ;;
    drag) drag "$(pick "$1")" "$(pick "$2")" "$(pick "$3")" "$(pick "$4")" "$b" ;;
    press) xdotool mousemove $(at "$(pick "$1")" "$(pick "$2")") mousedown "$b" ;;
    move) xdotool mousemove $(at "$(pick "$1")" "$(pick "$2")") ;;
    release) xdotool mousemove $(at "$(pick "$1")" "$(pick "$2")") mouseup "$b" ;;
    advance) xdotool sleep "$(awk -v ms="$1" 'BEGIN { print ms / 1000 }')" ;;
    esac
}
# load_gestures FILE: the declared gestures into GESTURES (one line each) and their weights.
load_gestures() {
    GESTURES=() WEIGHTS=() TOTAL=0
    local kind weight rest
    while IFS=$'\t' read -r kind weight rest; do
        [ "$kind" = gesture ] || continue
        GESTURES+=("$rest")
        WEIGHTS+=("$weight")
        TOTAL=$((TOTAL + weight))
    done <"$1"
}
# One declared gesture, drawn by weight; then any message box it opened is dismissed.
gesture_declared() {
    local r=$(rnd "$TOTAL") i=0
    while [ "$r" -ge "${WEIGHTS[$i]}" ]; do
        r=$((r - WEIGHTS[i]))
        i=$((i + 1))
    done
    local any steps step words
    IFS=$'\t' read -r -a steps <<<"${GESTURES[$i]}"
    any=${steps[0]}
    local b=1
    [ "$any" = 1 ] && b=$(button)
    for step in "${steps[@]:1}"; do
        IFS=$'\x1f' read -r -a words <<<"$step"
        play_step "$b" "${words[@]}"
    done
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
    local gesture=gesture_any
    load_gestures "$work/$name.gestures"
    [ "$TOTAL" -gt 0 ] && gesture=gesture_declared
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

# A program's repeat, where its use.json declares one: after the setup, one control clicked
# again and again through the real pointer.
repeat() { # name
    local name=$1 samples=$work/$1-repeat.rss kind times x y about
    IFS=$'\t' read -r kind times x y about < <(grep '^repeat' "$work/$name.gestures")
    times=${RT_SOAK_REPEATS:-$times}
    start_x || return 1
    launch "$name" || { kill "$XVFB_PID"; return 1; }
    sample "$PID" "$samples" &
    local steps step words
    IFS=$'\t' read -r -a steps < <(grep '^setup' "$work/$name.gestures" | cut -f2-)
    for step in "${steps[@]}"; do
        IFS=$'\x1f' read -r -a words <<<"$step"
        play_step 1 "${words[@]}"
    done
    local started=$SECONDS
    for _ in $(seq $((times / 10))); do
        xdotool mousemove $(at "$x" "$y") click --repeat 10 --delay 40 1
    done
    # The clicks are queued; the last one is done when the program goes idle.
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
    report "$name*" "$samples" "$alive" \
        "  ($((times / 10 * 10)) $about in ${took} s, $((last / ticks)) s of CPU)"
}

echo "program     after 5 s  largest    at end     growth"
status=0
for p in "${programs[@]}"; do
    QT_QPA_PLATFORM=offscreen "$build/bin/desktop_soak_gestures" "$p" >"$work/$p.gestures" 2>/dev/null
    soak "$p" >"$work/$p.out" 2>&1 &
    if grep -q '^repeat' "$work/$p.gestures"; then
        repeat "$p" >"$work/$p-repeat.out" 2>&1 &
    fi
done
for job in $(jobs -p); do
    wait "$job" || status=1
done
cat "$work"/*.out
exit $status
