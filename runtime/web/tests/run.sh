#!/usr/bin/env bash
# run.sh SITE_DIR: the browser tests on a site folder, each program's own among them
# (tools/web.sh test installs what they need and runs them). The browser is the system's
# Chromium, or $CHROMIUM; RT_DESKTOP_SPOKEN is the JSON of what the desktop reads aloud
# (build/release's desktop_spoken, which tools/web.sh runs).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export RT_WEB_SITE=$(cd "$1" && pwd)
cd "$here"
# The site's server on its own, over folders of the tests' making.
PYTHONDONTWRITEBYTECODE=1 python3 -m unittest serve_test
# Each program's own page test, in its directory (tests/*.test.mjs), after the shared ones.
root=$(cd "$here/../../.." && pwd)
own=()
while read -r name dir _; do
    case $name in '' | '#'*) continue ;; esac
    for f in "$root/$dir"/tests/*.test.mjs; do
        [ -e "$f" ] && own+=("$f")
    done
done <"$root/programs.list"
exec node --test site.test.mjs fonts.test.mjs runtime.test.mjs spoken.test.mjs screen_reader.test.mjs compare.test.mjs audit.test.mjs phone.test.mjs conformance.test.mjs "${own[@]}"
