#!/usr/bin/env python3
"""The clients of bench/hall-attack.sh that the stock tools cannot be: idle connections, and
fresh clients, each from an address of its own in 127.0.0.2-254, which slowhttptest and wrk
cannot pick. Every command is bounded in count and time and prints one line of figures
(key=value) for the script's table.

  hall-attack.py idle PORT COUNT SECONDS          COUNT connections from 127.0.0.1 that send nothing
  hall-attack.py probe PORT SECONDS               GET /api/top from a fresh client every 0.1 s
  hall-attack.py submit PORT GAME_JSON CLIENTS    CLIENTS honest clients submit at once, then wait for verdicts
  hall-attack.py range PORT PATH COUNT            one request of COUNT overlapping ranges
"""

import json
import selectors
import signal
import socket
import sys
import threading
import time

HOST = "127.0.0.1"


def fresh_address(n):
    """The n-th honest client's address: 127.0.0.2 to 127.0.0.254, round and round."""
    return "127.0.0.%d" % (2 + n % 253)


def request(port, source, raw, timeout):
    """Sends raw bytes on a new connection from source; returns (status, headers, body) or raises."""
    with socket.create_connection((HOST, port), timeout=timeout, source_address=(source, 0)) as s:
        s.sendall(raw)
        data = b""
        deadline = time.monotonic() + timeout
        while True:
            s.settimeout(max(0.01, deadline - time.monotonic()))
            chunk = s.recv(65536)
            if not chunk:
                break
            data += chunk
            head, sep, body = data.partition(b"\r\n\r\n")
            if sep:
                headers = parse_headers(head)
                length = headers.get("content-length")
                if length is not None and len(body) >= int(length):
                    break
    head, _, body = data.partition(b"\r\n\r\n")
    if not head:
        raise ConnectionError("no answer")
    status = int(head.split(b" ", 2)[1])
    return status, parse_headers(head), body


def parse_headers(head):
    headers = {}
    for line in head.split(b"\r\n")[1:]:
        name, _, value = line.partition(b":")
        headers[name.strip().lower().decode("latin-1")] = value.strip().decode("latin-1")
    return headers


def get(port, source, path, timeout):
    raw = ("GET %s HTTP/1.1\r\nHost: %s:%d\r\nConnection: close\r\n\r\n" % (path, HOST, port)).encode()
    return request(port, source, raw, timeout)


def percentile(values, p):
    if not values:
        return float("nan")
    values = sorted(values)
    return values[min(len(values) - 1, int(p * len(values)))]


def idle(port, count, seconds):
    """Opens count connections that never send a byte and holds them; reports how many the hall
    closed while they were held."""
    sel = selectors.DefaultSelector()
    opened = failed = 0
    for _ in range(count):
        s = socket.socket()
        s.setblocking(False)
        try:
            s.connect_ex((HOST, port))
            sel.register(s, selectors.EVENT_READ)
            opened += 1
        except OSError:
            s.close()
            failed += 1
    closed = 0
    deadline = time.monotonic() + seconds
    # The script ends the attack with SIGTERM, and still wants the count.
    stopping = []
    signal.signal(signal.SIGTERM, lambda *_: stopping.append(True))
    while time.monotonic() < deadline and not stopping:
        for key, _ in sel.select(timeout=max(0.0, min(1.0, deadline - time.monotonic()))):
            try:
                gone = not key.fileobj.recv(4096)
            except OSError:
                gone = True
            if gone:
                sel.unregister(key.fileobj)
                key.fileobj.close()
                closed += 1
    for key in list(sel.get_map().values()):
        key.fileobj.close()
    print("idle_opened=%d idle_failed=%d idle_closed_by_hall=%d" % (opened, failed, closed))


def probe(port, seconds):
    """A fresh client every 0.1 s, each on its own thread so that a slow answer does not slow
    the others down; a probe gets 5 s."""
    latencies, failures, lock = [], [0], threading.Lock()

    def one(n):
        started = time.monotonic()
        try:
            status, _, _ = get(port, fresh_address(n), "/api/top", 5.0)
            ok = status == 200
        except OSError:
            ok = False
        with lock:
            if ok:
                latencies.append((time.monotonic() - started) * 1000)
            else:
                failures[0] += 1

    threads = []
    start = time.monotonic()
    n = 0
    while time.monotonic() - start < seconds:
        t = threading.Thread(target=one, args=(n,))
        t.start()
        threads.append(t)
        n += 1
        time.sleep(max(0.0, start + n * 0.1 - time.monotonic()))
    for t in threads:
        t.join()
    print("probes=%d probe_failed=%d probe_p50_ms=%.1f probe_p99_ms=%.1f"
          % (n, failures[0], percentile(latencies, 0.5), percentile(latencies + [float("inf")] * failures[0], 0.99)))


def submit(port, game_path, clients):
    """clients honest players from their own addresses submit at once, each a game of its own
    (the same play cut at another frame); every 202 is followed to its verdict (for 120 s from the
    last answer), and every 429 or 503 must say when to come back."""
    with open(game_path) as f:
        game = json.load(f)
    statuses, ids, without_retry, answer_ms, lock = {}, [], [0], [], threading.Lock()
    start = threading.Barrier(clients)

    def one(n):
        body = dict(game, frames=game["frames"] + n, name="HONEST")
        payload = json.dumps(body).encode()
        raw = ("POST /api/games HTTP/1.1\r\nHost: %s:%d\r\nContent-Type: application/json\r\n"
               "Content-Length: %d\r\nConnection: close\r\n\r\n" % (HOST, port, len(payload))).encode() + payload
        start.wait()
        began = time.monotonic()
        try:
            status, headers, answer = request(port, fresh_address(n), raw, 30.0)
        except OSError:
            status, headers, answer = 0, {}, b""
        with lock:
            answer_ms.append((time.monotonic() - began) * 1000)
            statuses[status] = statuses.get(status, 0) + 1
            if status == 202:
                try:
                    ids.append(json.loads(answer)["id"])
                except (ValueError, KeyError):
                    statuses["202 without an id"] = statuses.get("202 without an id", 0) + 1
            if status in (429, 503) and "retry-after" not in headers:
                without_retry[0] += 1

    threads = [threading.Thread(target=one, args=(n,)) for n in range(clients)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    pending = set(ids)
    deadline = time.monotonic() + 120
    judged_in = float("nan")
    began = time.monotonic()
    while pending and time.monotonic() < deadline:
        for game_id in list(pending):
            try:
                status, _, answer = get(port, fresh_address(0), "/api/games/" + game_id, 5.0)
                if status == 200 and json.loads(answer)["status"] != "pending":
                    pending.discard(game_id)
            except (OSError, ValueError):
                pass
        if pending:
            time.sleep(0.2)
    if not pending:
        judged_in = time.monotonic() - began
    shown = " ".join("%s:%d" % (k, v) for k, v in sorted(statuses.items()))
    print("submit_statuses=%s submit_accepted_202=%d submit_judged=%d submit_unjudged=%d "
          "submit_judged_in_s=%.1f submit_busy_without_retry_after=%d submit_answer_p99_ms=%.1f"
          % (shown.replace(" ", ","), len(ids), len(ids) - len(pending), len(pending), judged_in, without_retry[0],
             percentile(answer_ms, 0.99)))


def ranges(port, path, count):
    """One request of count overlapping ranges, each the whole file; the answer is read and
    counted, not kept."""
    every = ",".join(["0-"] * count)
    raw = ("GET %s HTTP/1.1\r\nHost: %s:%d\r\nRange: bytes=%s\r\nConnection: close\r\n\r\n"
           % (path, HOST, port, every)).encode()
    status, received = 0, 0
    try:
        with socket.create_connection((HOST, port), timeout=30, source_address=(fresh_address(0), 0)) as s:
            s.sendall(raw)
            deadline = time.monotonic() + 30
            first = b""
            while time.monotonic() < deadline:
                chunk = s.recv(1 << 20)
                if not chunk:
                    break
                if not first:
                    first = chunk
                received += len(chunk)
            if first.startswith(b"HTTP/"):
                status = int(first.split(b" ", 2)[1])
    except OSError:
        pass
    print("range_status=%d range_bytes=%d" % (status, received))


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    command, args = argv[1], argv[2:]
    if command == "idle":
        idle(int(args[0]), int(args[1]), float(args[2]))
    elif command == "probe":
        probe(int(args[0]), float(args[1]))
    elif command == "submit":
        submit(int(args[0]), args[1], int(args[2]))
    elif command == "range":
        ranges(int(args[0]), args[1], int(args[2]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
