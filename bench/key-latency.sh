#!/usr/bin/env bash
# From a key to the picture, in a real window on a virtual display: each game plays to a level
# (Space on the title, a click on NEW GAME), then takes COUNT taps of Left (default 100) sent
# through the X server at random moments. Left's step is drawn in the frame that reads it, so
# the time from a key to the picture showing it is from the key's event to the present of the
# frame the recording holds it down in. Prints the median and the worst, in frames of 1/60 s.
#   bash bench/key-latency.sh GAME [GAME...]
set -euo pipefail
if [ $# -lt 1 ]; then
    sed -n '2,7p' "$0" >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
source "$here/window/virtual-display.sh"
run_in_virtual_display "$0" "$@"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build_present_log "$work"

for game in "$@"; do
    game=$(realpath "$game")
    rm -f "$work"/rec.txt "$work"/presents.txt "$work"/settings.cfg
    PRESENT_LOG="$work/presents.txt" LD_PRELOAD="$work/present-log.so" \
        "$game" --windowed --settings "$work/settings.cfg" --record "$work/rec.txt" >/dev/null 2>&1 &
    pid=$!
    window=$(game_window) || { echo "no window from $game" >&2; kill "$pid"; exit 1; }
    eval "$(xdotool getwindowgeometry --shell "$window")"
    python3 "$here/window/key-taps.py" "$X" "$Y" "${COUNT:-100}" >"$work/sent.txt"
    kill "$pid"
    wait "$pid" || true
    python3 - "$game" "$work/sent.txt" "$work/rec.txt" "$work/presents.txt" <<'PY'
import statistics, sys
game, sent, rec, presents = sys.argv[1:]
sent = [int(l) for l in open(sent)]
downs = [int(l.split()[0]) for l in open(rec) if l.endswith(" key 203 down\n")]
shown = [int(l) for l in open(presents)]
if len(downs) != len(sent):
    sys.exit(f"{game}: {len(sent)} Left sent, {len(downs)} recorded")
frame = 1e9 / 60
lat = [(shown[k] - s) / frame for s, k in zip(sent, downs)]
print(f"{game}: {len(lat)} taps, key to picture median {statistics.median(lat):.2f} frames, "
      f"worst {max(lat):.2f}, best {min(lat):.2f}")
PY
done
