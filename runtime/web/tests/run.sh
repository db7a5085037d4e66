#!/usr/bin/env bash
# run.sh SITE_DIR: the browser tests on a site folder (tools/web.sh test runs it). Installs
# playwright-core from the lockfile when it is missing or the lockfile changed; the browser
# is the system's Chromium (or $CHROMIUM).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
site=$(cd "$1" && pwd)

stamp="$here/node_modules/.lock-installed"
if [ ! -f "$stamp" ] || ! cmp -s "$here/package-lock.json" "$stamp"; then
    (cd "$here" && npm ci --no-audit --no-fund --loglevel=error)
    cp "$here/package-lock.json" "$stamp"
fi

export RT_WEB_SITE="$site"
cd "$here"
exec node --test --test-reporter=spec site.test.mjs programs.test.mjs runtime.test.mjs
