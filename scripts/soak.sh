#!/usr/bin/env bash
# Long random play under AddressSanitizer and UndefinedBehaviorSanitizer: builds build-asan and
# runs the soak program for FRAMES frames (default 1000000). Its last line is the result.
#   scripts/soak.sh [FRAMES] [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
frames="${1:-1000000}"
seed="${2:-1}"
dir="${SOAK_BUILD_DIR:-build-asan}"
cmake --preset asan -B "$dir" >/dev/null
cmake --build "$dir" --target orvanta_soak -j "$(nproc)"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  "$dir/tests/soak/orvanta_soak" --frames "$frames" --seed "$seed"
