#!/usr/bin/env bash
# Starts the real game on a virtual display without a window manager: in a window it lets the
# intro zoom in, holds Esc and checks that the game closes by itself with exit code 0; full
# screen, from the start and switched to with F11, it checks that the picture fills the screen
# (a pixel by the bottom-right corner is the game's, not black).
set -euo pipefail
game="${1:-build/orvanta}"

# The game's shown window (SDL may make short-lived hidden ones of the same name), or nothing
# once the game has ended or after 120 s (a loaded machine can take long to start it). Going full screen may replace the window at any
# moment, so a lookup that finds nothing is tried again, and a lookup never ends the script by
# itself (set -e and pipefail would end it silently).
wait_for_window() {
    local pid=$1 found
    for _ in $(seq 1 600); do
        kill -0 "$pid" 2>/dev/null || return 0
        found=$(xdotool search --onlyvisible --name '^Orvanta$' 2>/dev/null | tail -n 1 || true)
        [ -n "$found" ] && { echo "$found"; return 0; }
        sleep 0.2
    done
    return 0
}

# Esc goes to the window shown now; it is sent again to the window found afresh until the
# game has quit, since the one looked up may be replaced between the lookup and the key.
quit_with_esc() {
    local pid=$1 window="" until=$((SECONDS + 120))
    while [ "$SECONDS" -lt "$until" ]; do
        kill -0 "$pid" 2>/dev/null || break
        window=$(wait_for_window "$pid")
        if [ -n "$window" ]; then
            xdotool windowfocus "$window" >/dev/null 2>&1 || true  # no window manager: no activation to wait for
            xdotool keydown --window "$window" Escape >/dev/null 2>&1 || true
        fi
        sleep 0.2
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "window smoke test: the game did not quit on Esc in 120 s (last window ${window:-none found})" >&2
        kill "$pid"
        return 1
    fi
    local code=0
    wait "$pid" || code=$?
    [ "$code" -eq 0 ] || { echo "window smoke test: the game exited with code $code after Esc" >&2; return 1; }
}

# The pixel by the screen's bottom-right corner: the intro's brick floor once the picture
# fills the 4:3 screen; black where the window left the screen uncovered.
fills_screen() {
    local width height pixel
    read -r width height < <(xdotool getdisplaygeometry)
    for _ in $(seq 1 120); do
        pixel=$(import -window root -crop "1x1+$((width - 4))+$((height - 4))" txt:- 2>/dev/null | tail -n 1 || true)
        case "$pixel" in *"#000000"*) sleep 0.5 ;; *) return 0 ;; esac
    done
    echo "window smoke test: full screen, the picture does not reach the bottom-right corner: $pixel" >&2
    return 1
}

# Says why no window was found: the game's exit code if it has ended, else the windows of its
# name that exist but are not shown.
no_window() {
    local pid=$1 what=$2 code=0
    if kill -0 "$pid" 2>/dev/null; then
        echo "window smoke test: no $what appeared in 120 s; the game runs, windows named Orvanta: $(xdotool search --name '^Orvanta$' 2>/dev/null | tr '\n' ' ')" >&2
        kill "$pid"
    else
        wait "$pid" || code=$?
        echo "window smoke test: no $what appeared; the game ended with exit code $code" >&2
    fi
    return 1
}

run() {
    local settings
    settings=$(mktemp -d)
    trap 'rm -rf "$settings"' RETURN

    "$game" --windowed --settings "$settings/orvanta.cfg" &
    local pid=$! window
    window=$(wait_for_window "$pid")
    [ -n "$window" ] || { no_window "$pid" window; return 1; }
    quit_with_esc "$pid"  # Esc is sent again until the zoom stands and it quits

    "$game" --settings "$settings/orvanta.cfg" &
    pid=$!
    window=$(wait_for_window "$pid")
    [ -n "$window" ] || { no_window "$pid" "full-screen window"; return 1; }
    fills_screen || { kill "$pid"; return 1; }
    quit_with_esc "$pid"

    "$game" --windowed --settings "$settings/orvanta.cfg" &
    pid=$!
    window=$(wait_for_window "$pid")
    [ -n "$window" ] || { no_window "$pid" window; return 1; }
    xdotool windowfocus "$window" >/dev/null 2>&1 || true  # no window manager: no activation to wait for
    xdotool key --window "$window" F11 || { echo "window smoke test: F11 could not be sent" >&2; kill "$pid"; return 1; }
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
