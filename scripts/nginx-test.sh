#!/usr/bin/env bash
# Checks the shipped nginx site (dist/nginx/orvanta-hall.conf) in front of a real hall: runs
# nginx with that file, only its paths, ports and listening address changed, on free ports of
# 127.0.0.1 with a throwaway certificate, and orvanta-hall behind it with --trust-proxy; then
# sends a genuine game over HTTPS, fetches the site and checks the limits. Prints one line a
# check and exits non-zero naming the checks that failed.
#   scripts/nginx-test.sh [BUILD_DIR [SITE_DIR]]    (default build and build-web/site)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
site=$(realpath "${2:-build-web/site}")
for need in "$build/orvanta" "$build/orvanta-hall" "$site/index.html"; do
    [ -e "$need" ] || { echo "nginx-test: $need is missing (bash scripts/build.sh build; bash scripts/web.sh build)" >&2; exit 2; }
done
for tool in nginx openssl curl jq python3; do
    command -v "$tool" >/dev/null || { echo "nginx-test: $tool is missing (bash scripts/install-deps.sh)" >&2; exit 2; }
done

dir=$(mktemp -d)
nginx_pid="" hall_pid=""
stop() {
    # nginx's master stops its workers on SIGTERM; each gets 10 s, and both are gone before
    # the folder goes.
    local pid deadline
    for pid in $nginx_pid $hall_pid; do
        kill "$pid" 2>/dev/null || continue
        deadline=$((SECONDS + 10))
        while [ -e "/proc/$pid" ] && ! grep -q '^[0-9]* (.*) Z' "/proc/$pid/stat" 2>/dev/null; do
            [ "$SECONDS" -lt "$deadline" ] || { kill -9 "$pid" 2>/dev/null; break; }
            sleep 0.1
        done
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$dir"
}
trap stop EXIT

failed=()
pass() { echo "ok   $1"; }
fail() {
    echo "FAIL $1${2:+: $2}"
    failed+=("$1")
}
report_failures() {
    local IFS=';'
    echo "nginx-test: failed: ${failed[*]}" | sed 's/;/; /g' >&2
    exit 1
}
# A failure that leaves nothing else to check.
fatal() {
    fail "$1" "${2:-}"
    for log in "$dir"/hall.log "$dir"/logs/error.log "$dir"/nginx.stderr; do
        [ -s "$log" ] && { echo "--- $log"; tail -n 20 "$log"; }
    done
    report_failures
}

free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
https_port=$(free_port)
http_port=$(free_port)
hall_port=$(free_port)
base="https://127.0.0.1:$https_port"
# Every request through nginx trusts only the throwaway certificate; none waits for long.
fetch() { curl -sS --max-time 30 --cacert "$dir/cert.pem" "$@"; }
# Polls a command until it succeeds, for at most $1 seconds.
wait_for() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# A genuine game, recorded by the game itself, and the score and level its own state holds at
# the end; the hall is to find the same.
bash bench/record-game.sh "$build" "$dir" 2>"$dir/game.log" || fatal "the game records the bench's play" "$(cat "$dir/game.log")"

openssl req -x509 -nodes -newkey rsa:2048 -days 1 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 \
    -keyout "$dir/key.pem" -out "$dir/cert.pem" 2>"$dir/openssl.log" || fatal "a throwaway certificate" "$(cat "$dir/openssl.log")"

# The hall limits nothing itself here (--rate 0): a 429 can only be nginx's.
"$build/orvanta-hall" --listen "127.0.0.1:$hall_port" --db "$dir/hall.db" --trust-proxy --rate 0 2>"$dir/hall.log" &
hall_pid=$!
hall_up() {
    kill -0 "$hall_pid" 2>/dev/null || fatal "the hall starts" "it exited"
    curl -sf --max-time 5 "http://127.0.0.1:$hall_port/hall.json" >/dev/null
}
wait_for 60 hall_up || fatal "the hall starts" "no answer within 60 s"

# The shipped site with only its paths, ports and listening address changed. Each change must
# find its line once, so that a changed site file fails here instead of going untested; the
# IPv6 lines go, as a test listens on 127.0.0.1 only.
conf=$(<dist/nginx/orvanta-hall.conf)
substitute() {
    local from=$1 to=$2 count
    count=$(grep -cF -- "$from" <<<"$conf" || true)
    [ "$count" -eq 1 ] || fatal "the site file has one line with '$from'" "it has $count"
    conf=${conf/"$from"/"$to"}
}
substitute "listen 443 ssl http2;" "listen 127.0.0.1:$https_port ssl http2;"
substitute "listen [::]:443 ssl http2;" ""
substitute "listen 80;" "listen 127.0.0.1:$http_port;"
substitute "listen [::]:80;" ""
substitute "server 127.0.0.1:8000;" "server 127.0.0.1:$hall_port;"
substitute "ssl_certificate /etc/ssl/orvanta-hall/fullchain.pem;" "ssl_certificate $dir/cert.pem;"
substitute "ssl_certificate_key /etc/ssl/orvanta-hall/privkey.pem;" "ssl_certificate_key $dir/key.pem;"
substitute "root /var/www/orvanta;" "root $dir/site;"
substitute "root /var/www/html;" "root $dir/acme;"
printf '%s\n' "$conf" >"$dir/orvanta-hall.conf"

# A copy of the site, so that a compressed copy can be added when the build made none.
cp -r "$site" "$dir/site"
gz=$(cd "$dir/site" && find . -name '*.gz' -type f | head -n 1)
if [ -z "$gz" ]; then
    gzip -9 -k "$dir/site/index.html"
    gz=./index.html.gz
    echo "note the site has no .gz copies: one of index.html is made for the gzip_static check"
fi
plain=${gz%.gz}
mkdir -p "$dir/acme/.well-known/acme-challenge"
echo "token-$https_port" >"$dir/acme/.well-known/acme-challenge/token"

# What Debian's nginx.conf around the site file provides, in the test's folder. As root, the
# workers run as the same user, since the folder is that user's alone.
mkdir -p "$dir/logs" "$dir/temp"
{
    [ "$(id -u)" -ne 0 ] || echo "user $(id -un) $(id -gn);"
    cat <<CONF
worker_processes 1;
pid $dir/nginx.pid;
error_log $dir/logs/error.log;
events { worker_connections 1024; }
http {
    sendfile on;
    tcp_nopush on;
    types_hash_max_size 2048;
    include /etc/nginx/mime.types;
    default_type application/octet-stream;
    access_log $dir/logs/access.log;
    gzip on;
    client_body_temp_path $dir/temp/body;
    proxy_temp_path $dir/temp/proxy;
    fastcgi_temp_path $dir/temp/fastcgi;
    uwsgi_temp_path $dir/temp/uwsgi;
    scgi_temp_path $dir/temp/scgi;
    include $dir/orvanta-hall.conf;
}
CONF
} >"$dir/nginx.conf"

if nginx -t -q -p "$dir" -c "$dir/nginx.conf" -e "$dir/logs/error.log" 2>"$dir/nginx.stderr"; then
    pass "the site file is valid nginx configuration"
else
    fatal "the site file is valid nginx configuration" "$(cat "$dir/nginx.stderr")"
fi
nginx -p "$dir" -c "$dir/nginx.conf" -e "$dir/logs/error.log" -g 'daemon off;' 2>"$dir/nginx.stderr" &
nginx_pid=$!
nginx_up() {
    kill -0 "$nginx_pid" 2>/dev/null || fatal "nginx starts" "it exited"
    fetch -o /dev/null "$base/hall.json" 2>/dev/null
}
wait_for 30 nginx_up || fatal "nginx starts" "no answer over HTTPS within 30 s"

# The genuine game, sent over HTTPS, is judged and accepted with the game's own score.
answer=$(fetch -w '\n%{http_code}' -H 'Content-Type: application/json' --data-binary "@$dir/game.json" "$base/api/games" || true)
id=$(head -n 1 <<<"$answer" | jq -r '.id // empty' 2>/dev/null || true)
if [ "$(tail -n 1 <<<"$answer")" = 202 ] && [ -n "$id" ]; then
    judged() {
        fetch "$base/api/games/$id" >"$dir/status.json" 2>/dev/null && [ "$(jq -r .status "$dir/status.json")" != pending ]
    }
    if ! wait_for 120 judged; then
        fail "the game sent over HTTPS is judged" "still pending after 120 s"
    elif jq -e --slurpfile want "$dir/expected.json" \
        '.status == "accepted" and .score == $want[0].score and .level == $want[0].level' "$dir/status.json" >/dev/null; then
        pass "the game sent over HTTPS is accepted with its score ($(jq -c '{score, level}' "$dir/status.json"))"
    else
        fail "the game sent over HTTPS is accepted with its score" "$(cat "$dir/status.json"), expected $(jq -c . "$dir/expected.json")"
    fi
else
    fail "the game sent over HTTPS is taken (202 with an id)" "$answer"
fi

# The site comes from nginx's own files, the page as it was built.
if fetch -o "$dir/page.html" -w '%{http_code}' "$base/" | grep -qx 200 && cmp -s "$dir/page.html" "$site/index.html"; then
    pass "the site's page comes through nginx"
else
    fail "the site's page comes through nginx" "$(head -c 300 "$dir/page.html" 2>/dev/null)"
fi
if fetch "$base/hall.json" | jq -e '.hall == true' >/dev/null 2>&1; then
    pass "/hall.json comes from the hall"
else
    fail "/hall.json comes from the hall"
fi

# The site's types, as the hall's own server sends them, and no file kept unchecked.
types_ok=yes types_seen=""
for pair in index.html:text/html orvanta.wasm:application/wasm music/1.opus:audio/ogg \
    game/images/intro.bmp.gzip:application/gzip manifest.webmanifest:application/manifest+json; do
    headers=$(fetch -D - -o /dev/null "$base/${pair%%:*}" || true)
    type=$(sed -n 's/^content-type: *\([^;[:space:]]*\).*/\1/Ip' <<<"$headers")
    cache=$(sed -n 's/^cache-control: *\([^[:space:]]*\).*/\1/Ip' <<<"$headers")
    types_seen+=" ${pair%%:*}: $type, ${cache:-no Cache-Control};"
    [ "$type" = "${pair#*:}" ] && [ "$cache" = no-cache ] || types_ok=no
done
if [ "$types_ok" = yes ]; then
    pass "the site's files come with their types and Cache-Control: no-cache"
else
    fail "the site's files come with their types and Cache-Control: no-cache" "$types_seen"
fi

# gzip_static: the .gz copy itself, whole (its own length, not compressed on the fly).
headers=$(fetch -D - -o "$dir/got.gz" -H 'Accept-Encoding: gzip' "$base/${plain#./}" || true)
length=$(sed -n 's/^content-length: *\([0-9]*\).*/\1/Ip' <<<"$headers")
if grep -qi '^content-encoding: gzip' <<<"$headers" && [ "$length" = "$(stat -c %s "$dir/site/$gz")" ] &&
    gzip -dc "$dir/got.gz" | cmp -s - "$dir/site/$plain"; then
    pass "the .gz copy of ${plain#./} is sent to a client that takes gzip"
else
    fail "the .gz copy of ${plain#./} is sent to a client that takes gzip" "$headers"
fi

# Many ranges get the whole file once; one range is still served.
many=$(fetch -o /dev/null -w '%{http_code} %{size_download}' -H 'Range: bytes=0-10,5-20,1-30' "$base/index.html" || true)
one=$(fetch -o /dev/null -w '%{http_code} %{size_download}' -H 'Range: bytes=0-9' "$base/index.html" || true)
if [ "$many" = "200 $(stat -c %s "$site/index.html")" ] && [ "$one" = "206 10" ]; then
    pass "a request of several ranges gets the whole file, one of one range its part"
else
    fail "a request of several ranges gets the whole file, one of one range its part" "several: $many, one: $one"
fi

# A body past 2 MB is refused by nginx, in the hall's form.
head -c $((3 * 1024 * 1024)) /dev/zero | tr '\0' x >"$dir/big.json"
big=$(fetch -w ' %{http_code}' -H 'Content-Type: application/json' --data-binary "@$dir/big.json" "$base/api/games" || true)
if [[ "$big" == *'"error"'*' 413' ]]; then
    pass "a body over 2 MB is answered 413 with an error"
else
    fail "a body over 2 MB is answered 413 with an error" "$big"
fi

# Plain HTTP sends the browser to HTTPS, all but a certificate authority's challenge.
redirect=$(curl -sS --max-time 30 -o /dev/null -w '%{http_code} %{redirect_url}' "http://127.0.0.1:$http_port/api/top" || true)
if [ "$redirect" = "301 https://127.0.0.1/api/top" ]; then
    pass "plain HTTP is sent to HTTPS"
else
    fail "plain HTTP is sent to HTTPS" "$redirect"
fi
challenge=$(curl -sS --max-time 30 "http://127.0.0.1:$http_port/.well-known/acme-challenge/token" || true)
if [ "$challenge" = "token-$https_port" ]; then
    pass "a certificate authority's challenge is answered over plain HTTP"
else
    fail "a certificate authority's challenge is answered over plain HTTP" "$challenge"
fi

# The hall sees the address nginx saw, not one the client wrote into X-Forwarded-For.
fetch -o /dev/null --interface 127.0.0.4 -H 'X-Forwarded-For: 10.9.8.7' "$base/api/top?n=1" || true
logged() { grep -q " http 127\.0\.0\.4 GET /api/top 200" "$dir/hall.log"; }
if wait_for 10 logged && ! grep -q '10\.9\.8\.7' "$dir/hall.log"; then
    pass "the hall takes the client's address from nginx, not from the client"
else
    fail "the hall takes the client's address from nginx, not from the client" "$(grep 'GET /api/top' "$dir/hall.log" | tail -n 3)"
fi

# Submissions are limited per address: 127.0.0.2 is refused after its burst, 127.0.0.3 is still
# served. An empty object costs the hall nothing: it answers 400.
post_from() { fetch -o "$dir/post.out" -D "$dir/post.head" -w '%{http_code}' --interface "$1" -H 'Content-Type: application/json' -d '{}' "$base/api/games"; }
limited_after=""
for n in $(seq 1 30); do
    if [ "$(post_from 127.0.0.2)" = 429 ]; then
        limited_after=$n
        break
    fi
done
if [ -n "$limited_after" ] && grep -qi '^retry-after: ' "$dir/post.head" && jq -e .error "$dir/post.out" >/dev/null 2>&1; then
    pass "127.0.0.2 is answered 429 with Retry-After at its submission $limited_after"
else
    fail "127.0.0.2 is answered 429 with Retry-After within 30 submissions" "last: $(cat "$dir/post.head" "$dir/post.out" 2>/dev/null | tr -d '\r' | tr '\n' ' ')"
fi
other=$(post_from 127.0.0.3 || true)
if [ "$other" = 400 ]; then
    pass "127.0.0.3 is still served (the hall's 400 for an empty submission)"
else
    fail "127.0.0.3 is still served" "status $other"
fi
if grep -q 'http 127\.0\.0\.2 POST /api/games 400' "$dir/hall.log"; then
    pass "the hall saw 127.0.0.2's submissions as 127.0.0.2's"
else
    fail "the hall saw 127.0.0.2's submissions as 127.0.0.2's"
fi

if [ ${#failed[@]} -gt 0 ]; then
    report_failures
fi
echo "nginx-test: every check passed"
