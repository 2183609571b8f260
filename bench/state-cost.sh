#!/usr/bin/env bash
# What --state adds to a long headless game: the same scripted games played with and without
# it, each RUNS times, comparing the quickest CPU times (user + system: the machine may be
# shared). Given a second build, also checks that both write the same state file, byte for byte.
#   bash bench/state-cost.sh GAME [OTHER_GAME] [DATA_DIR]
# FRAMES=N sets the length (default 45000), RUNS=N the repetitions (default 3). DATA_DIR holds
# images/ sounds/ music/ data/ (default: GAME's folder); every run starts from its own copy of data/.
set -euo pipefail

if [ $# -lt 1 ]; then
    sed -n '2,8p' "$0" >&2
    exit 2
fi
game=$(realpath "$1")
other=${2:+$(realpath "$2")}
data=$(realpath "${3:-$(dirname "$game")}")
frames=${FRAMES:-45000}
runs=${RUNS:-3}
if [ ! -d "$data/images" ] || [ ! -d "$data/data" ]; then
    echo "no images/ and data/ in $data: give the data folder" >&2
    exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Games one after another: a new game from the menu, walking both ways, jumping and blowing
# bubbles, ended with Esc after 1500 frames; the high-score table is left with Esc.
{
    echo "102 key 57 down"
    echo "103 key 57 up"
    for ((start = 200; start < frames; start += 1600)); do
        echo "$start mouse 300 100"
        echo "$start button down"
        echo "$((start + 1)) button up"
        for ((t = start + 10; t < start + 1500; t += 22)); do
            echo "$t key 57 down"
            echo "$((t + 1)) key 57 up"
        done
        for ((t = start + 10; t < start + 1500; t += 160)); do
            echo "$t key 205 down"
            echo "$((t + 79)) key 205 up"
            echo "$((t + 80)) key 203 down"
            echo "$((t + 159)) key 203 up"
            echo "$((t + 40)) key 200 down"
            echo "$((t + 42)) key 200 up"
        done
        echo "$((start + 1500)) key 1 down"
        echo "$((start + 1501)) key 1 up"
        echo "$((start + 1540)) key 28 down"
        echo "$((start + 1541)) key 28 up"
        echo "$((start + 1560)) key 1 down"
        echo "$((start + 1561)) key 1 up"
    done
} | sort -n -s -k1,1 >"$work/games.txt"

# run GAME NAME [--state FILE]: prints the run's CPU seconds
run() {
    local game=$1 name=$2
    shift 2
    rm -rf "$work/folder"
    mkdir -p "$work/folder"
    for d in images sounds music; do ln -s "$data/$d" "$work/folder/$d"; done
    cp -r "$data/data" "$work/folder/data"
    /usr/bin/time -f "%U %S" -o "$work/$name.time" \
        "$game" --headless --data-dir "$work/folder" --input "$work/games.txt" --frames "$frames" "$@"
    awk '{ printf "%.2f\n", $1 + $2 }' "$work/$name.time"
}

quickest() { sort -n | head -1; }

without=$(for ((i = 0; i < runs; ++i)); do run "$game" plain; done | quickest)
with=$(for ((i = 0; i < runs; ++i)); do run "$game" state --state "$work/state.jsonl"; done | quickest)
size=$(stat -c %s "$work/state.jsonl")
awk -v w="$with" -v wo="$without" -v f="$frames" -v s="$size" 'BEGIN {
    printf "%d frames: %.2f s CPU without --state, %.2f s with; --state adds %.3f ms a frame (%.1f KB a line)\n",
        f, wo, w, (w - wo) * 1000 / f, s / f / 1024 }'

if [ -n "$other" ]; then
    run "$other" other --state "$work/other.jsonl" >/dev/null
    if cmp -s "$work/state.jsonl" "$work/other.jsonl"; then
        echo "state files identical ($size bytes)"
    else
        echo "state files differ: $(cmp "$work/state.jsonl" "$work/other.jsonl" | head -1)"
        exit 1
    fi
fi
