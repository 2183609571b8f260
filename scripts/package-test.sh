#!/usr/bin/env bash
# Builds the Debian package and checks it: lintian, appstreamcli and desktop-file-validate find
# nothing to complain about, the icons are the sizes their folders say, and the game unpacked
# from the package (dpkg-deb -x) finds its data beside itself, keeps the player's files in a
# fresh player folder and not in the unpacked tree, and tells the package's version. The hall
# unpacked with it, started as its systemd unit starts it with the shipped defaults, accepts a
# game the unpacked game recorded and stops within 5 s of SIGTERM; the unit passes
# systemd-analyze verify, and its exposure by systemd-analyze security is at most 1.5.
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
hall_pid=
trap '[ -z "$hall_pid" ] || kill -KILL "$hall_pid" 2> /dev/null; rm -rf "$work"' EXIT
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

# The hall as its unit runs it: the unit's command line with the shipped defaults' options, then
# only what keeps it inside the test: a free port of 127.0.0.1 and a database in the work folder.
hall_unit="$root/lib/systemd/system/orvanta-hall.service"
hall_log="$work/hall.log"
exec_start=$(sed -n 's/^ExecStart=//p' "$hall_unit")
hall_options=$(set +u; . "$root/etc/default/orvanta-hall"; echo "$ORVANTA_HALL_OPTIONS")
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
mkdir -p "$work/state" "$work/tmp"
start_hall() {
  [ "${exec_start%% *}" = /usr/sbin/orvanta-hall ] || { echo "the unit starts '$exec_start'" >&2; return 1; }
  # shellcheck disable=SC2086 # the options are split into words as systemd splits them
  (cd "$work/state" && exec env -i TMPDIR="$work/tmp" "$root/usr/sbin/orvanta-hall" $hall_options \
    --listen "127.0.0.1:$port" --db "$work/state/hall.db") > "$hall_log" 2>&1 &
  hall_pid=$!
  local tries=0
  until curl -fsS "http://127.0.0.1:$port/api/top" > /dev/null 2>&1; do
    kill -0 "$hall_pid" 2> /dev/null || { cat "$hall_log" >&2; hall_pid=; return 1; }
    tries=$((tries + 1))
    [ "$tries" -lt 600 ] || { echo "the hall did not answer in 60 s" >&2; cat "$hall_log" >&2; return 1; }
    sleep 0.1
  done
}
check "the unpacked hall starts with the unit's command line and the shipped defaults" start_hall

# A genuine game: the unpacked game plays the benchmark's won level headless and records it,
# with a low table so that its score takes a place; --submit sends it and waits for the verdict.
submit_recorded_game() {
  local player="$work/player" recording="$work/game.txt"
  mkdir -p "$player/.local/share/orvanta"
  cp bench/frames/low-scores.sco "$player/.local/share/orvanta/scores.sco"
  printf 'music = on\n' > "$work/record.cfg"
  printf 'music = on\nhall = http://127.0.0.1:%s\n' "$port" > "$work/submit.cfg"
  env -u XDG_DATA_HOME HOME="$player" "$game" --headless --frames 5420 --input bench/frames/play.txt \
    --record "$recording" --settings "$work/record.cfg" 2> "$work/record.txt" && says_nothing "$work/record.txt" &&
    env -u XDG_DATA_HOME HOME="$player" "$game" --submit "$recording" --settings "$work/submit.cfg" \
      > "$work/verdict.txt" 2>&1 || { cat "$work/verdict.txt" "$hall_log" >&2; return 1; }
  cat "$work/verdict.txt"
  grep -q '^accepted: [1-9]' "$work/verdict.txt" || return 1
  curl -fsS "http://127.0.0.1:$port/api/top" | grep -q '"score":[1-9]'
}
[ -z "$hall_pid" ] || check "the unpacked hall accepts a game recorded by the unpacked game" submit_recorded_game

# The unit gives the hall TimeoutStopSec; it is to be done well within, in 5 s.
stops_on_sigterm() {
  kill -TERM "$hall_pid"
  local tries=0
  while kill -0 "$hall_pid" 2> /dev/null; do
    tries=$((tries + 1))
    [ "$tries" -lt 50 ] || { echo "still running 5 s after SIGTERM" >&2; kill -KILL "$hall_pid"; return 1; }
    sleep 0.1
  done
  local status=0
  wait "$hall_pid" || status=$?
  hall_pid=
  [ "$status" -eq 0 ] || { echo "the hall exited with $status" >&2; return 1; }
}
[ -z "$hall_pid" ] || check "the hall exits with 0 within 5 s of SIGTERM" stops_on_sigterm
check "the unit stops the hall with SIGTERM and waits longer than 5 s" \
  awk -F= '$1 == "KillSignal" { sig = $2 } $1 == "TimeoutStopSec" { t = $2 } END { exit !(sig == "SIGTERM" && t > 5) }' \
  "$hall_unit"

# systemd-analyze reads the unit offline; verify looks for ExecStart's program, so it is shown the
# unpacked one. Unknown or misspelt settings are only printed: any output fails.
unit_verifies() {
  sed "s|/usr/sbin/orvanta-hall|$root/usr/sbin/orvanta-hall|" "$hall_unit" > "$work/orvanta-hall.service"
  systemd-analyze verify --man=no "$work/orvanta-hall.service" > "$work/verify.txt" 2>&1
  local status=$?
  says_nothing "$work/verify.txt" && [ "$status" -eq 0 ]
}
check "systemd-analyze verify accepts the unit" unit_verifies
unit_exposure_low() {
  systemd-analyze security --offline=yes --threshold=15 "$hall_unit" > "$work/security.txt" 2>&1 ||
    { grep -E '✗|Overall' "$work/security.txt" >&2; return 1; }
}
check "systemd-analyze security rates the unit's exposure at most 1.5" unit_exposure_low

echo "package test: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
