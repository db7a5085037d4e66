#!/usr/bin/env bash
# desktop/tests/orca_check.sh [BINDIR [PROGRAM...]]: Orca itself on the programs (all those of
# programs.list unless named). The AT-SPI events test runs with Orca 43 on its buses: each
# program is used as its use.json's heard moments say, with real input, and every
# announcement must be among what Orca speaks next, with no flat review. What Orca speaks is
# read from what its speech-dispatcher is given to say, not from Orca's debug log, which Orca
# writes through a buffer (its last lines show only once more is logged); RT_ORCA_LOG=FILE
# keeps that log there. Prints what failed; exits 0 when all was spoken, 1 when not, 77 when
# Orca cannot run here (also while another Orca of the same user runs: Orca allows one).
#
# Not part of ./test: Orca's timing varies from run to run (its start, its speech queue), so
# this is a check for a developer to run after a build with tests. It installs Debian's orca
# (and speech-dispatcher) if missing. BINDIR: build/release/bin.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
bindir=${1:-$root/build/release/bin}
RT_PACKAGES=(orca speech-dispatcher xvfb xdotool dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0)
source "$root/tools/setup.sh"
rt_install_packages
exec /usr/bin/python3 "$root/desktop/tests/atspi_events_test.py" --orca "$bindir" "${@:2}"
