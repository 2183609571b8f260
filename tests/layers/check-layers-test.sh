#!/usr/bin/env bash
# The layer check passes on the game's own sources and names every file that includes
# upwards or reaches into a back end that is not its own.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check="$here/../../tools/check-layers.sh"
bash "$check" "$here/../../src"

fixture=$(mktemp -d)
trap 'rm -rf "$fixture"' EXIT
mkdir -p "$fixture"/{kit/sdl,kit/null,game,play,screens}
printf '#include "kit/NdxSurface.h"\n' > "$fixture/game/Fine.h"
printf '#include "screens/Menu.h"\n#include "game/Fine.h"\n' > "$fixture/play/Upward.cpp"
printf '#include "kit/sdl/SdlWindow.h"\n' > "$fixture/screens/IntoBackEnd.cpp"
printf '#include "kit/sdl/SdlWindow.h"\n' > "$fixture/kit/null/OtherBackEnd.cpp"
printf '#include "kit/sdl/SdlWindow.h"\n' > "$fixture/kit/sdl/OwnBackEnd.cpp"
set +e
out=$(bash "$check" "$fixture")
status=$?
set -e
expected="kit/null/OtherBackEnd.cpp includes kit/sdl/SdlWindow.h: only the sdl back end may
play/Upward.cpp includes screens/Menu.h: screens is above play
screens/IntoBackEnd.cpp includes kit/sdl/SdlWindow.h: only the sdl back end may"
if [ "$status" -ne 1 ] || [ "$out" != "$expected" ]; then
    echo "the layer check gave exit code $status and said:"
    echo "$out"
    echo "expected exit code 1 and:"
    echo "$expected"
    exit 1
fi
echo "the layer check names each file that breaks the order"
