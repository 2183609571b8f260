#!/usr/bin/env bash
# Starts orvanta-hall on a free loopback port with a fresh SQLite file (rate limit off), runs
# build/bench/hall_load_bench against it (50 clients, 1,000 submissions), and stops it.
#   bash bench/hall-load.sh [BUILD_DIR] [more orvanta-hall options, e.g. --db postgresql://...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
shift || true
work=$(mktemp -d)
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"$build/orvanta-hall" --listen "127.0.0.1:$port" --db "$work/hall.db" --rate 0 --queue 100000 "$@" 2>"$work/hall.log" &
hall=$!
trap 'kill $hall 2>/dev/null; wait $hall 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 600); do
    curl -sf "http://127.0.0.1:$port/api/top" >/dev/null && break
    kill -0 $hall || { cat "$work/hall.log" >&2; exit 1; }
    sleep 0.1
done
"$build/bench/hall_load_bench" "$port" "$build" "$PWD" 50 1000
echo "verifications: $(grep -c ' verify ' "$work/hall.log") logged"
