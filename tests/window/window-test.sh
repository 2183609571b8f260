# Sourced by the window tests once they have set test_name: the virtual display, a scratch
# folder ($work), the game's process ($pid, ended on exit), failing with the recording shown,
# and waiting for conditions.

# The calling script again inside a virtual display; skipped (77) without the tools for it.
if [ "${ORVANTA_WINDOW_INNER:-}" != 1 ]; then
    for tool in xvfb-run xdotool; do
        command -v "$tool" >/dev/null || { echo "$test_name: $tool missing, skipped"; exit 77; }
    done
    ORVANTA_WINDOW_INNER=1 SDL_AUDIODRIVER=dummy exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi
work=$(mktemp -d)
pid=""
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
fail() {
    echo "$test_name: $*" >&2
    [ ! -f "$work/rec.txt" ] || sed 's/^/  recording: /' "$work/rec.txt" | grep -v ' scores \| pass \| clock ' >&2
    exit 1
}
# until_true SECONDS CONDITION...: true once the condition holds, tried every 0.05 s.
until_true() {
    local end=$((SECONDS + $1))
    shift
    while [ "$SECONDS" -lt "$end" ]; do
        "$@" && return 0
        kill -0 "$pid" 2>/dev/null || fail "the game ended (while waiting for: $*)"
        sleep 0.05
    done
    return 1
}
