#!/usr/bin/env bash
# The watch player's seeks in a recording of an hour and more (216,800 frames): natively
# (build/bench/watch_seek_bench) and in the page in headless Chromium (bench/watch-seek.mjs,
# against a hall of this build). Needs build/ and build-web/ (scripts/web.sh build).
#   bash bench/watch-seek.sh           on every processor
#   CPUS=0,1 bash bench/watch-seek.sh  on two of them, as on CI's machines (taskset)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target watch_seek_bench orvanta-hall -j "$(nproc)" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
on=()
[ -z "${CPUS:-}" ] || on=(taskset -c "$CPUS")
build/bench/watch_seek_bench --recording "$work/hour.txt"
"${on[@]}" build/bench/watch_seek_bench
"${on[@]}" node bench/watch-seek.mjs "$work/hour.txt"
