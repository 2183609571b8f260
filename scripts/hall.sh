#!/usr/bin/env bash
# The hall of fame: installs what it needs, builds orvanta-hall and the web version, and serves
# both at http://127.0.0.1:8000/ until Ctrl+C, keeping the games in hall.db in this folder.
# Arguments go to orvanta-hall, for example: bash scripts/hall.sh --db postgresql://...
set -euo pipefail
here=$PWD
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/install-deps.sh
bash scripts/web.sh build
cmake -S . -B build -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build build --target orvanta-hall assets -j "$(nproc)"
cd "$here"
echo "Serving the site and the hall at http://127.0.0.1:8000/ (Ctrl+C stops)"
exec "$root/build/orvanta-hall" --site "$root/build-web/site" "$@"
