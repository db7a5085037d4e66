#!/usr/bin/env bash
# The web edition's figures: transfer size, first frame beside a bare page, CPU while a
# program's control flies, the ARIA layer's cost, in the scenes the programs' use.json declare
# (tools/web.sh bench builds the site and runs bench.mjs, transfer.mjs and aria.mjs).
exec "$(dirname "$0")/../../../tools/web.sh" bench
