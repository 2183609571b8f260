#!/usr/bin/env bash
# The fair queue's figure: 40 games of the menu left idle, sent from 18 loopback addresses, wait
# in a hall with two workers; then a genuine game (bench/frames/play.txt) comes from a new
# address. Prints how long that game took from its POST to its verdict, and how many of the
# idle ones were still waiting then. Fresh SQLite file unless more options say otherwise.
#   bash bench/hall-fair.sh [BUILD_DIR] [more orvanta-hall options, e.g. --db postgresql://...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
shift || true
work=$(mktemp -d)
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
hall=""
trap '[ -z "$hall" ] || { kill $hall 2>/dev/null; wait $hall 2>/dev/null; }; rm -rf "$work"' EXIT

# The genuine game, recorded by the game itself from the bench's table of low scores.
mkdir -p "$work/game/data"
cp -r "$build/data/." "$work/game/data/"
cp bench/frames/low-scores.sco "$work/game/data/scores.sco"
for d in images sounds music fonts; do [ -e "$build/$d" ] && ln -s "$build/$d" "$work/game/$d"; done
"$build/orvanta" --headless --data-dir "$work/game" --input bench/frames/play.txt --frames 5420 \
    --record "$work/honest.txt" >/dev/null 2>"$work/record.log"

python3 - "$work" "$("$build/orvanta" --version | awk '{print $NF}')" <<'PY'
import json, sys
work, version = sys.argv[1], sys.argv[2]
head = {}
for line in open(f"{work}/honest.txt"):
    if line.startswith("# "):
        key, _, value = line[2:].rstrip("\n").partition(" ")
        head[key] = value
recording = open(f"{work}/honest.txt").read()
json.dump({"version": head["version"], "recording": recording, "frames": 5420, "pass": head.get("pass", ""),
           "scores": head.get("scores", ""), "settings": {"music": head.get("music", "on")}},
          open(f"{work}/honest.json", "w"))
for i in range(40):
    # The menu left idle: a few hundred bytes that ask for 2,000,000 frames of replay.
    json.dump({"version": version, "recording": "102 key 57 down\n103 key 57 up\n", "frames": 2000000 - i,
               "pass": "", "scores": ""}, open(f"{work}/idle-{i}.json", "w"))
PY

post() {  # FROM FILE: the id
    curl -sf --interface "$1" "http://127.0.0.1:$port/api/games" -H 'Content-Type: application/json' \
        --data-binary @"$2" | grep -o '"id":"[0-9a-f]*"' | cut -d'"' -f4
}
status() { curl -sf "http://127.0.0.1:$port/api/games/$1" | grep -o '"status":"[a-z]*"' | cut -d'"' -f4; }
serve() {  # WORKERS [more options]
    local workers=$1
    shift
    "$build/orvanta-hall" --listen "127.0.0.1:$port" --db "$work/hall.db" --workers "$workers" "$@" 2>>"$work/hall.log" &
    hall=$!
    for _ in $(seq 600); do
        curl -sf "http://127.0.0.1:$port/api/top" >/dev/null && return
        kill -0 $hall || { cat "$work/hall.log" >&2; exit 1; }
        sleep 0.1
    done
}
stop() { kill $hall; wait $hall || true; hall=""; }

# Queued while no worker runs, so that all 40 wait when the workers start.
serve 0 "$@"
for i in $(seq 0 39); do post "127.0.0.$((2 + i % 18))" "$work/idle-$i.json" >/dev/null; done
stop
serve 2 "$@"
start=$(date +%s.%N)
honest=$(post 127.0.0.100 "$work/honest.json")
while [ "$(status "$honest")" = pending ]; do sleep 0.01; done
end=$(date +%s.%N)
verdict=$(status "$honest")
# The hall logs each verdict as it is stored: the idle games judged before the honest one.
before=$(sed -n "/verify $honest /q;/ verify /p" "$work/hall.log" | wc -l)
while [ "$(grep -c ' verify ' "$work/hall.log")" -lt 41 ]; do sleep 0.1; done
all=$(date +%s.%N)
seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b - a }'; }
replays=$(grep ' verify .* refused ' "$work/hall.log" | grep -o 'seconds=[0-9.]*' | cut -d= -f2 | sort -n)
echo "honest game $verdict $(seconds "$start" "$end") s after its POST," \
    "with $before of the 40 idle games (from 18 addresses) judged before it"
echo "all 40 idle games judged $(seconds "$start" "$all") s after it;" \
    "one idle game's replay took $(echo "$replays" | head -1) to $(echo "$replays" | tail -1) s"
