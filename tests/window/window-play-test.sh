#!/usr/bin/env bash
# The game in a real window on a virtual display, played through the X server as a player
# would: a key tapped down and up between two frames is recorded down in one frame and up in
# the next; with the music off in the settings no sound font is opened, until the player
# switches the music on in the options, and then it is opened away from the thread that runs
# the frames, which never wait for it.
#   window-play-test.sh GAME OPEN_LOG_LIBRARY
set -euo pipefail
game=$(realpath "$1")
openlog=$(realpath "$2")
test_name="window play test"
source "$(dirname "$0")/window-test.sh"
ups() { grep -c ' key 57 up$' "$work/rec.txt" 2>/dev/null || true; }
has_ups() { [ "$(ups)" -ge "$1" ]; }
font_opened() { grep -q '\.sf2 ' "$work/opens.txt" 2>/dev/null; }
find_window() { window=$(xdotool search --onlyvisible --name '^Orvanta$' 2>/dev/null | tail -n 1) && [ -n "$window" ]; }

printf 'fullscreen = no\nmusic = off\n' >"$work/settings.cfg"
OPEN_LOG="$work/opens.txt" LD_PRELOAD="$openlog" \
    "$game" --windowed --settings "$work/settings.cfg" --record "$work/rec.txt" >"$work/out.txt" 2>&1 &
pid=$!
window=""
until_true 120 find_window || fail "no window in 120 s"
xdotool windowfocus "$window" >/dev/null 2>&1 || true  # no window manager: no activation to wait for

# Taps of Space, each sent down and up at once, while the title zooms and stands. Without the
# tap held for a frame, both land in the same frame; a busy machine may deliver the up later.
for n in 1 2 3 4 5; do
    xdotool keydown --delay 0 space keyup --delay 0 space
    until_true 60 has_ups "$n" || fail "tap $n of Space was not recorded in 60 s"
done
python3 - "$work/rec.txt" <<'PY' || fail "a tap was not held for one frame"
import sys
lines = [l.split() for l in open(sys.argv[1]) if " key 57 " in l]
pairs = list(zip(lines[::2], lines[1::2]))
assert len(pairs) == 5 and all(d[3] == "down" and u[3] == "up" for d, u in pairs), lines
bad = [(d, u) for d, u in pairs if int(u[0]) <= int(d[0])]
assert not bad, f"up in the frame of the down: {bad}"
PY
font_opened && fail "a sound font was opened with the music off: $(grep sf2 "$work/opens.txt")"

# The options: Space has broken the title up; on the menu a click opens OPTIONS, where Space
# switches the music on. The menu ignores input for a moment after each change, so the click
# and the tap are sent again until the sound font is opened.
switch_music_on() {
    xdotool mousemove --window "$window" 400 315 click 1 >/dev/null 2>&1 || true
    xdotool keydown --delay 0 space keyup --delay 0 space
    sleep 0.3
    font_opened
}
until_true 120 switch_music_on || fail "switching the music on opened no sound font in 120 s"
grep -q '\.sf2 main$' "$work/opens.txt" && fail "the sound font was opened on the frames' thread: $(grep sf2 "$work/opens.txt")"
echo "$test_name: passed"
