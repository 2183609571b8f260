#!/usr/bin/env bash
# Holds the layers of src/ to their order: a file may include its own folder's headers and
# those of the layers below, never one above. The kit's back ends (kit/sdl, kit/web,
# kit/null, kit/baked) are private to themselves: nothing else includes their headers.
# Names every file that breaks the order; exit code 1 then.
#   bash tools/check-layers.sh [SRC_DIR]
set -euo pipefail
src=${1:-$(dirname "$0")/../src}
layers=(kit game field progress text enemies play screens app hall)

rank() {
    local i
    for i in "${!layers[@]}"; do
        if [ "${layers[$i]}" = "$1" ]; then echo "$i"; return; fi
    done
    echo -1
}

status=0
while IFS= read -r file; do
    relative=${file#"$src"/}
    own=${relative%%/*}
    own_rank=$(rank "$own")
    if [ "$own_rank" -lt 0 ]; then
        echo "$relative: the folder $own is no layer (known: ${layers[*]})"
        status=1
        continue
    fi
    backend=""
    case "$relative" in kit/*/*) backend=${relative#kit/}; backend=${backend%%/*} ;; esac
    while IFS= read -r included; do
        folder=${included%%/*}
        [ "$folder" = "$included" ] && continue  # a system or same-folder header
        folder_rank=$(rank "$folder")
        [ "$folder_rank" -lt 0 ] && continue  # not ours
        if [ "$folder_rank" -gt "$own_rank" ]; then
            echo "$relative includes $included: $folder is above $own"
            status=1
        fi
        case "$included" in
            kit/*/*)
                theirs=${included#kit/}; theirs=${theirs%%/*}
                if [ "$theirs" != "$backend" ]; then
                    echo "$relative includes $included: only the $theirs back end may"
                    status=1
                fi ;;
        esac
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

if [ "$status" -eq 0 ]; then echo "layers: every include goes down (${layers[*]})"; fi
exit "$status"
