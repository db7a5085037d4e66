#!/usr/bin/env bash
# The web edition's figures: transfer size, first frame beside a bare page, CPU while
# bounceball's ball flies (tools/web.sh bench builds the site and runs bench.mjs).
exec "$(dirname "$0")/../../../tools/web.sh" bench
