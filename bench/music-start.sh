#!/usr/bin/env bash
# Start-up with the music on and off, in a window on a virtual display: the time from starting
# the game to its first frame's present, and its memory (resident) two seconds into the title.
# ROUNDS runs of each (default 5), alternating; prints the medians.
#   bash bench/music-start.sh GAME
set -euo pipefail
if [ $# -lt 1 ]; then
    sed -n '2,5p' "$0" >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
source "$here/window/virtual-display.sh"
run_in_virtual_display "$0" "$@"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build_present_log "$work"
python3 - "$(realpath "$1")" "$work" "${ROUNDS:-5}" <<'PY'
import os, statistics, subprocess, sys, time
game, work, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
results = {"on": ([], []), "off": ([], [])}
for _ in range(rounds):
    for music in ("on", "off"):
        settings, log = f"{work}/settings-{music}.cfg", f"{work}/presents-{music}.txt"
        with open(settings, "w") as f:
            f.write(f"fullscreen = no\nmusic = {music}\n")
        if os.path.exists(log):
            os.remove(log)
        env = dict(os.environ, PRESENT_LOG=log, LD_PRELOAD=f"{work}/present-log.so")
        started = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
        p = subprocess.Popen([game, "--windowed", "--settings", settings], env=env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Present 1 is the first frame's; 120 presents is two seconds into the title.
        while not os.path.exists(log) or sum(1 for _ in open(log)) < 120:
            time.sleep(0.05)
        first = int(open(log).read().split()[1])
        rss = next(int(l.split()[1]) for l in open(f"/proc/{p.pid}/status") if l.startswith("VmRSS"))
        p.terminate()
        p.wait()
        results[music][0].append((first - started) / 1e6)
        results[music][1].append(rss / 1024)
for music, (ms, mb) in results.items():
    print(f"music {music}: first frame {statistics.median(ms):.1f} ms after start, {statistics.median(mb):.1f} MB resident")
on, off = results["on"], results["off"]
print(f"off is {statistics.median(on[0]) - statistics.median(off[0]):.1f} ms quicker and "
      f"{statistics.median(on[1]) - statistics.median(off[1]):.1f} MB smaller")
PY
