#!/usr/bin/env bash
# Checks that the tests notice a broken game: applies one-line breakages ("mutants") of the
# game's code one at a time, to a copy of the source tree, rebuilds the copy and runs the test
# binary, and reports each breakage as caught (some test failed) or missed (every test passed).
# The work tree is never touched. Run by hand; HACKING.md says when.
#
#   scripts/mutants.sh [WORK_DIR]    default WORK_DIR: ${TMPDIR:-/tmp}/orvanta-mutants
#
# The copy and its build stay in WORK_DIR, so a second run rebuilds only what changed.
# Exit code: 0 if every breakage was caught, 1 if any was missed, 2 if the run could not be made.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
work=${1:-${TMPDIR:-/tmp}/orvanta-mutants}
tree=$work/tree
build=$work/build
jobs=${JOBS:-2}

# Each breakage: the file, a sed program that breaks it, and what the game then does wrong.
files=() programs=() whats=()
mutant() {
  files+=("$1")
  programs+=("$2")
  whats+=("$3")
}
mutant src/play/PlayBlock.cpp '/^    UpdateBubbles(g);$/d' "the play block no longer moves the bubbles"
mutant src/play/PlayBlock.cpp 's/^        UpdateKillers(g);$/        UpdateMonsters(g);/' \
  "killer levels run the monsters' pass instead of the killers'"
mutant src/play/PlayBlock.cpp '/^    UpdatePowers(g);$/d; s/^    UpdateDragon(g);$/    UpdateDragon(g);\n    UpdatePowers(g);/' \
  "the item and bonus pass runs after the dragon's"
mutant src/play/PlayBlock.cpp '/^    UpdateCatcher(g);$/d' "the monster catcher never comes"
mutant src/play/PlayBlock.cpp '/^    DrawHud(g);$/d' "play shows no HUD"
mutant src/play/PlayBlock.cpp '/^    LockStepTestFirst(g);$/d' "play never steps the input lock"
mutant src/app/Form1.cpp '/^    ResetLevel(g);$/d' "start-up does not prepare level 1"
mutant src/app/HeadlessRunner.cpp \
  's/game.BackBuffer().SaveBitmap24(path)/{ NDX_Surface blank; blank.Create(ScreenWidth, ScreenHeight); blank.SaveBitmap24(path); }/' \
  "screenshots are blank"
mutant src/play/Playfield.cpp '/^    d.Dying = 0;$/d' "a level start leaves a death playing"
mutant src/enemies/Bonuses.cpp 's/(b.Kind + 1) \* BonusPoints/b.Kind * BonusPoints/' "every bonus is worth 50 points less"
mutant src/enemies/Enemies.cpp \
  '/^            FaceDragon(g, e);$/d; s/^            WalkOffLedge(g, e);$/            FaceDragon(g, e);\n            WalkOffLedge(g, e);/' \
  "a walking monster turns to face the dragon"
mutant src/progress/PlayerFiles.cpp 's/ && CanWriteInto(shipped)//' "a read-only data folder keeps the player's files"
mutant src/progress/ScoreTable.cpp 's/if (!now || \*now == g.ScoreFileLines) return g.ScoreTable;/return g.ScoreTable;/' \
  "a saved score table drops the entries another copy wrote meanwhile"
mutant src/progress/LevelCodes.cpp 's/return now ? MergedCodes(g.PassList, \*now) : g.PassList;/return g.PassList;/' \
  "a completed level shortens the list of level codes another copy wrote"
mutant src/progress/TableFile.cpp 's/if (!now.Usable \&\& !now.Missing) {/if (false) {/' \
  "a table that cannot be used is overwritten instead of kept beside"
mutant src/kit/NdxWindow.cpp \
  's/if (sym == SDLK_F11 || (sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) {/if (sym == SDLK_F11) {/' \
  "Alt+Enter reaches the game as Enter"
mutant src/kit/KeyBindings.cpp 's/return key == keys\[1\] ? key : keys\[0\];/return key == keys[1] ? keys[0] : keys[0];/' \
  "P, bound for pausing among other keys, presses Pause instead of itself"
mutant src/kit/KeyBindings.cpp 's/else if (--holders_\[gameKey\] == 0)/else if ((holders_[gameKey] = 0) == 0)/' \
  "letting go of one of two keys bound to a game key lets go of the game key"
mutant src/app/Settings.cpp '/^    if (window) BindKeys(saved_, window->Bindings());$/d' "the key settings are never bound at start"

fail() {
  echo "mutants: $*" >&2
  exit 2
}

# The copy: every file git knows of or would add, as it stands in the work tree. Only files
# that differ are copied, with a fresh time, so the build redoes just what changed.
sync_tree() {
  mkdir -p "$tree"
  git -C "$repo" ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' f; do
    [ -f "$repo/$f" ] || continue
    if ! cmp -s "$repo/$f" "$tree/$f"; then
      mkdir -p "$tree/$(dirname "$f")"
      cp "$repo/$f" "$tree/$f"
    fi
  done
}

build_tree() {
  cmake --build "$build" --target orvanta_tests -j "$jobs" >"$work/build.log" 2>&1
}

# The test binary in two halves side by side; true if every test passed.
run_tests() {
  local pids=() shard ok=0
  for shard in 0 1; do
    (cd "$build/tests" && GTEST_TOTAL_SHARDS=2 GTEST_SHARD_INDEX=$shard ./orvanta_tests --gtest_brief=1 \
      --gtest_fail_fast >"$work/tests-$shard.log" 2>&1) &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || ok=1; done
  return $ok
}

sync_tree
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$tree" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANTA_BENCH=OFF "${launcher[@]}" >"$work/configure.log" 2>&1 ||
  fail "cannot configure $build (see $work/configure.log)"
echo "building the unbroken game in $build ..."
build_tree || fail "the unbroken game does not build (see $work/build.log)"
run_tests || fail "the tests fail on the unbroken game (see $work/tests-*.log)"

missed=0
for i in "${!files[@]}"; do
  file=${files[$i]} what=${whats[$i]}
  sed -e "${programs[$i]}" "$repo/$file" >"$tree/$file"
  if cmp -s "$repo/$file" "$tree/$file"; then
    cp "$repo/$file" "$tree/$file"
    fail "the breakage '$what' no longer applies to $file: update this script"
  fi
  if ! build_tree; then
    cp "$repo/$file" "$tree/$file"
    fail "the breakage '$what' does not build (see $work/build.log): update this script"
  fi
  if run_tests; then
    echo "MISSED  $what ($file)"
    missed=$((missed + 1))
  else
    echo "caught  $what ($file): $(grep -h -m1 '^\[  FAILED  \]' "$work"/tests-*.log | head -n1 | sed 's/^\[  FAILED  \] //')"
  fi
  cp "$repo/$file" "$tree/$file"
done
build_tree || fail "the unbroken game no longer builds (see $work/build.log)"

echo "${#files[@]} breakages, $missed missed"
[ "$missed" -eq 0 ]
