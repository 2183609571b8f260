#!/usr/bin/env bash
# Builds one libFuzzer target with clang, AddressSanitizer and UndefinedBehaviorSanitizer, and
# runs it for SECONDS (default 600) from its seed corpus in fuzz/corpus/TARGET. New inputs are
# kept in build-fuzz/corpus/TARGET, crashing ones in build-fuzz/findings/TARGET.
#   scripts/fuzz.sh input-script|line-splitter|score-file|settings-file|tune-reader [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: scripts/fuzz.sh input-script|line-splitter|score-file|settings-file|tune-reader [SECONDS]"
target="${1:?$usage}"
seconds="${2:-600}"
case "$target" in
  input-script) binary=fuzz_InputScript ;;
  line-splitter) binary=fuzz_LineSplitter ;;
  score-file) binary=fuzz_ScoreFile ;;
  settings-file) binary=fuzz_SettingsFile ;;
  tune-reader) binary=fuzz_TuneReader ;;
  *) echo "$usage" >&2; exit 2 ;;
esac
command -v clang++ >/dev/null || { echo "fuzz.sh: needs clang: apt-get install clang libclang-rt-14-dev" >&2; exit 1; }
dir="${FUZZ_BUILD_DIR:-build-fuzz}"
cmake --preset fuzz -B "$dir" >/dev/null
cmake --build "$dir" --target "$binary" -j "$(nproc)"
mkdir -p "$dir/corpus/$target" "$dir/findings/$target"
exec "$dir/fuzz/$binary" -max_total_time="$seconds" -print_final_stats=1 \
  -artifact_prefix="$dir/findings/$target/" "$dir/corpus/$target" "fuzz/corpus/$target"
