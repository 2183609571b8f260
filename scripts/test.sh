#!/usr/bin/env bash
# Everything CI runs, in named steps: the packages; the gcc build (strict warnings) and its
# tests; the clang build with AddressSanitizer and UndefinedBehaviorSanitizer and its tests; the
# Release build; the real game in a window under Xvfb; the web version and its browser tests in
# Debian's chromium; the Debian package, built and checked; the layout of every C++ file
# (clang-format-14); the static analysis of src/ and tools/ (clang-tidy-14, .clang-tidy); and
# the hall's deployment behind nginx, when scripts/nginx-test.sh is there.
#
# A failed step does not stop the run; a step that needs a failed one is skipped. Each step
# prints its output as it goes and then one line: its name, passed, failed or skipped, and its
# seconds (with the last word of ctest or of the browser tests). The last line is
# "N passed, N failed" (a skipped step counts as failed); the exit code is 1 when any failed.
#   scripts/test.sh [STEP ...]     (only the steps named, e.g. "format analysis")
set -uo pipefail
cd "$(dirname "$0")/.."
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

steps=(deps gcc-build gcc-tests asan-build asan-tests release-build window web package format analysis hall-deploy)
chosen=("$@")
for name in "${chosen[@]}"; do
  [[ " ${steps[*]} " == *" $name "* ]] || { echo "test.sh: no step $name (steps: ${steps[*]})" >&2; exit 2; }
done

# ---- The steps ----

deps() { bash scripts/install-deps.sh web package; }
gcc-build() { bash scripts/build.sh build; }
gcc-tests() { ctest --preset default -j "$(nproc)"; }
asan-build() { PRESET=asan bash scripts/build.sh build-asan; }
asan-tests() { ctest --preset asan -j "$(nproc)"; }
release-build() { BUILD_TYPE=Release bash scripts/build.sh build-release; }
# The game in a real window under Xvfb; and the replay window's keys there, on X rather than
# the dummy driver ctest gives them.
window() {
  bash scripts/window-smoke-test.sh build/orvanta &&
    SDL_VIDEODRIVER=x11 xvfb-run -a -s "-screen 0 1024x768x24" build/tests/orvanta_sdl_tests --gtest_filter='ReplayWindow*'
}
web() {
  bash scripts/web.sh build
  cd tests/web && npm ci --no-audit --no-fund --loglevel=error && npm test
}
package() { bash scripts/package-test.sh; }
format() { git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run -Werror; }
# On the sanitizer build's compile commands, which only need it configured. Only the findings
# are shown: not each file's command line, its colours or its count of hidden warnings.
analysis() {
  cmake --preset asan -B build-asan >/dev/null
  run-clang-tidy-14 -p build-asan -j "$(nproc)" -quiet "$PWD/(src|tools)/" 2>&1 | sed -E 's/\x1b\[[0-9;]*m//g' |
    { grep -Ev '^(clang-tidy-14 |[0-9]+ warnings? generated\.$)' || true; }
}
hall-deploy() { bash scripts/nginx-test.sh; }

# What each step needs to have passed first, when that step runs too.
declare -A needs=([gcc-tests]=gcc-build [asan-tests]=asan-build [window]=gcc-build [web]=gcc-build
  [hall-deploy]=gcc-build)

# ---- Running them ----

declare -A result
summary=()
passed=0
failed=0

note() {
  local name=$1 seconds=$2 status=$3 said=$4
  summary+=("$(printf '%-14s %-8s %5ss%s' "$name" "$status" "$seconds" "${said:+  $said}")")
  echo "---- $name: $status, $seconds s${said:+ ($said)}"
  if [ "$status" = passed ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
}

# The line a test runner ends with: ctest's count, node's pass and fail counts.
last_word() {
  case "$1" in
    gcc-tests | asan-tests) grep -E '^[0-9]+% tests passed' "$2" | tail -n 1 ;;
    web) grep -E '^# (pass|fail) ' "$2" | tr '\n' ' ' | sed 's/ $//' ;;
  esac
}

run() {
  local name=$1 need=${needs[$1]:-} log="$logs/$1.log" start=$SECONDS status
  if [ -n "$need" ] && [ -n "${result[$need]:-}" ] && [ "${result[$need]}" != passed ]; then
    result[$name]=skipped
    note "$name" 0 skipped "$need did not pass"
    return
  fi
  echo "==== $name"
  (set -e; "$name") 2>&1 | tee "$log"
  if [ "${PIPESTATUS[0]}" -eq 0 ]; then status=passed; else status=failed; fi
  result[$name]=$status
  note "$name" $((SECONDS - start)) "$status" "$(last_word "$name" "$log")"
}

for name in "${steps[@]}"; do
  if [ ${#chosen[@]} -gt 0 ] && [[ " ${chosen[*]} " != *" $name "* ]]; then continue; fi
  if [ "$name" = hall-deploy ] && [ ! -f scripts/nginx-test.sh ]; then
    echo "---- hall-deploy: no scripts/nginx-test.sh, not run"
    continue
  fi
  run "$name"
done

echo
echo "==== Summary"
printf '%s\n' "${summary[@]}"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
