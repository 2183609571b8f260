#!/usr/bin/env bash
# Switching the music on in the options, in a window on a virtual display, for each game: it
# starts with the music off, Space breaks the title up, a click opens OPTIONS and Space there
# switches the music on. Prints the time of the frame that switched it (the one that reads
# that Space) and the longest of the 30 frames from it, beside the median frame.
#   bash bench/music-switch.sh GAME [GAME...]
set -euo pipefail
if [ $# -lt 1 ]; then
    sed -n '2,6p' "$0" >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
if [ "${ORVANTA_BENCH_INNER:-}" != 1 ]; then
    for tool in xvfb-run xdotool; do
        command -v "$tool" >/dev/null || { echo "music-switch: $tool missing" >&2; exit 1; }
    done
fi
source "$here/window/virtual-display.sh"
run_in_virtual_display "$0" "$@"
work=$(mktemp -d)
pid=""
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
build_present_log "$work"
g++ -O2 -shared -fPIC -o "$work/open-log.so" "$here/../tests/window/OpenLog.cpp" -ldl

for game in "$@"; do
    game=$(realpath "$game")
    rm -f "$work"/rec.txt "$work"/presents.txt "$work"/opens.txt
    printf 'fullscreen = no\nmusic = off\n' >"$work/settings.cfg"
    PRESENT_LOG="$work/presents.txt" OPEN_LOG="$work/opens.txt" LD_PRELOAD="$work/present-log.so $work/open-log.so" \
        "$game" --windowed --settings "$work/settings.cfg" --record "$work/rec.txt" >/dev/null 2>&1 &
    pid=$!
    window=$(game_window) || { echo "no window from $game" >&2; exit 1; }
    sleep 4 # the title stands
    xdotool keydown --delay 0 space keyup --delay 0 space
    sleep 3 # the break-up and the menu's input lock
    # The menu ignores input for a moment after each change: click and tap again until the
    # sound font is opened.
    for _ in $(seq 1 100); do
        grep -q '\.sf2 ' "$work/opens.txt" 2>/dev/null && break
        xdotool mousemove --window "$window" 400 315 click 1 >/dev/null 2>&1 || true
        sleep 0.5
        grep -q '\.sf2 ' "$work/opens.txt" 2>/dev/null && break
        xdotool keydown --delay 0 space keyup --delay 0 space
        sleep 1
    done
    grep -q '\.sf2 ' "$work/opens.txt" 2>/dev/null || { echo "$game: the music was never switched on" >&2; exit 1; }
    sleep 2
    kill "$pid"
    wait "$pid" || true
    pid=""
    python3 - "$game" "$work/rec.txt" "$work/presents.txt" <<'PY'
import statistics, sys
game, rec, presents = sys.argv[1:]
shown = [int(l) for l in open(presents)]
# Present n is frame n; times[n] is frame n's, from the present before it.
times = {n: (shown[n] - shown[n - 1]) / 1e6 for n in range(2, len(shown))}
switch = [int(l.split()[0]) for l in open(rec) if l.endswith(" key 57 down\n")][-1]
after = [times[n] for n in range(switch, switch + 30) if n in times]
longest = max(range(len(after)), key=lambda i: after[i])
print(f"{game}: switch frame {switch} took {times[switch]:.2f} ms, the longest of the 30 from it "
      f"{after[longest]:.2f} ms (frame {switch + longest}), median frame {statistics.median(times.values()):.2f} ms")
PY
done
