#!/usr/bin/env bash
# Installs what the game needs, builds it twice (plain, and with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test of both builds, then starts the real game
# in a window under Xvfb and checks that it quits cleanly; then builds the web version and runs
# its browser tests in Debian's chromium against the plain build's headless runner; last, builds
# the Debian package and checks it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh web package

bash scripts/build.sh build
(cd build && ctest --output-on-failure -j "$(nproc)")

BUILD_TYPE=Debug bash scripts/build.sh build-asan -DORVANTA_SANITIZE=ON -DORVANTA_BENCH=OFF
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$(nproc)")

bash scripts/window-smoke-test.sh build/orvanta

bash scripts/web.sh build
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error && npm test)

bash scripts/package-test.sh
