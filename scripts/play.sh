#!/usr/bin/env bash
# Installs what the game needs, builds it and starts it. Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build -DORVANTA_TESTS=OFF -DORVANTA_BENCH=OFF
exec ./build/orvanta "$@"
