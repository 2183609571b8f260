#!/usr/bin/env bash
# Takes the README's pictures with the headless runner: docs/menu.png and docs/play.png.
#   scripts/screenshots.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$build/images" "$build/sounds" "$build/music" "$build/data" "$work/"

# Space once the title stands, then the pointer on HIGH SCORES.
printf '%s\n' '102 key 57 down' '103 key 57 up' '185 mouse 330 180' > "$work/menu.txt"
"$build/orvanta" --headless --data-dir "$work" --input "$work/menu.txt" --frames 200 \
    --screenshot "200:$work/menu.bmp"

# NEW GAME on level 3: walk right, blow twice, jump.
printf '%s\n' '102 key 57 down' '103 key 57 up' '185 mouse 300 100' '186 button down' '187 button up' \
    '300 key 205 down' '340 key 205 up' '341 key 57 down' '342 key 57 up' '365 key 57 down' '366 key 57 up' \
    '400 key 200 down' '401 key 200 up' > "$work/play.txt"
"$build/orvanta" --headless --data-dir "$work" --input "$work/play.txt" --level 3 --frames 420 \
    --screenshot "420:$work/play.bmp"

mkdir -p docs
convert "$work/menu.bmp" docs/menu.png
convert "$work/play.bmp" docs/play.png
echo "docs/menu.png and docs/play.png written"
