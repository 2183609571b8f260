#!/usr/bin/env bash
# The game's X server goes away under it: the game ends at once, saying so, with a failure,
# rather than waiting forever on the dead connection (spinning a core, deaf to SIGTERM).
#   window-lost-display-test.sh GAME
set -euo pipefail
game=$(realpath "$1")
test_name="lost display test"
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "$test_name: $tool missing, skipped"; exit 77; }
done
work=$(mktemp -d)
server="" pid=""
trap '[ -z "$pid" ] || kill -9 "$pid" 2>/dev/null || true; [ -z "$server" ] || kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
fail() {
    echo "$test_name: $*" >&2
    sed 's/^/  game: /' "$work/err.txt" >&2 || true
    exit 1
}
# A server of its own, on a free display that it names.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
for _ in $(seq 1 600); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "no X server in 30 s"
export DISPLAY=":$(head -n 1 "$work/display")"
printf 'fullscreen = no\nmusic = off\n' >"$work/settings.cfg"
SDL_AUDIODRIVER=dummy "$game" --windowed --settings "$work/settings.cfg" >/dev/null 2>"$work/err.txt" &
pid=$!
for _ in $(seq 1 1200); do
    xdotool search --onlyvisible --name '^Orvanta$' >/dev/null 2>&1 && break
    kill -0 "$pid" 2>/dev/null || fail "the game ended before its window showed"
    sleep 0.05
done
xdotool search --onlyvisible --name '^Orvanta$' >/dev/null 2>&1 || fail "no window in 60 s"
kill "$server"
wait "$server" 2>/dev/null || true
server=""
for _ in $(seq 1 1200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
done
kill -0 "$pid" 2>/dev/null && fail "the game was still running 60 s after its display went away"
code=0
wait "$pid" || code=$?
pid=""
[ "$code" -ne 0 ] || fail "the game ended with success"
grep -q "the connection to the display was lost" "$work/err.txt" || fail "the game did not say why it ended"
echo "$test_name: passed"
