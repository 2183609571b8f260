#!/usr/bin/env bash
# Plays the input scripts of bench/frames/ headless through two builds of the game and
# compares what they made byte for byte: a picture every few frames and the whole state file
# (draws included). For a change that must not move a pixel, such as a faster blit.
#   bash bench/compare-frames.sh OLD_GAME NEW_GAME [DATA_DIR]
# DATA_DIR holds images/ sounds/ music/ data/ (default: NEW_GAME's folder); each run starts
# from its own copy of data/. EVERY=N takes a picture every N frames (default 2).
# A script's header lines: "# frames: N" (how long it runs), "# args: ..." (more options),
# "# every: N" (its own picture spacing), "# scores: FILE" (a score file beside it to start with).
# STRIP, a sed -E pattern, is replaced by STRIP_TO (default nothing) in both builds' state
# lines before they are compared: the keys a newer build adds at a line's end are taken out
# with STRIP=',"PauseKeysHeld":.*}$' STRIP_TO='}'.
# Exit code 0 when everything matched, 1 when something differed.
set -euo pipefail

if [ $# -lt 2 ]; then
    sed -n '2,8p' "$0" >&2
    exit 2
fi
old=$(realpath "$1")
new=$(realpath "$2")
data=$(realpath "${3:-$(dirname "$new")}")
every=${EVERY:-2}
scenarios=$(cd "$(dirname "$0")/frames" && pwd)
if [ ! -d "$data/images" ] || [ ! -d "$data/data" ]; then
    echo "no images/ and data/ in $data: give the data folder" >&2
    exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run GAME SCENARIO NAME: leaves NAME.md5 (the pictures' checksums), NAME.state, NAME.out
run() {
    local game=$1 scenario=$2 name=$3
    local frames args spacing scores shots=()
    frames=$(sed -n 's/^# frames: //p' "$scenario")
    args=$(sed -n 's/^# args: //p' "$scenario")
    spacing=$(sed -n 's/^# every: //p' "$scenario")
    scores=$(sed -n 's/^# scores: //p' "$scenario")
    rm -rf "$work/folder" "$work/shots"
    mkdir -p "$work/folder" "$work/shots"
    for d in images sounds music; do ln -s "$data/$d" "$work/folder/$d"; done
    cp -r "$data/data" "$work/folder/data"
    if [ -n "$scores" ]; then cp "$(dirname "$scenario")/$scores" "$work/folder/data/scores.sco"; fi
    spacing=${spacing:-$every}
    for ((k = spacing; k <= frames; k += spacing)); do shots+=(--screenshot "$k:$work/shots/$k.bmp"); done
    # shellcheck disable=SC2086 # the scenario's extra arguments are words
    "$game" --headless --data-dir "$work/folder" --input "$scenario" --frames "$frames" $args \
        --state "$work/$name.state" --draws "${shots[@]}" >"$work/$name.out" 2>&1 || echo "exit $?" >>"$work/$name.out"
    (cd "$work/shots" && md5sum -- *.bmp | sort -t. -k1,1n) >"$work/$name.md5"
    if [ -n "${STRIP:-}" ]; then sed -E -i "s/${STRIP}/${STRIP_TO:-}/" "$work/$name.state"; fi
}

status=0
for scenario in "$scenarios"/*.txt; do
    label=$(basename "$scenario")
    run "$old" "$scenario" old
    run "$new" "$scenario" new
    pictures=$(wc -l <"$work/old.md5")
    lines=$(wc -l <"$work/old.state")
    if ! cmp -s "$work/old.out" "$work/new.out"; then
        echo "$label: the runs ended differently"
        diff "$work/old.out" "$work/new.out" | head -5
        status=1
    elif ! cmp -s "$work/old.md5" "$work/new.md5"; then
        echo "$label: pictures differ, first at frame $(diff "$work/old.md5" "$work/new.md5" | sed -n 's/^< .* \([0-9]*\)\.bmp$/\1/p' | head -1)"
        status=1
    elif ! cmp -s "$work/old.state" "$work/new.state"; then
        echo "$label: state files differ, first at line $(cmp "$work/old.state" "$work/new.state" | sed -n 's/.*line \([0-9]*\).*/\1/p')"
        status=1
    else
        echo "$label: $pictures pictures and $lines state lines identical"
    fi
done
exit $status
