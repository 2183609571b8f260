#!/usr/bin/env bash
# Memory and time of the worst input scripts and settings files the game can be given: each
# run's peak memory (maximum resident set), CPU time (user + system: the machine may be shared)
# and wall time, measured by /usr/bin/time. Every
# shape is at or just under its limit, or far beyond it, so what it costs is the most any
# such file can. The game must stay under 200 MB and 3 s for each.
#   bash bench/hostile-scripts.sh GAME [DATA_DIR]
# DATA_DIR holds images/ sounds/ music/ data/ (default: GAME's folder).
set -euo pipefail

if [ $# -lt 1 ]; then
    sed -n '2,7p' "$0" >&2
    exit 2
fi
game=$(realpath "$1")
data=$(realpath "${2:-$(dirname "$game")}")
command -v /usr/bin/time >/dev/null || { echo "needs /usr/bin/time: apt-get install time" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mib=$((1024 * 1024))

# Shapes: a name and the command that writes the file to stdout.
newlines() { head -c $((32 * mib - 1)) /dev/zero | tr '\0' '\n'; }
blanks() { head -c $((32 * mib - 1)) /dev/zero | tr '\0' ' '; }
events() { awk -v n="$1" 'BEGIN { for (i = 1; i <= n; i++) printf "%d clock %d\n", i, i }'; }
oversized() { head -c $((100 * mib)) /dev/zero | tr '\0' '\n'; }

measure() {
    local name=$1; shift
    local report="$work/time.txt"
    set +e
    /usr/bin/time -f '%M %U %S %e' -o "$report" "$@" >/dev/null 2>"$work/stderr.txt"
    local code=$?
    set -e
    # The last line: a failed run's report starts with a line of its own.
    read -r kib user system wall < <(tail -n 1 "$report")
    printf '%-42s exit %d  %6.1f MB  CPU %5.2f s  wall %5.2f s  %s\n' "$name" "$code" "$(echo "$kib / 1024" | bc -l)" \
        "$(echo "$user + $system" | bc -l)" "$wall" "$(head -c 100 "$work/stderr.txt" | head -n 1)"
}

run() { measure "$1" "$game" --headless --data-dir "$data" --frames 2 "${@:2}"; }

newlines >"$work/newlines.txt"
run "script: 32 MiB of newlines" --input "$work/newlines.txt"
blanks >"$work/blanks.txt"
run "script: 32 MiB of blanks, one line" --input "$work/blanks.txt"
events 1000000 >"$work/events.txt"
run "script: 1,000,000 clock events" --input "$work/events.txt"
events 1000001 >"$work/too-many.txt"
run "script: 1,000,001 events (refused)" --input "$work/too-many.txt"
oversized >"$work/oversized.txt"
run "script: 100 MiB (refused)" --input "$work/oversized.txt"
run "script: 100 MiB through a pipe (refused)" --input <(oversized)
run "script: /dev/zero (refused)" --input /dev/zero
truncate -s $((100 * mib)) "$work/padded.cfg"
run "settings: 100 MiB sparse (refused)" --settings "$work/padded.cfg"
head -c $((64 * 1024)) /dev/zero | tr '\0' '\n' >"$work/newlines.cfg"
run "settings: 64 KiB of newlines" --settings "$work/newlines.cfg"
