#!/usr/bin/env python3
"""The development service's live page in a real browser: headless Chromium driven by ChromeDriver
over its HTTP protocol (Python's standard library only).

Opens the page of a plonko-devserver, runs a short headless game against the service (one run
plays a level, whose message waits in the store; the next run sends it), sees the level message
appear with its fields, sets a fault on the level path from the page and sees the next post fail
there, checks that message text is shown as text, and takes a screenshot.

Chromium and ChromeDriver are found on PATH or through PLONKO_CHROMIUM / PLONKO_CHROMEDRIVER; when
either is missing the test says so and exits 77 (skipped). Traffic goes to 127.0.0.1 only.

  devserver_page_test.py --devserver BIN --game BIN [--shots DIR]
"""
import argparse
import base64
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.error
import urllib.request

SKIP = 77
ELEMENT = "element-6066-11e4-a52e-4f735466cecf"  # the W3C key of an element reference


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def http(method, url, body=None, timeout=30):
    data = None if body is None else (body if isinstance(body, bytes) else json.dumps(body).encode())
    req = urllib.request.Request(url, data=data, method=method, headers={"Content-Type": "application/json"})
    try:
        with urllib.request.urlopen(req, timeout=timeout) as r:
            return r.status, r.read().decode()
    except urllib.error.HTTPError as e:
        return e.code, e.read().decode()


def wait_for(what, check, seconds=60):
    """Polls `check` until it returns something true; fails naming `what` after `seconds`."""
    end = time.monotonic() + seconds
    while True:
        got = check()
        if got:
            return got
        if time.monotonic() > end:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(0.2)


class Browser:
    """One ChromeDriver with one headless Chromium session."""

    def __init__(self, chromium, chromedriver, profile):
        self.port = free_port()
        self.proc = subprocess.Popen([chromedriver, f"--port={self.port}"], stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        self.base = f"http://127.0.0.1:{self.port}"
        wait_for("chromedriver", lambda: self._ready(), 30)
        args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--window-size=1280,1400", f"--user-data-dir={profile}"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.append("--no-sandbox")  # Chromium will not start as root with its sandbox
        caps = {"capabilities": {"alwaysMatch": {"browserName": "chrome",
                                                 "goog:chromeOptions": {"binary": chromium, "args": args}}}}
        self.session = self.call("POST", "/session", caps)["sessionId"]

    def _ready(self):
        try:
            return json.loads(http("GET", self.base + "/status", timeout=2)[1])["value"]["ready"]
        except (OSError, ValueError, KeyError):
            return False

    def call(self, method, path, body=None):
        status, text = http(method, self.base + path, {} if body is None and method == "POST" else body, timeout=60)
        value = json.loads(text)["value"]
        if status != 200:
            raise AssertionError(f"webdriver {method} {path}: {status} {value}")
        return value

    def s(self, method, path, body=None):
        return self.call(method, f"/session/{self.session}{path}", body)

    def open(self, url):
        self.s("POST", "/url", {"url": url})

    def js(self, script, *args):
        return self.s("POST", "/execute/sync", {"script": script, "args": list(args)})

    def element(self, css):
        return self.s("POST", "/element", {"using": "css selector", "value": css})[ELEMENT]

    def click(self, css):
        self.s("POST", f"/element/{self.element(css)}/click")

    def type(self, css, text):
        e = self.element(css)
        self.s("POST", f"/element/{e}/clear")
        self.s("POST", f"/element/{e}/value", {"text": text})

    def screenshot(self, path):
        with open(path, "wb") as f:
            f.write(base64.b64decode(self.s("GET", "/screenshot")))

    def close(self):
        try:
            self.s("DELETE", "")
        except (OSError, AssertionError):
            pass
        self.proc.terminate()
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()


class Service:
    def __init__(self, exe, log):
        self.log = open(log, "w")
        self.proc = subprocess.Popen([exe, "--port", "0"], stdout=subprocess.PIPE, stderr=self.log, text=True)
        m = re.search(r"listening on (http://\S+)", self.proc.stdout.readline())
        if not m:
            raise AssertionError("plonko-devserver did not start")
        self.url = m.group(1)
        threading.Thread(target=lambda: [self.log.write(l) for l in self.proc.stdout], daemon=True).start()

    def stop(self):
        self.proc.terminate()
        self.proc.wait(10)
        self.log.close()


def play(game, work, data, url, name, lines, autoplay=0):
    script = os.path.join(work, name + ".txt")
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    for k in ("PLONKO_WAREHOUSE_URL", "PLONKO_AB_URL", "PLONKO_DATA_DIR"):
        env.pop(k, None)
    args = [game, "--headless", "--data-dir", data, "--seed", "7", "--warehouse-url", url, "--ab-url", url,
            "--script", script] + (["--autoplay", str(autoplay)] if autoplay else [])
    with open(os.path.join(work, name + ".log"), "w") as log:
        rc = subprocess.run(args, stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, env=env,
                            timeout=120).returncode
    if rc != 0:
        raise AssertionError(f"the game run {name} exited with {rc}")


def refuses_other_hosts(devserver):
    r = subprocess.run([devserver, "--host", "0.0.0.0", "--port", "0"], capture_output=True, text=True, timeout=10)
    if r.returncode == 0 or "not a loopback address" not in r.stderr:
        raise AssertionError(f"plonko-devserver --host 0.0.0.0 was not refused: {r.returncode} {r.stderr}")


PAGE_LEVEL_FIELDS = """
const li = document.querySelector('#messages li[data-kind="level"]');
if (!li) return null;
const fields = {};
for (const f of li.querySelectorAll('.field')) fields[f.dataset.key] = f.lastChild.textContent;
return {fields, answer: li.querySelector('.answer').textContent, failed: li.classList.contains('failed')};
"""

COUNT_ROW = """
const tr = document.querySelector('#counts tr[data-kind="' + arguments[0] + '"]');
return tr ? [Number(tr.children[1].textContent), Number(tr.children[2].textContent)] : null;
"""


def run(opts):
    refuses_other_hosts(opts.devserver)
    chromium = os.environ.get("PLONKO_CHROMIUM") or shutil.which("chromium") or shutil.which("chromium-browser")
    chromedriver = os.environ.get("PLONKO_CHROMEDRIVER") or shutil.which("chromedriver")
    if not chromium or not chromedriver:
        print("SKIP: no chromium and chromedriver on PATH (scripts/setup installs Debian's chromium and "
              "chromium-driver; PLONKO_CHROMIUM and PLONKO_CHROMEDRIVER name others)")
        return SKIP

    work = tempfile.mkdtemp(prefix="devpage-")
    service = Service(opts.devserver, os.path.join(work, "devserver.log"))
    browser = None
    try:
        browser = Browser(chromium, chromedriver, os.path.join(work, "profile"))
        browser.open(service.url + "/")
        wait_for("the page to connect", lambda: browser.js("return document.getElementById('connection').textContent") == "live")

        # A short game: the first run plays a level (its message waits in the store), the next sends it.
        data = os.path.join(work, "data")
        play(opts.game, work, data, service.url, "play", ["realtime 2"], autoplay=1)
        for attempt in range(3):  # a run on a slow machine may quit before its turn to send comes
            play(opts.game, work, data, service.url, f"send{attempt}", ["realtime 5", "quit"])
            if json.loads(http("GET", service.url + "/_records?path=/level-log")[1]):
                break
        shown = wait_for("a level message on the page", lambda: browser.js(PAGE_LEVEL_FIELDS))
        records = json.loads(http("GET", service.url + "/_records?path=/level-log")[1])
        sent = json.loads(json.loads(records[-1]["body"])["data"])
        for key in ("level", "duration", "wave", "difficulty", "status", "gameId", "apiId"):
            if key not in shown["fields"]:
                raise AssertionError(f"the level message on the page lacks \"{key}\": {shown}")
        for key, value in sent.items():
            text = value if isinstance(value, str) else json.dumps(value)
            if shown["fields"].get(key) != text:
                raise AssertionError(f"the page shows {key}={shown['fields'].get(key)!r}, the game sent {text!r}")
        if shown["answer"] != "200" or shown["failed"]:
            raise AssertionError(f"the level message shows as {shown['answer']}")

        # A fault set from the page: the next level post fails, and the page shows it failing.
        browser.click("#fault-path option[value='/level-log']")
        browser.click("#fault-kind option[value='fail']")
        browser.type("#fault-status", "503")
        browser.type("#fault-times", "1")
        browser.click("#fault-set")
        wait_for("the page to report the fault set",
                 lambda: browser.js("return document.getElementById('fault-result').textContent").startswith("set:"))
        faults = json.loads(http("GET", service.url + "/_faults")[1])
        if faults.get("/level-log", {}).get("status") != 503 or faults["/level-log"].get("times") != 1:
            raise AssertionError(f"the page set {faults}")
        before = wait_for("the level counts", lambda: browser.js(COUNT_ROW, "level"))
        wrapper = {"data": json.dumps({"level": 99, "duration": 5, "wave": 0, "difficulty": "normal",
                                       "status": "Fail"}), "URL": service.url + "/level-log", "FailCount": 0}
        status, _ = http("POST", service.url + "/level-log", wrapper)
        if status != 503:
            raise AssertionError(f"the post after the page's fault got {status}, not 503")
        wait_for("the failure on the page", lambda: browser.js(COUNT_ROW, "level") == [before[0] + 1, before[1] + 1])
        failed = browser.js(PAGE_LEVEL_FIELDS)
        if failed["answer"] != "503 (fault)" or not failed["failed"] or failed["fields"].get("level") != "99":
            raise AssertionError(f"the failed post shows as {failed}")
        if http("POST", service.url + "/level-log", wrapper)[0] != 200:
            raise AssertionError("the fault set for one post applied to a second")

        # The A/B answer edited on the page is what the next run fetches.
        answer = '{"runningABTesting":"page-test","configs":[{"name":"coins","value":5,"abTesting":true}]}'
        wait_for("the A/B answer on the page", lambda: browser.js("return document.getElementById('ab-text').value"))
        browser.type("#ab-text", answer)
        browser.click("#ab-save")
        wait_for("the A/B answer saved",
                 lambda: browser.js("return document.getElementById('ab-result').textContent").startswith("saved"))
        ab_path = "/kapigateway/abtestingservice/rmconfigs/getRemoteConfigsByFilters"
        if http("POST", service.url + ab_path, {})[1] != answer:
            raise AssertionError("the A/B path does not answer what the page saved")

        # Message text is text: markup in a message shows as its characters and builds no element.
        marked = {"data": json.dumps({"name": "<img id=injected src=x>", "type": "<b>bold</b>"}),
                  "URL": service.url + "/proprety-log", "FailCount": 0}
        http("POST", service.url + "/proprety-log", marked)
        text = wait_for("the property message", lambda: browser.js(
            "const li = document.querySelector('#messages li[data-kind=\"property\"]'); return li && li.textContent"))
        if "<img id=injected src=x>" not in text or browser.js("return document.getElementById('injected') !== null"):
            raise AssertionError(f"message text went into the page as markup: {text}")

        os.makedirs(opts.shots, exist_ok=True)
        shot = os.path.join(opts.shots, "devserver-page.png")
        browser.screenshot(shot)
        print(f"screenshot: {shot}")
    finally:
        if browser:
            browser.close()
        service.stop()
    shutil.rmtree(work, ignore_errors=True)
    print("devserver page: 1 passed, 0 failed")
    return 0


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--devserver", required=True)
    ap.add_argument("--game", required=True)
    ap.add_argument("--shots", default=os.path.join(tempfile.gettempdir(), "plonko-shots"))
    opts = ap.parse_args()
    try:
        return run(opts)
    except AssertionError as e:
        print(f"FAIL: {e}")
        return 1


if __name__ == "__main__":
    sys.exit(main())
