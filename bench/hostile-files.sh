#!/usr/bin/env bash
# Memory and time of the game meeting the worst files it can be given: each row starts the game
# on a fresh copy of its data folder with one kind of file made hostile, and prints the peak
# memory (largest resident set), the CPU time (user + system: the machine may be shared), the
# wall time, the exit code and how many files were refused. Every shape is at or just under its
# limit, or far beyond it. No row may cost more than 200 MB or 3 s beyond its "whole" row.
# Pictures, scripts, settings and the tables are read headless; sounds and the tune only with a
# sound device, so those rows run in a window on SDL's dummy drivers, replaying a script that
# quits from the menu at frame 190 (about 3.2 s of paced frames in every window row).
#   bash bench/hostile-files.sh GAME [DATA_DIR]
# Needs /usr/bin/time and python3. Padded files are sparse: they cost no disk.
set -euo pipefail

if [ $# -lt 1 ]; then
    sed -n '2,11p' "$0" >&2
    exit 2
fi
game=$(realpath "$1")
data=$(realpath "${2:-$(dirname "$game")}")
if [ ! -d "$data/images" ] || [ ! -d "$data/sounds" ] || [ ! -d "$data/music" ] || [ ! -d "$data/data" ]; then
    echo "no images/ sounds/ music/ data/ in $data: give the data folder" >&2
    exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mib=$((1024 * 1024))
printf '102 key 57 down\n103 key 57 up\n190 key 1 down\n191 key 1 up\n' >"$work/quit.txt"

# hostile FILE KIND: writes a hostile file of that kind to FILE.
hostile() {
    python3 - "$1" "$2" <<'PY'
import struct, sys
path, kind = sys.argv[1], sys.argv[2]
def midi(events):
    body = b''.join(events) + b'\x00\xff\x2f\x00'
    return b'MThd' + struct.pack('>IHHH', 6, 0, 1, 96) + b'MTrk' + struct.pack('>I', len(body)) + body
if kind == 'one-hertz':
    data = b'\x80' * 2048
    fmt = struct.pack('<HHIIHH', 1, 1, 1, 1, 1, 8)
    body = b'WAVE' + b'fmt ' + struct.pack('<I', 16) + fmt + b'data' + struct.pack('<I', len(data)) + data
    out = b'RIFF' + struct.pack('<I', len(body)) + body
elif kind == 'many-notes':
    out = midi([b'\x00\x90\x3c\x60\x01\x80\x3c\x40'] * 100000)
elif kind == 'fastest-tempo':
    out = midi([b'\x00\xff\x51\x03\x00\x00\x01'] + [b'\x00\x90\x3c\x60\x01\x80\x3c\x40'] * 50000)
elif kind.startswith('notes-at-once'):
    count = int(1e6) if kind.endswith('8MB') else 1000
    out = midi([b'\x00\x90\x3c\x60'] * count + [b'\x60\x80\x3c\x40'] + [b'\x00\x80\x3c\x40'] * (count - 1))
elif kind.startswith('events-'):
    count = int(kind.split('-')[1])
    out = b''.join(b'%d clock %d\n' % (i, i) for i in range(1, count + 1))
with open(path, 'wb') as f:
    f.write(out)
PY
}

# n bytes of one character
repeated() { head -c "$2" /dev/zero | tr '\0' "$1"; }

fresh() {
    rm -rf "$work/data" "$work/settings.cfg"
    mkdir "$work/data"
    cp -r "$data/images" "$data/sounds" "$data/music" "$data/data" "$work/data/"
}

# damage FOLDER KIND: every file of the data folder's FOLDER padded to 300 MB or made hostile.
damage() {
    local folder=$1 kind=$2
    [ "$kind" = padded ] || hostile "$work/hostile" "$kind"
    for file in "$work/data/$folder"/*; do
        if [ "$kind" = padded ]; then truncate -s 300M "$file"; else cp "$work/hostile" "$file"; fi
    done
}

# row NAME headless|window [ARGS...]: runs the game on the data folder as it is now.
row() {
    local name=$1 mode=$2
    shift 2
    local args=(--data-dir "$work/data" --settings "$work/settings.cfg")
    if [ "$mode" = headless ]; then
        args+=(--headless --frames 190)
    else
        args+=(--windowed --replay "$work/quit.txt")
    fi
    local code=0
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy /usr/bin/time -f '%M %U %S %e' -o "$work/time" \
        timeout 120 "$game" "${args[@]}" "$@" >/dev/null 2>"$work/stderr" || code=$?
    # The last line: a failed run's report starts with a line of its own.
    read -r kib user system wall < <(tail -n 1 "$work/time")
    printf '%-42s %7.1f MB %6.2f s %6.2f s %5d %5s\n' "$name" "$(awk "BEGIN { print $kib / 1024 }")" \
        "$(awk "BEGIN { print $user + $system }")" "$wall" "$code" "$(grep -c -e 'not loaded' -e 'cannot read' -e 'could not be used' -e 'input script' "$work/stderr" || true)"
}

printf '%-42s %10s %8s %8s %5s %5s\n' "row" "peak" "CPU" "wall" "exit" "refused"
fresh; row "headless, whole" headless
fresh; damage images padded; row "pictures padded to 300 MB" headless
fresh; repeated '\n' $((100 * mib)) >"$work/data/data/scores.sco"; row "scores.sco: 100 MiB of empty lines" headless
fresh; repeated '\n' $((100 * mib)) >"$work/data/data/pass.txt"; row "pass.txt: 100 MiB of empty lines" headless
fresh; repeated '\n' $((32 * mib - 1)) >"$work/script.txt"; row "script: 32 MiB of newlines" headless --input "$work/script.txt"
fresh; repeated ' ' $((32 * mib - 1)) >"$work/script.txt"; row "script: 32 MiB of blanks, one line" headless --input "$work/script.txt"
fresh; hostile "$work/script.txt" events-1000000; row "script: 1,000,000 clock events" headless --input "$work/script.txt"
fresh; hostile "$work/script.txt" events-1000001; row "script: 1,000,001 events (refused)" headless --input "$work/script.txt"
fresh; repeated '\n' $((100 * mib)) >"$work/script.txt"; row "script: 100 MiB (refused)" headless --input "$work/script.txt"
fresh; row "script: 100 MiB through a pipe (refused)" headless --input <(repeated '\n' $((100 * mib)))
fresh; row "script: /dev/zero (refused)" headless --input /dev/zero
fresh; truncate -s $((100 * mib)) "$work/settings.cfg"; row "settings: 100 MiB sparse (refused)" headless
fresh; repeated '\n' $((64 * 1024)) >"$work/settings.cfg"; row "settings: 64 KiB of newlines" headless
fresh; row "window, whole" window
fresh; damage sounds padded; row "sounds padded to 300 MB" window
fresh; damage sounds one-hertz; row "sounds of 2 KB at 1 Hz" window
fresh; damage music padded; row "tune padded to 300 MB" window
fresh; damage music many-notes; row "tune of 100,000 notes" window
fresh; damage music notes-at-once; row "tune of 1000 notes at once" window
fresh; damage music notes-at-once-8MB; row "tune of 1,000,000 notes at once (8 MB)" window
fresh; damage music fastest-tempo; row "tune of 50,000 notes, fastest tempo" window
