#!/usr/bin/env bash
# ./run as a user meets it before anything is built: without a name it lists every program
# of programs.list with its line; a name is taken in any case; an unknown name is refused.
#   run_script_test.sh <source dir>
set -uo pipefail
root=$1
fail() { echo "$1"; exit 1; }

listing=$("$root/run") || fail "./run without a name failed"
while read -r name _ description; do
    grep -qF "  $(printf '%-11s' "$name") $description" <<<"$listing" || fail "not listed: $name"
done < <(grep -v -E '^[[:space:]]*(#|$)' "$root/programs.list")

for asked in micek MICEK Micek mIcEk; do
    [ "$(bash -c 'source "$1/tools/setup.sh"; rt_program_named "$2"' _ "$root" "$asked")" = Micek ] ||
        fail "$asked is not Micek"
done
"$root/run" nosuch >/dev/null 2>"${TMPDIR:-/tmp}/run_test.$$"; status=$?
grep -q "Unknown program 'nosuch'" "${TMPDIR:-/tmp}/run_test.$$" || fail "no message for nosuch"
rm -f "${TMPDIR:-/tmp}/run_test.$$"
[ $status -eq 2 ] || fail "./run nosuch: status $status"
echo "./run lists, finds and refuses as it should"

# With no display a program says so in one line that names the web edition, and exits with
# status 1: no abort, no core dump.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
(cd "$tmp" && ulimit -c unlimited &&
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE XDG_RUNTIME_DIR="$tmp" \
        "$root/run" carcrash >out 2>err); status=$?
[ $status -eq 1 ] || fail "no display: status $status, $(cat "$tmp/err")"
[ "$(wc -l <"$tmp/err")" -eq 1 ] || fail "no display: not one line: $(cat "$tmp/err")"
grep -q '^carcrash: no display .*\./run web$' "$tmp/err" || fail "no display: $(cat "$tmp/err")"
compgen -G "$tmp/core*" >/dev/null && fail "no display: a core file"
# A platform that is not there is no missing display: Qt's own words on it and the plugins
# there are, no advice to reinstall, status 1.
(cd "$tmp" && ulimit -c unlimited &&
    env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE QT_QPA_PLATFORM=nosuch XDG_RUNTIME_DIR="$tmp" \
        "$root/run" carcrash >out 2>err); status=$?
[ $status -eq 1 ] || fail "no such platform: status $status, $(cat "$tmp/err")"
grep -q 'platform plugin "nosuch"' "$tmp/err" || fail "no such platform: Qt's words lost: $(cat "$tmp/err")"
grep -q '^carcrash: .*plugins there are: .*xcb' "$tmp/err" || fail "no such platform: $(cat "$tmp/err")"
grep -q -e 'no display' -e 'Reinstalling' "$tmp/err" && fail "no such platform: $(cat "$tmp/err")"
compgen -G "$tmp/core*" >/dev/null && fail "no such platform: a core file"
echo "./run with no display says so and exits"
