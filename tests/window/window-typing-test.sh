#!/usr/bin/env bash
# The game in a real window on a virtual display, played with the keyboard alone through the X
# server: Space leaves the title, Down puts the pointer on NEW GAME and Enter clicks it, Esc ends
# the game at the table, and "marigold" typed far faster than the name entry takes letters is
# entered whole. The game's own frame numbers, read back from its recording, are the clock.
#   window-typing-test.sh GAME
set -euo pipefail
game=$(realpath "$1")
test_name="window typing test"
source "$(dirname "$0")/window-test.sh"
build=$(dirname "$game")
count() { grep -c -- "$1" "$work/rec.txt" 2>/dev/null || true; }
more_than() { [ "$(count "$1")" -gt "$2" ]; }
find_window() { window=$(xdotool search --onlyvisible --name '^Orvanta$' 2>/dev/null | tail -n 1) && [ -n "$window" ]; }
tap() { xdotool keydown --delay 0 "$1" keyup --delay 0 "$1"; }
# Taps a key and waits until the game has taken its release; prints the frame of that release.
taken() {
    local before
    before=$(count " key $2 up$")
    tap "$1"
    until_true 60 more_than " key $2 up$" "$before" || fail "$1 was not taken in 60 s"
    grep -- " key $2 up$" "$work/rec.txt" | tail -n 1 | cut -d' ' -f1
}
# Waits until the game has run this frame, tapping Right (which changes nothing here) to see.
until_frame() {
    local frame=0
    while [ "$frame" -lt "$1" ]; do frame=$(taken Right 205); done
}
table_has() {
    python3 - "$work/data/data/scores.sco" "$1" <<'PY'
import sys
names = [bytes(b ^ 0xA7 for b in line).decode("latin-1") for line in open(sys.argv[1], "rb").read().split(b"\r\n") if line]
sys.exit(0 if sys.argv[2] in names else 1)
PY
}

# The player's files in a folder of their own, with a table whose last place a game that
# scored nothing takes.
mkdir -p "$work/data/data"
for folder in images sounds music fonts; do ln -s "$build/$folder" "$work/data/$folder"; done
find "$build/data" -maxdepth 1 -type f ! -name '*.lock' ! -name '*.damaged' -exec cp {} "$work/data/data/" \;
python3 - "$work/data/data/scores.sco" <<'PY'
import sys
entries = ["ORVANTA|50000", "EMBER|40000", "BUBBLES|30000", "MOSS|20000", "PEBBLE|10000", "NOVA|5000",
           "FERN|500", "ASH|50", "DUST|5", "NOBODY|-1"]
open(sys.argv[1], "wb").write(b"".join(bytes(b ^ 0xA7 for b in e.encode()) + b"\r\n" for e in entries))
PY
printf 'fullscreen = no\nmusic = off\n' >"$work/settings.cfg"
"$game" --windowed --data-dir "$work/data" --settings "$work/settings.cfg" --record "$work/rec.txt" \
    >"$work/out.txt" 2>&1 &
pid=$!
window=""
until_true 120 find_window || fail "no window in 120 s"
xdotool windowfocus "$window" >/dev/null 2>&1 || true  # no window manager: no activation to wait for

# Space once the title stands (its zoom takes 100 frames), then Down until the menu shows:
# there Down moves the pointer (recorded as a move onto NEW GAME) rather than reaching the game
# as a key. Space is not tapped again: on the menu it would click wherever the pointer is.
events() { grep -c -e " key $1 up$" -e "$2" "$work/rec.txt" 2>/dev/null || true; }
events_past() { [ "$(events "$1" "$2")" -gt "$3" ]; }
on_menu() {
    local before
    before=$(events 208 " mouse 400 105$")
    tap Down
    until_true 60 events_past 208 " mouse 400 105$" "$before" || fail "Down was not taken in 60 s"
    [ "$(count " mouse 400 105$")" -gt 0 ]
}
until_frame 110
taken space 57 >/dev/null
until_true 120 on_menu || fail "Down never put the pointer on NEW GAME in 120 s"
tap Return
until_true 60 more_than " button up$" 0 || fail "Enter on NEW GAME made no click in 60 s"
clicked=$(grep ' button up$' "$work/rec.txt" | tail -n 1 | cut -d' ' -f1)
until_frame $((clicked + 30))
ended=$(taken Escape 1)
# The table and its name entry follow the game's end within a few frames.
until_frame $((ended + 30))

xdotool type --delay 15 marigold
tap Return
until_true 60 table_has "MARIGOLD|0" ||
    fail "the table never held MARIGOLD|0; typed: $(grep ' char ' "$work/rec.txt" | cut -d' ' -f3 | tr '\n' ' ')"
# The window's first frame reports where the X pointer is; no other move but the keys'.
moves=$(grep ' mouse ' "$work/rec.txt" | awk '$1 > 1 { print $2, $3, $4 }' | tr '\n' ',')
[ "$moves" = "mouse 400 105," ] || fail "the pointer moved other than by Down onto NEW GAME: $moves"
echo "$test_name: passed"
