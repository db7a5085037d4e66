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
