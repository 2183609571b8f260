#!/usr/bin/env bash
# Attacks one or two orvanta-hall binaries on 127.0.0.1 (--rate 0, the site served) and prints
# a table of what their honest clients saw meanwhile. Not a test: run by hand, a few minutes a
# binary. Attackers come from 127.0.0.1 (slowhttptest and idle connections of
# bench/hall-attack.py); honest and fresh clients each from an address of its own in
# 127.0.0.2-254. Targets: a fresh client's GET /api/top under attack p99 < 50 ms, the range
# request's extra memory < 10 MB, SIGTERM's exit < 5 s.
#   OLD=/tmp/hall-old/build/orvanta-hall NEW=build/orvanta-hall bash bench/hall-attack.sh
#   bash bench/hall-attack.sh                 (NEW=build/orvanta-hall alone)
# OLD, a build of another commit: git worktree add /tmp/hall-old COMMIT && (cd /tmp/hall-old &&
# bash scripts/build.sh build). BUILD (default build) holds the game that records the honest
# clients' game; SITE (default build-web/site) the site the halls serve.
set -euo pipefail
cd "$(dirname "$0")/.."
OLD=${OLD:-}
NEW=${NEW:-}
[ -n "$OLD$NEW" ] || NEW=build/orvanta-hall
build=$(realpath "${BUILD:-build}")
site=$(realpath "${SITE:-build-web/site}")
for tool in slowhttptest wrk python3 jq curl ss prlimit; do
    command -v "$tool" >/dev/null || { echo "hall-attack: $tool is missing (bash scripts/install-deps.sh)" >&2; exit 2; }
done
[ -e "$site/music/1.opus" ] || { echo "hall-attack: no site in $site (bash scripts/web.sh build)" >&2; exit 2; }
# 10,000 idle and 2,100 slow connections, on each side of the loopback.
ulimit -n "$(ulimit -Hn)"
[ "$(ulimit -n)" -ge 16384 ] || echo "note: only $(ulimit -n) open files allowed; the idle clients will fall short" >&2

work=$(mktemp -d)
# This shell's own background jobs still running: the hall and the attackers of a scenario cut short.
cleanup() {
    local pid
    for pid in $(jobs -p); do kill -9 "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
client() { python3 bench/hall-attack.py "$@"; }
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
connections_to() { ss -Htn state established "( dport = :$1 )" | wc -l; }
# Polls until a command succeeds, for at most $1 seconds.
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.2
    done
}

bash bench/record-game.sh "$build" "$work"

declare -A figure known
rows=()
put() {  # label, row, value
    figure["$1|$2"]=$3
    [ -n "${known["$2"]:-}" ] || rows+=("$2")
    known["$2"]=1
}
# key=value figures of one line of hall-attack.py
value_of() { sed -n "s/.*\b$1=\([^ ]*\).*/\1/p" <<<"$2"; }

hall_pid="" port=""
start_hall() {  # binary, more options
    local binary=$1
    shift
    port=$(free_port)
    "$binary" --listen "127.0.0.1:$port" --db "$work/hall-$port.db" --site "$site" --rate 0 "$@" 2>"$work/hall-$port.log" &
    hall_pid=$!
    up() { curl -sf --max-time 2 "http://127.0.0.1:$port/hall.json" >/dev/null; }
    wait_for 60 up || { echo "hall-attack: $binary did not start" >&2; tail "$work/hall-$port.log" >&2; exit 1; }
}
stop_hall() {
    kill -9 "$hall_pid" 2>/dev/null || true
    wait "$hall_pid" 2>/dev/null || true
}

# Slowloris, slow bodies and slow reads from slowhttptest, with the idle connections beside.
attack_seconds=60
start_attackers() {  # port
    local url="http://127.0.0.1:$1"
    # Not through client(): $! is to be python's own pid, for stop_attackers' SIGTERM.
    python3 bench/hall-attack.py idle "$1" 10000 "$attack_seconds" >"$work/idle.out" &
    attackers=($!)
    slowhttptest -H -c 1000 -r 500 -i 5 -l "$attack_seconds" -p 5 -u "$url/api/top" >"$work/slowloris.log" 2>&1 &
    attackers+=($!)
    slowhttptest -B -c 1000 -r 500 -i 5 -l "$attack_seconds" -p 5 -s 1000000 -f application/json \
        -u "$url/api/games" >"$work/slowbody.log" 2>&1 &
    attackers+=($!)
    slowhttptest -X -c 100 -r 100 -l "$attack_seconds" -p 5 -k 3 -n 2 -w 64 -y 512 -z 32 \
        -u "$url/orvanta.wasm" >"$work/slowread.log" 2>&1 &
    attackers+=($!)
}
stop_attackers() {
    for pid in "${attackers[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${attackers[@]}"; do wait "$pid" 2>/dev/null || true; done
}

slow_attack() {  # label, row's name, hall options
    local label=$1 name=$2
    shift 2
    start_hall "${binary[$label]}" "$@"
    start_attackers "$port"
    # The attack is on once its 12,100 connections stand, or after 25 s of trying.
    held() { [ "$(connections_to "$port")" -ge 12000 ]; }
    wait_for 25 held || true
    put "$label" "$name: attackers' connections open" "$(connections_to "$port")"
    local line
    line=$(client probe "$port" 20)
    put "$label" "$name: fresh GET /api/top p50 ms" "$(value_of probe_p50_ms "$line")"
    put "$label" "$name: fresh GET /api/top p99 ms" "$(value_of probe_p99_ms "$line")"
    put "$label" "$name: fresh probes failed (5 s)" "$(value_of probe_failed "$line")/$(value_of probes "$line")"
    stop_attackers
    put "$label" "$name: idle ones the hall closed" "$(value_of idle_closed_by_hall "$(cat "$work/idle.out")")"
    stop_hall
}

# With a queue of 50, so that most of the 200 are told to come back later, and say when.
honest_submitters() {  # label
    start_hall "${binary[$1]}" --queue 50
    local line
    line=$(client submit "$port" "$work/game.json" 200)
    put "$1" "200 submitters, queue 50: answers" "$(value_of submit_statuses "$line")"
    put "$1" "200 submitters, queue 50: answer p99 ms" "$(value_of submit_answer_p99_ms "$line")"
    put "$1" "200 submitters, queue 50: 202s judged" "$(value_of submit_judged "$line")/$(value_of submit_accepted_202 "$line")"
    put "$1" "200 submitters, queue 50: all judged in s" "$(value_of submit_judged_in_s "$line")"
    put "$1" "200 submitters, queue 50: 429/503 without Retry-After" "$(value_of submit_busy_without_retry_after "$line")"
    stop_hall
}

memory_kb() { sed -n "s/^$2:[[:space:]]*\([0-9]*\) kB/\1/p" "/proc/$1/status"; }
range_request() {  # label
    start_hall "${binary[$1]}"
    # Once warm (the file served once), the hall may take 1 GiB more address space and no more,
    # so that a hall that builds every range in memory fails instead of taking the machine.
    curl -sf -o /dev/null "http://127.0.0.1:$port/music/1.opus"
    local rss size line
    rss=$(memory_kb "$hall_pid" VmRSS)
    size=$(memory_kb "$hall_pid" VmSize)
    if [ -z "$rss" ] || [ -z "$size" ]; then
        echo "hall-attack: no memory figures in /proc/$hall_pid/status" >&2
        exit 1
    fi
    prlimit --pid "$hall_pid" --as=$(((size + 1024 * 1024) * 1024))
    line=$(client range "$port" /music/1.opus 2700)
    put "$1" "2,700 ranges: answer (status bytes)" "$(value_of range_status "$line") $(value_of range_bytes "$line")"
    if kill -0 "$hall_pid" 2>/dev/null; then
        put "$1" "2,700 ranges: hall's extra memory MB" "$((($(memory_kb "$hall_pid" VmHWM) - rss) / 1024))"
    else
        put "$1" "2,700 ranges: hall's extra memory MB" "died (1 GiB cap)"
    fi
    stop_hall
}

# Without the per-address cap, so that the 1,000 slow clients of 127.0.0.1 are all let in; the
# signal goes as soon as they are, before any deadline of the hall's could let them go.
sigterm_exit() {  # label
    start_hall "${binary[$1]}" --max-connections-per-address 0
    slowhttptest -H -c 1000 -r 500 -i 5 -l 120 -p 5 -u "http://127.0.0.1:$port/api/top" >"$work/sigterm.log" 2>&1 &
    attackers=($!)
    thousand() { [ "$(connections_to "$port")" -ge 1000 ]; }
    wait_for 20 thousand || true
    put "$1" "SIGTERM: slow clients connected" "$(connections_to "$port")"
    local began=$EPOCHREALTIME
    kill -TERM "$hall_pid"
    # Gone, or a zombie waiting for this shell's wait.
    gone() { [ ! -e "/proc/$hall_pid" ] || grep -q '^[0-9]* (.*) Z' "/proc/$hall_pid/stat"; }
    local deadline=$((SECONDS + 30))
    until gone || [ "$SECONDS" -ge "$deadline" ]; do sleep 0.02; done
    if gone; then
        put "$1" "SIGTERM: seconds to exit" "$(python3 -c "print(f'{$EPOCHREALTIME - $began:.2f}')")"
    else
        put "$1" "SIGTERM: seconds to exit" ">30 (killed)"
    fi
    stop_hall
    stop_attackers
}

# wrk from 127.0.0.1 with 50 connections, under the default cap of 64 an address.
load() {  # label
    start_hall "${binary[$1]}"
    local url="http://127.0.0.1:$port"
    cat >"$work/post.lua" <<LUA
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/json"
local f = assert(io.open("$work/game.json", "rb"))
wrk.body = f:read("*a")
f:close()
LUA
    # The same game each time: after the first, parsed, hashed and found, never replayed again.
    curl -sf -o /dev/null -H 'Content-Type: application/json' --data-binary "@$work/game.json" "$url/api/games"
    local what out
    for what in "GET /api/top" "GET /" "POST /api/games"; do
        case "$what" in
            "GET /api/top") out=$(wrk -t4 -c50 -d10s --latency "$url/api/top") ;;
            "GET /") out=$(wrk -t4 -c50 -d10s --latency "$url/") ;;
            *) out=$(wrk -t4 -c50 -d10s --latency -s "$work/post.lua" "$url/api/games") ;;
        esac
        put "$1" "wrk $what: requests/s" "$(awk '/^Requests\/sec:/ {print int($2)}' <<<"$out")"
        put "$1" "wrk $what: p99" "$(awk '$1 == "99%" {print $2}' <<<"$out")"
        put "$1" "wrk $what: errors" "$(awk '/Non-2xx|Socket errors/ {sub(/^ +/, ""); printf "%s%s", (n++ ? "; " : ""), $0} END {if (!n) printf "none"}' <<<"$out")"
    done
    stop_hall
}

declare -A binary
labels=()
[ -z "$OLD" ] || { binary[OLD]=$(realpath "$OLD"); labels+=(OLD); }
[ -z "$NEW" ] || { binary[NEW]=$(realpath "$NEW"); labels+=(NEW); }
for label in "${labels[@]}"; do
    echo "== $label: ${binary[$label]}" >&2
    echo "slow attack, no per-address cap" >&2
    slow_attack "$label" "attack, no cap" --max-connections-per-address 0
    echo "slow attack, the default cap" >&2
    slow_attack "$label" "attack, default cap"
    echo "200 honest submitters" >&2
    honest_submitters "$label"
    echo "2,700 ranges" >&2
    range_request "$label"
    echo "SIGTERM under 1,000 slow clients" >&2
    sigterm_exit "$label"
    echo "wrk" >&2
    load "$label"
done

printf '%-56s' "figure"
for label in "${labels[@]}"; do printf ' | %-24s' "$label"; done
echo
for row in "${rows[@]}"; do
    printf '%-56s' "$row"
    for label in "${labels[@]}"; do printf ' | %-24s' "${figure["$label|$row"]:--}"; done
    echo
done
