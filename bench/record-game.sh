#!/usr/bin/env bash
# Records a genuine game as the hall's tests do: the bench's played level (bench/frames/play.txt
# on low-scores.sco, the music on) run by the game itself with --record, and writes the hall's
# POST body of it (OUT/game.json) and what the game's own state holds at its end
# (OUT/expected.json: {"score", "level"}).
#   bash bench/record-game.sh BUILD_DIR OUT_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "$1")
out=$(realpath "$2")
work=$(mktemp -d "$out/record.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/data"
for folder in images sounds music fonts; do ln -s "$build/$folder" "$work/$folder"; done
for f in "$build"/data/*; do
    case "$f" in *.lock | *.damaged) ;; *) cp "$f" "$work/data/" ;; esac
done
cp bench/frames/low-scores.sco "$work/data/scores.sco"
grep -v '^#' bench/frames/play.txt >"$work/input.txt"
frames=$(sed -n 's/^# frames: \([0-9]*\)$/\1/p' bench/frames/play.txt)
echo "music = on" >"$work/settings.cfg"
if ! "$build/orvanta" --headless --data-dir "$work" --input "$work/input.txt" --record "$work/recording.txt" \
    --settings "$work/settings.cfg" --frames "$frames" --state "$work/state.jsonl" 2>"$work/game.log"; then
    echo "record-game: the game failed: $(cat "$work/game.log")" >&2
    exit 1
fi
tail -n 1 "$work/state.jsonl" | jq '{score: .Score, level: .Level}' >"$out/expected.json"
# The recording's head holds the version and the two files as they were at the start.
head_line() { sed -n "s/^# $1 //p" "$work/recording.txt" | head -n 1; }
jq -n --rawfile recording "$work/recording.txt" --arg version "$(head_line version)" \
    --arg pass "$(head_line pass)" --arg scores "$(head_line scores)" --argjson frames "$frames" \
    '{version: $version, recording: $recording, frames: $frames, pass: $pass, scores: $scores,
      settings: {music: "on"}}' >"$out/game.json"
