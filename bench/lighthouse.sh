#!/usr/bin/env bash
# Lighthouse 12 over the web version (built by scripts/web.sh build, the hall by scripts/build.sh):
# mobile and desktop, static and hall-served, the median of 3 runs each, as a Markdown table.
#   bash bench/lighthouse.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/lighthouse"
[ -d node_modules/lighthouse ] || npm ci --no-audit --no-fund --loglevel=error
exec node run.mjs "$@"
