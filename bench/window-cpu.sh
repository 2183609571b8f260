#!/usr/bin/env bash
# The CPU a game in a window takes, beside another build's and the floor's (build/bench/
# orvanta_floor: the same display, renderer and pacing showing a fixed picture, silent and
# playing the game's first tune as the games do with their music on: a replayed script always
# plays it), in one run on one virtual display: each plays the same screens from bench/frames/
# for SECONDS (default 15), one after the other, ROUNDS times (default 2), and the script prints
# each one's CPU time as a share of one core and the game's against the other build and both
# floors.
#   bash bench/window-cpu.sh OLD_GAME NEW_GAME [FLOOR]
# SCRIPTS names the scripts of bench/frames/ to play (default: screens.txt play.txt).
set -euo pipefail
if [ $# -lt 2 ]; then
    sed -n '2,8p' "$0" >&2
    exit 2
fi
old=$(realpath "$1")
new=$(realpath "$2")
floor=$(realpath "${3:-$(dirname "$new")/bench/orvanta_floor}")
seconds=${SECONDS_EACH:-15}
rounds=${ROUNDS:-2}
frames=$(cd "$(dirname "$0")/frames" && pwd)
scripts=${SCRIPTS:-screens.txt play.txt}

source "$(dirname "$0")/window/virtual-display.sh"
run_in_virtual_display "$0" "$@"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# cpu NAME COMMAND...: runs it for $seconds and appends its CPU seconds to $work/NAME.
cpu() {
    local name=$1
    shift
    /usr/bin/time -f "%U %S" -o "$work/time" timeout -s TERM "$seconds" "$@" >/dev/null 2>&1 || true
    # A command ended by the signal gets a line saying so before its times.
    tail -n 1 "$work/time" | awk '{ print $1 + $2 }' >>"$work/$name"
}

for script in $scripts; do
    for _ in $(seq 1 "$rounds"); do
        rm -f "$work/settings.cfg"
        cpu "$script.old" "$old" --windowed --settings "$work/settings.cfg" --replay "$frames/$script"
        rm -f "$work/settings.cfg"
        cpu "$script.new" "$new" --windowed --settings "$work/settings.cfg" --replay "$frames/$script"
        cpu "$script.floor" "$floor" "$seconds" "$(dirname "$new")"
        cpu "$script.silent" "$floor" "$seconds"
    done
done

share() { awk -v s="$seconds" '{ t += $1; n++ } END { printf "%.1f", 100 * t / n / s }' "$work/$1"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
printf '%-12s %8s %8s %8s %9s %8s %10s %10s\n' screens "old %" "new %" "floor %" "silent %" "new/old" "new/floor" "new/silent"
for script in $scripts; do
    o=$(share "$script.old") n=$(share "$script.new") f=$(share "$script.floor") q=$(share "$script.silent")
    printf '%-12s %8s %8s %8s %9s %8s %10s %10s\n' "$script" "$o" "$n" "$f" "$q" \
        "$(ratio "$n" "$o")" "$(ratio "$n" "$f")" "$(ratio "$n" "$q")"
done
