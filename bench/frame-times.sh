#!/usr/bin/env bash
# Every frame's time over a long run in a window on a virtual display (the title standing, the
# music on and restarted by the game every 12,002 frames): how many frames took longer than
# 17.5 ms, and how long the frames around each restart of the tune took beside the median.
# Run it on a quiet machine.
#   bash bench/frame-times.sh GAME [MINUTES]    (default 15)
set -euo pipefail
if [ $# -lt 1 ]; then
    sed -n '2,6p' "$0" >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
source "$here/window/virtual-display.sh"
run_in_virtual_display "$0" "$@"
game=$(realpath "$1")
minutes=${2:-15}
# timeout takes 0 for no limit at all.
[[ "$minutes" =~ ^[1-9][0-9]*$ ]] || { echo "frame-times: MINUTES must be a whole number from 1" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build_present_log "$work"
PRESENT_LOG="$work/presents.txt" LD_PRELOAD="$work/present-log.so" timeout -s TERM "$((minutes * 60))" \
    "$game" --windowed --settings "$work/settings.cfg" >/dev/null 2>&1 || true
python3 - "$game" "$work/presents.txt" <<'PY'
import statistics, sys
game, presents = sys.argv[1:]
shown = [int(l) for l in open(presents)]
# Present n is frame n; frame 1 follows start-up and the last frame the signal that ends the
# run, so their times are left out.
times = [(b - a) / 1e6 for a, b in zip(shown[1:-1], shown[2:-1])]  # times[i] is frame i + 2
median = statistics.median(times)
slow = sum(t > 17.5 for t in times)
print(f"{game}: {len(times)} frames, median {median:.2f} ms, {slow} past 17.5 ms "
      f"({slow * 10000 / len(times):.2f} in 10,000), longest {max(times):.2f} ms")
for i, t in enumerate(times):
    if t > 17.5:
        print(f"  frame {i + 2}: {t:.2f} ms")
for restart in range(12002, len(times), 12002):
    around = times[restart - 4:restart + 1]  # frames restart - 2 to restart + 2
    print(f"  restart at frame {restart}: frames around it {' '.join(f'{t:.2f}' for t in around)} ms, "
          f"{max(abs(t - median) for t in around):.2f} ms from the median at most")
PY
