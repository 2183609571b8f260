#!/usr/bin/env bash
# The web version: installs what it needs, builds it into build-web/site/ and serves it.
#   scripts/web.sh           build, then serve at http://127.0.0.1:8000/ until Ctrl+C
#   scripts/web.sh build     build only
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh web
# Debian's emscripten runs its JavaScript tools with the machine's node, which may not be
# Debian's and then lacks the modules emscripten's package brings.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

# The native tools that make the site's pictures, sounds, data and system-font texts.
configure=(--preset default)
[ -z "${BUILD_TYPE:-}" ] || configure+=(-DCMAKE_BUILD_TYPE="$BUILD_TYPE")
cmake "${configure[@]}" >/dev/null
cmake --build --preset default --target assetgen textbake -j "$(nproc)"

cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc)"
echo "The web version is in build-web/site/ ($(du -sh build-web/site | cut -f1))"

[ "${1:-}" = build ] && exit 0
echo "Serving it at http://127.0.0.1:8000/ (Ctrl+C stops)"
exec python3 -m http.server 8000 --bind 127.0.0.1 --directory build-web/site
