#!/usr/bin/env bash
# Installs what the game needs, builds it twice with strict warnings (gcc, and clang with
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs every test of both builds, then starts the real game
# in a window under Xvfb and checks that it quits cleanly; then builds the web version and runs
# its browser tests in Debian's chromium against the plain build's headless runner; last, builds
# the Debian package and checks it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh web package

bash scripts/build.sh build
ctest --preset default -j "$(nproc)"

PRESET=asan bash scripts/build.sh build-asan
ctest --preset asan -j "$(nproc)"

bash scripts/window-smoke-test.sh build/orvanta

bash scripts/web.sh build
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error && npm test)

bash scripts/package-test.sh
