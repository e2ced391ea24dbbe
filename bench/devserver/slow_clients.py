#!/usr/bin/env python3
"""Load on the development service from slow or held clients, and what its records cost in memory.

Runs plonko-devserver on a free loopback port and measures, each scenario for --hold seconds:
  held     N clients held on a delay_ms fault as long as the scenario; the time GET /_faults takes
  slowhead N sockets that send their request head one byte a second; the time GET /_faults takes
  memory   N posts of 1 MB; the service's resident memory after them and after DELETE /_records
Prints one RESULT line per scenario. Traffic goes to 127.0.0.1 only; every loop is bounded.

  bench/devserver/slow_clients.py [--devserver build/default/plonko-devserver] [--hold 15]
"""
import argparse
import http.client
import json
import os
import re
import socket
import subprocess
import threading
import time


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        return int(re.search(r"VmRSS:\s+(\d+)", f.read()).group(1)) / 1024


def control_latency(port, seconds, timeout):
    """GET /_faults once a second for `seconds`; the slowest answer (timeout when none came)."""
    worst = 0.0
    failures = 0
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        start = time.monotonic()
        try:
            c = http.client.HTTPConnection("127.0.0.1", port, timeout=timeout)
            c.request("GET", "/_faults")
            c.getresponse().read()
            c.close()
        except OSError:
            failures += 1
        worst = max(worst, time.monotonic() - start)
        time.sleep(max(0.0, 1.0 - (time.monotonic() - start)))
    return worst, failures


def post(port, path, body, timeout):
    c = http.client.HTTPConnection("127.0.0.1", port, timeout=timeout)
    try:
        c.request("POST", path, body=body, headers={"Content-Type": "application/json"})
        r = c.getresponse()
        r.read()
        return r.status
    finally:
        c.close()


def held(port, n, seconds):
    post(port, "/_faults", json.dumps({"path": "/slow", "delay_ms": int(seconds * 1000)}), 5)
    outcomes = []

    def client():
        try:
            outcomes.append(post(port, "/slow", "{}", seconds + 10))
        except OSError:
            outcomes.append(0)

    threads = [threading.Thread(target=client, daemon=True) for _ in range(n)]
    for t in threads:
        t.start()
    time.sleep(1)
    worst, failures = control_latency(port, seconds - 2, seconds)
    for t in threads:
        t.join(seconds + 15)
    post(port, "/_faults", json.dumps({"path": "/slow", "clear": True}), 5)
    answered = sum(1 for o in outcomes if o == 200)
    return f"RESULT held: {n} clients on a {seconds} s delay: GET /_faults slowest {worst:.2f} s, " \
           f"{failures} failed; {answered} delayed answers came, {n - answered} got none"


def slowhead(port, n, seconds):
    socks = []
    for _ in range(n):
        s = socket.create_connection(("127.0.0.1", port), timeout=5)
        s.sendall(b"POST /level-log HTTP/1.1\r\nHost: 127.0.0.1\r\n")
        socks.append(s)
    stop = threading.Event()
    cut = [0]

    def dribble():
        while not stop.wait(1.0):
            for s in list(socks):
                try:
                    s.send(b"X")
                except OSError:
                    cut[0] += 1
                    socks.remove(s)

    t = threading.Thread(target=dribble, daemon=True)
    t.start()
    worst, failures = control_latency(port, seconds, seconds)
    stop.set()
    t.join()
    for s in socks:
        s.close()
    return f"RESULT slowhead: {n} sockets sending their head a byte a second: GET /_faults slowest {worst:.2f} s, " \
           f"{failures} failed; the service closed {cut[0]} of the sockets"


def memory(port, pid, n):
    body = json.dumps({"data": "x" * (1 << 20), "URL": "http://127.0.0.1/level-log", "FailCount": 0})
    before = rss_mb(pid)
    c = None
    for i in range(n):
        if i % 50 == 0:  # the service closes a connection after 100 requests
            if c:
                c.close()
            c = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
        c.request("POST", "/level-log", body=body, headers={"Content-Type": "application/json"})
        c.getresponse().read()
    c.close()
    after = rss_mb(pid)
    c = http.client.HTTPConnection("127.0.0.1", port, timeout=30)
    c.request("GET", "/_live?since=" + str(n))  # a service without this route records it and says ok
    kept = json.loads(c.getresponse().read()).get("summary", {}).get("kept", "?")
    c.request("DELETE", "/_records")
    c.getresponse().read()
    c.close()
    time.sleep(0.5)
    cleared = rss_mb(pid)
    return f"RESULT memory: {n} posts of 1 MB: resident {before:.0f} MB at start, {after:.0f} MB after them " \
           f"({kept} records kept), {cleared:.0f} MB after DELETE /_records"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--devserver", default="build/default/plonko-devserver")
    ap.add_argument("--hold", type=float, default=15)
    ap.add_argument("--clients", type=int, default=70)
    ap.add_argument("--sockets", type=int, default=100)
    ap.add_argument("--posts", type=int, default=1500)
    ap.add_argument("--only", choices=["held", "slowhead", "memory"])
    opts = ap.parse_args()
    proc = subprocess.Popen([opts.devserver, "--port", "0"], stdout=subprocess.PIPE, text=True)
    try:
        port = int(re.search(r"127\.0\.0\.1:(\d+)", proc.stdout.readline()).group(1))
        threading.Thread(target=lambda: [None for _ in proc.stdout], daemon=True).start()
        if opts.only in (None, "held"):
            print(held(port, opts.clients, opts.hold), flush=True)
        if opts.only in (None, "slowhead"):
            print(slowhead(port, opts.sockets, opts.hold), flush=True)
        if opts.only in (None, "memory"):
            print(memory(port, proc.pid, opts.posts), flush=True)
    finally:
        proc.terminate()
        proc.wait(10)


if __name__ == "__main__":
    main()
