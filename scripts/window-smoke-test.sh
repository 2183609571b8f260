#!/usr/bin/env bash
# Starts the real game in a window on a virtual display, lets the intro zoom in, holds Esc
# and checks that the game closes by itself with exit code 0.
set -euo pipefail
game="${1:-build/orvanta}"

run() {
    "$game" --windowed &
    local pid=$!
    for _ in $(seq 1 50); do
        xdotool search --name '^Orvanta$' >/dev/null 2>&1 && break
        sleep 0.2
    done
    local window
    window=$(xdotool search --name '^Orvanta$' | head -n 1)
    [ -n "$window" ] || { echo "window smoke test: no window appeared" >&2; kill "$pid"; return 1; }
    sleep 3  # the zoom takes 101 frames; Esc quits only once the picture stands
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    xdotool keydown --window "$window" Escape
    for _ in $(seq 1 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.2
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "window smoke test: the game did not quit on Esc" >&2
        kill "$pid"
        return 1
    fi
    wait "$pid"
}
if [ -n "${DISPLAY:-}" ] && [ "${ORVANTA_SMOKE_INNER:-}" = 1 ]; then
    run
    exit
fi
command -v xvfb-run >/dev/null || { echo "window smoke test: xvfb-run missing" >&2; exit 1; }
ORVANTA_SMOKE_INNER=1 SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" \
    xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$game"
echo "window smoke test: passed"
