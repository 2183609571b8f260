#!/usr/bin/env bash
# Builds the game into a folder (default build/) from a configure preset of CMakePresets.json
# (PRESET, default "default"); BUILD_TYPE, when set, overrides the preset's. Extra arguments go
# to CMake.
#   scripts/build.sh [BUILD_DIR] [-DOPTION=VALUE ...]
#   PRESET=asan scripts/build.sh build-asan
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build}"
shift || true
configure=(--preset "${PRESET:-default}" -B "$dir")
[ -z "${BUILD_TYPE:-}" ] || configure+=(-DCMAKE_BUILD_TYPE="$BUILD_TYPE")
cmake "${configure[@]}" "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)"
