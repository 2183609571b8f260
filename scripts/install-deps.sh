#!/usr/bin/env bash
# Installs every Debian package the game, its tests and its benchmarks need; with "package",
# also the tools that build the game's Debian package and check it; with "web", what the web
# version and its browser tests need.
#   scripts/install-deps.sh [package] [web]
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core timgm6mb-soundfont
  nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  # orvanta-hall, the hall of fame's server, and its tests' throwaway PostgreSQL cluster
  libcpp-httplib-dev libssl-dev libsqlite3-dev libpq-dev postgresql
  # The hall's event-driven HTTP server (Beast and Asio), the site's compressed copies, and
  # its deployment test and attack benchmark.
  libboost1.81-dev brotli nginx slowhttptest wrk curl openssl
  xvfb xdotool imagemagick
  # The test that the game without a hall opens no socket.
  strace
  # The tests' second compiler, with its sanitizer runtimes, and the formatter.
  clang libclang-rt-14-dev clang-format clang-tidy cppcheck
  # The formatting and analysis steps of the test command, and the libclang that reads the
  # declarations for the state file's field check.
  clang-format-14 clang-tidy-14 python3-clang-14
)
for group in "$@"; do
  case "$group" in
    package) packages+=(debhelper lintian appstream desktop-file-utils systemd python3) ;;
    web)
      # emscripten for the WebAssembly build, fluidsynth and opus-tools to render and compress
      # the tune, chromium and npm for the browser tests.
      packages+=(emscripten fluidsynth opus-tools chromium)
      # A machine whose node came from elsewhere has its npm with it; Debian's would clash.
      command -v npm >/dev/null || packages+=(npm) ;;
    *) echo "install-deps.sh: unknown group $group" >&2; exit 2 ;;
  esac
done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  # Installing nginx must not start Debian's default site (port 80 of every address): no
  # service starts while these packages install.
  policy=/usr/sbin/policy-rc.d
  if [ ! -e "$policy" ]; then
    printf '#!/bin/sh\nexit 101\n' | $SUDO tee "$policy" >/dev/null
    $SUDO chmod +x "$policy"
    trap '$SUDO rm -f "$policy"' EXIT
  fi
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
