#!/usr/bin/env bash
# desktop/tests/orca_greeter.sh [BINDIR]: Orca itself on greeter. In an X server, a session
# bus and an AT-SPI bus of its own, Orca 43 runs with its debug log on; greeter is used with
# real input (a click in the name box, "Eva" typed, a click on "Pozdrav"), and the greeting
# must be among what Orca speaks next, with no flat review. Prints what Orca spoke; exits 0 when the greeting was
# heard, 1 when it was not, 77 when Orca cannot run here.
#
# Not part of ./test: Orca's timing varies from run to run (its start, its speech queue), so
# this is a check for a developer to run after `./run greeter` or a build with tests. It
# installs Debian's orca (and speech-dispatcher) if missing. BINDIR: build/release/bin.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
bindir=${1:-$root/build/release/bin}
RT_PACKAGES=(orca speech-dispatcher xvfb xdotool dbus-daemon at-spi2-core)
source "$root/tools/setup.sh"
rt_install_packages
set +e +o pipefail # the waits below test and retry
source "$root/runtime/testing/xvfb.sh"
[ -x "$bindir/greeter" ] || { echo "no $bindir/greeter: build it first (./run greeter)"; exit 77; }

tmp=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    sleep 0.5
    for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done
    rm -rf "$tmp"
}
trap cleanup EXIT
# Orca's settings and the buses' sockets are this run's own.
export XDG_RUNTIME_DIR=$tmp HOME=$tmp
unset AT_SPI_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS
dbus-daemon --session --nofork --print-address=1 >"$tmp/bus" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$tmp/bus" ] && break; sleep 0.1; done
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$tmp/bus")
export DBUS_SESSION_BUS_ADDRESS
/usr/libexec/at-spi-bus-launcher >/dev/null 2>&1 &
pids+=($!)
rt_xvfb_start "$tmp" || exit 77
pids+=("$RT_XVFB_PID")

# Speech goes nowhere (no sound device here): speech-dispatcher with a module that says
# nothing, while Orca's log keeps every utterance.
mkdir -p "$HOME/.config/speech-dispatcher/modules"
printf '%s\n' 'AudioOutputMethod "libao"' 'AddModule "silent" "sd_generic" "silent.conf"' \
    'DefaultModule silent' >"$HOME/.config/speech-dispatcher/speechd.conf"
printf '%s\n' 'GenericExecuteSynth "true"' 'AddVoice "en" "MALE1" "en"' \
    >"$HOME/.config/speech-dispatcher/modules/silent.conf"
speech-dispatcher --spawn -t 600 >/dev/null 2>&1
pids+=($(cat "$XDG_RUNTIME_DIR/speech-dispatcher/pid/speech-dispatcher.pid" 2>/dev/null))

log=$tmp/orca.log
orca --debug-file "$log" -u "$tmp/orca-prefs" >/dev/null 2>&1 &
pids+=($!)
spoken() { grep -a "SPEECH OUTPUT" "$log" 2>/dev/null | grep -av "SPEECH OUTPUT: 'tab '"; }
# Waits (at most $2 tenths of a second) until Orca has spoken more than $1 lines; then
# prints the last.
next_speech() {
    for _ in $(seq "${2:-100}"); do
        if [ "$(spoken | wc -l)" -gt "$1" ]; then
            sleep 0.3 # the rest of the utterance
            spoken | tail -n1
            return 0
        fi
        sleep 0.1
    done
    return 1
}
next_speech 0 300 >/dev/null || { echo "Orca did not start speaking"; exit 77; }

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$bindir/greeter" >/dev/null 2>&1 &
pids+=($!)
win=$(xdotool search --sync --onlyvisible --pid "${pids[-1]}" | head -n1)
n=$(spoken | wc -l)
xdotool windowfocus --sync "$win"
next_speech "$n" >/dev/null # the window and its focused control, as Orca meets them
# The name typed into its box and "Pozdrav" pressed, with the pointer at their places in
# the layout (greeter/form1.h: the box's and the button's centres, in pixels).
xdotool mousemove --window "$win" 164 100 click 1
next_speech "$(spoken | wc -l)" 30 >/dev/null
xdotool type --delay 50 Eva
sleep 1
n=$(spoken | wc -l)
xdotool mousemove --window "$win" 180 168 click 1
heard=0
for _ in $(seq 400); do
    spoken | tail -n +$((n + 1)) | grep -aq "Eva" && { heard=1; break; }
    sleep 0.1
done
sleep 0.5
echo "What Orca spoke after the press on Pozdrav:"
spoken | tail -n +$((n + 1)) | sed "s/.*SPEECH OUTPUT: //"
if [ $heard -eq 1 ]; then
    echo "ok: the greeting was spoken as it appeared"
    exit 0
fi
echo "FAIL: the greeting was not spoken"
exit 1
