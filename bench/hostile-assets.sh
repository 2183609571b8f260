#!/usr/bin/env bash
# Memory and time of the game meeting the worst pictures, sounds and tunes: each row damages
# every file of its kind in a copy of the data folder, runs the game to its menu and out, and
# prints the peak memory (largest resident set) and the wall time. Pictures are loaded headless;
# sounds and the tune only with a sound device, so those rows run in a window on SDL's dummy
# drivers, replaying a script that quits from the menu at frame 190 (about 3.2 s of paced
# frames, the same in every row: compare a row with its "whole" row).
#   bash bench/hostile-assets.sh GAME [DATA_DIR]
# Needs /usr/bin/time and python3. Padded files are sparse: they cost no disk.
set -euo pipefail

if [ $# -lt 1 ]; then
    sed -n '2,9p' "$0" >&2
    exit 2
fi
game=$(realpath "$1")
data=$(realpath "${2:-$(dirname "$game")}")
if [ ! -d "$data/images" ] || [ ! -d "$data/sounds" ] || [ ! -d "$data/music" ]; then
    echo "no images/ sounds/ music/ in $data: give the data folder" >&2
    exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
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
with open(path, 'wb') as f:
    f.write(out)
PY
}

# row NAME MODE FOLDER KIND: damages every file in FOLDER (or none), runs the game, prints a line.
row() {
    local name=$1 mode=$2 folder=$3 kind=$4
    rm -rf "$work/data"
    mkdir "$work/data"
    cp -r "$data/images" "$data/sounds" "$data/music" "$data/data" "$work/data/"
    if [ "$kind" != - ] && [ "$kind" != padded ]; then
        hostile "$work/hostile" "$kind"
    fi
    if [ "$folder" != - ]; then
        for file in "$work/data/$folder"/*; do
            if [ "$kind" = padded ]; then
                truncate -s 300M "$file"
            else
                cp "$work/hostile" "$file"
            fi
        done
    fi
    local args=(--data-dir "$work/data")
    if [ "$mode" = headless ]; then
        args+=(--headless --frames 190)
    else
        args+=(--windowed --replay "$work/quit.txt")
    fi
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy /usr/bin/time -f "%M %e" -o "$work/time" \
        timeout 120 "$game" "${args[@]}" >/dev/null 2>"$work/stderr" || true
    read -r kb seconds <"$work/time"
    printf '%-34s %8.1f MB %7.2f s  %s\n' "$name" "$((kb))e-3" "$seconds" \
        "$(grep -c 'not loaded' "$work/stderr" || true) refused"
}

echo "row                                 peak memory    time"
row "headless, whole"                    headless -      -
row "headless, pictures padded 300 MB"   headless images padded
row "window, whole"                      window   -      -
row "window, sounds padded 300 MB"       window   sounds padded
row "window, sounds of 2 KB at 1 Hz"     window   sounds one-hertz
row "window, tune padded 300 MB"         window   music  padded
row "window, tune of 100000 notes"       window   music  many-notes
row "window, tune of 1000 notes at once" window   music  notes-at-once
row "window, tune of 1e6 notes (8 MB)"   window   music  notes-at-once-8MB
row "window, 50000 notes, fastest tempo" window   music  fastest-tempo
