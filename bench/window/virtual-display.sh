# Sourced by the benches that run the game in a window on a virtual display.

# Runs the calling script again inside a virtual display (SDL's dummy sound unless
# SDL_AUDIODRIVER says otherwise); returns only once inside it.
#   run_in_virtual_display "$0" "$@"
run_in_virtual_display() {
    [ "${ORVANTA_BENCH_INNER:-}" = 1 ] && return 0
    local script=$1
    shift
    ORVANTA_BENCH_INNER=1 SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" \
        exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$script" "$@"
}

# The preloaded library that logs each present's time (PRESENT_LOG), built into FOLDER.
#   build_present_log FOLDER
build_present_log() {
    g++ -O2 -shared -fPIC -o "$1/present-log.so" "$(dirname "${BASH_SOURCE[0]}")/present-log.cpp" -ldl
}

# Prints the game's window once it shows (at most 30 s), focused; fails when none does.
game_window() {
    local window=""
    for _ in $(seq 1 300); do
        window=$(xdotool search --onlyvisible --name '^Orvanta$' 2>/dev/null | tail -n 1 || true)
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || return 1
    xdotool windowfocus "$window" >/dev/null 2>&1 || true
    echo "$window"
}
