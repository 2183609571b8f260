#!/usr/bin/env bash
# Starts the real game on a virtual display without a window manager: in a window it lets the
# intro zoom in, holds Esc and checks that the game closes by itself with exit code 0; full
# screen, from the start and switched to with F11, it checks that the picture fills the screen
# (a pixel by the bottom-right corner is the game's, not black).
set -euo pipefail
game="${1:-build/orvanta}"

# The game's shown window (SDL may make short-lived hidden ones of the same name).
wait_for_window() {
    for _ in $(seq 1 50); do
        xdotool search --onlyvisible --name '^Orvanta$' >/dev/null 2>&1 && break
        sleep 0.2
    done
    xdotool search --onlyvisible --name '^Orvanta$' 2>/dev/null | tail -n 1
}

# The window is looked up again: going full screen may have replaced the one first shown.
quit_with_esc() {
    local pid=$1 window
    window=$(wait_for_window)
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

# The pixel by the screen's bottom-right corner: the intro's brick floor once the picture
# fills the 4:3 screen; black where the window left the screen uncovered.
fills_screen() {
    local width height pixel
    read -r width height < <(xdotool getdisplaygeometry)
    for _ in $(seq 1 60); do
        pixel=$(import -window root -crop "1x1+$((width - 4))+$((height - 4))" txt:- | tail -n 1)
        case "$pixel" in *"#000000"*) sleep 0.5 ;; *) return 0 ;; esac
    done
    echo "window smoke test: full screen, the picture does not reach the bottom-right corner: $pixel" >&2
    return 1
}

run() {
    local settings
    settings=$(mktemp -d)
    trap 'rm -rf "$settings"' RETURN

    "$game" --windowed --settings "$settings/orvanta.cfg" &
    local pid=$! window
    window=$(wait_for_window)
    [ -n "$window" ] || { echo "window smoke test: no window appeared" >&2; kill "$pid"; return 1; }
    sleep 3  # the zoom takes 101 frames; Esc quits only once the picture stands
    quit_with_esc "$pid"

    "$game" --settings "$settings/orvanta.cfg" &
    pid=$!
    window=$(wait_for_window)
    [ -n "$window" ] || { echo "window smoke test: no full-screen window appeared" >&2; kill "$pid"; return 1; }
    fills_screen || { kill "$pid"; return 1; }
    quit_with_esc "$pid"

    "$game" --windowed --settings "$settings/orvanta.cfg" &
    pid=$!
    window=$(wait_for_window)
    [ -n "$window" ] || { echo "window smoke test: no window appeared" >&2; kill "$pid"; return 1; }
    xdotool key --window "$window" F11
    fills_screen || { kill "$pid"; return 1; }
    grep -q '^fullscreen = yes$' "$settings/orvanta.cfg" || {
        echo "window smoke test: full screen was not remembered" >&2
        kill "$pid"
        return 1
    }
    quit_with_esc "$pid"
}
if [ -n "${DISPLAY:-}" ] && [ "${ORVANTA_SMOKE_INNER:-}" = 1 ]; then
    run
    exit
fi
command -v xvfb-run >/dev/null || { echo "window smoke test: xvfb-run missing" >&2; exit 1; }
ORVANTA_SMOKE_INNER=1 SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" \
    xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$game"
echo "window smoke test: passed"
