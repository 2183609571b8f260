#!/usr/bin/env bash
# Builds the Debian package and checks it: lintian, appstreamcli and desktop-file-validate find
# nothing to complain about, the icons are the sizes their folders say, and the game unpacked
# from the package (dpkg-deb -x) finds its data beside itself, keeps the player's files in a
# fresh player folder and not in the unpacked tree, and tells the package's version.
#   scripts/package-test.sh [--built]    (--built: check the package already in build-deb/)
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p build-deb
if [ "${1:-}" != --built ] && ! bash scripts/package.sh > build-deb/package.log 2>&1; then
  tail -n 60 build-deb/package.log >&2
  echo "package test: the package build failed (whole log: build-deb/package.log)" >&2
  exit 1
fi
debs=(build-deb/orvanta_*.deb)
deb="${debs[0]}"
version=$(dpkg-deb -f "$deb" Version)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
# check WHAT COMMAND...: runs the command; a non-zero exit is a failed check named WHAT.
check() {
  local what="$1"
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    echo "package test FAILED: $what" >&2
    failed=$((failed + 1))
  fi
}
# says_nothing FILE: the file is empty, or shows what it holds.
says_nothing() { [ ! -s "$1" ] || { cat "$1" >&2; return 1; }; }

# Lintian as CI runs it: as root, offline. Any tag fails, informational ones too (each override
# in debian/orvanta.lintian-overrides gives its reason).
lintian_clean() {
  lintian --fail-on error,warning,info --display-info "$deb" 2>&1 | grep -v 'running with root privileges' > "$work/lintian.txt"
  local status=${PIPESTATUS[0]}
  says_nothing "$work/lintian.txt" && [ "$status" -eq 0 ]
}
check "lintian reports nothing" lintian_clean

# The libraries come from dpkg-shlibdeps; the font and the MIDI sound font the game opens by path.
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 fonts-dejavu-core \
              'timgm6mb-soundfont | fluid-soundfont-gm'; do
  check "Depends names $needed" grep -qF "$needed" <<< "$depends"
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
desktop_valid() {
  desktop-file-validate "$root/usr/share/applications/orvanta.desktop" > "$work/desktop.txt" 2>&1
  local status=$?
  says_nothing "$work/desktop.txt" && [ "$status" -eq 0 ]
}
check "desktop-file-validate accepts the desktop entry" desktop_valid
metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
metainfo_valid() {
  appstreamcli validate --no-net "${metainfo[@]}" > "$work/appstream.txt" 2>&1
  local status=$?
  cat "$work/appstream.txt"  # infos are shown but pass
  [ "$status" -eq 0 ] && ! grep -q '^[EW]: ' "$work/appstream.txt"
}
check "appstreamcli validate passes the metainfo" metainfo_valid
check "the metainfo launches the package's desktop entry" \
  grep -q '<launchable type="desktop-id">orvanta.desktop</launchable>' "${metainfo[@]}"
icon_sizes_right() {
  local png size icons=0
  for png in "$root"/usr/share/icons/hicolor/*/apps/orvanta.png; do
    size=$(basename "$(dirname "$(dirname "$png")")")
    [ "$(identify -format '%wx%h' "$png" 2>"$work/identify.txt")" = "$size" ] && says_nothing "$work/identify.txt" ||
      { echo "$png is not $size" >&2; return 1; }
    icons=$((icons + 1))
  done
  [ "$icons" -ge 5 ]
}
check "the hicolor icons decode and are the sizes their folders say" icon_sizes_right

# The unpacked game, with a fresh home and no XDG_DATA_HOME: its player folder is
# ~/.local/share/orvanta. Nothing in the unpacked tree may change.
game="$root/usr/games/orvanta"
check "--version tells the package's version $version" [ "$("$game" --version)" = "orvanta $version" ]
home="$work/home"
mkdir -p "$home"
find "$root" -printf '%P %s %T@\n' | sort > "$work/tree-before.txt"
run_unpacked() {
  env -u XDG_DATA_HOME HOME="$home" "$game" --headless --frames 120 --state "$work/state.jsonl" \
    --screenshot "120:$work/intro.bmp" 2> "$work/stderr.txt" && says_nothing "$work/stderr.txt"
}
check "the unpacked game runs headless and finds every data file" run_unpacked
find "$root" -printf '%P %s %T@\n' | sort > "$work/tree-after.txt"
check "the unpacked tree is unchanged" diff "$work/tree-before.txt" "$work/tree-after.txt"
shipped="$root/usr/share/games/orvanta/data"
for file in pass.txt scores.sco; do
  check "$file was copied into the player's folder" cmp "$shipped/$file" "$home/.local/share/orvanta/$file"
done
head -n 1 "$work/state.jsonl" > "$work/start.json" || true
check "the score table was read" grep -q '"ScoreTable":\["[^"]' "$work/start.json"
check "the level codes were read" grep -q '"PassList":\["[^"]' "$work/start.json"
intro_shows() { [ "$(identify -format '%[fx:int(mean*1000)]' "$work/intro.bmp")" -gt 10 ]; }
check "the intro's picture shows in frame 120" intro_shows

echo "package test: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
