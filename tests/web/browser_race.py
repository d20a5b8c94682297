#!/usr/bin/env python3
"""The browser game end to end, in Debian's headless Chromium.

A real gravcart-server serves the page and holds a challenger the cart bot
drove (gravcart-seed). The page, driven by driver commands it fetches from
its server (?script=), reaches the main menu, takes a name, races the
challenger with the bot and uploads the race; a screenshot mid-race must not
be blank, and the native driver must load and play the upload back. A reload
keeps the profile (IndexedDB); a damaged profile is kept aside. Prints the
start-up time to the main menu.

    browser_race.py --web BUILD-WEB/app --server S --seed S --driver D

Exits 77 (skipped) when the web build, chromium or chromedriver is missing.
Chromium is driven through chromedriver's WebDriver HTTP API.
"""
import argparse
import base64
import json
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request
import zlib

SKIP = 77
TRACK = "ICE1"
CHALLENGER_GROUP = 1
NAME = "WEBRACER"
MENU = "MainMenuCanvas"
SETTINGS = MENU + "/SettingsUI/Background/NameChanger"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def http(method, url, body=None, timeout=60):
    data = None if body is None else json.dumps(body).encode()
    request = urllib.request.Request(url, data=data, method=method,
                                     headers={"Content-Type": "application/json"})
    try:
        with urllib.request.urlopen(request, timeout=timeout) as answer:
            return answer.status, answer.read()
    except urllib.error.HTTPError as error:
        return error.code, error.read()


def wait_until(what, check, seconds, step=0.05):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = check()
        if value:
            return value
        time.sleep(step)
    raise AssertionError("timed out waiting for " + what)


# ---- the page's commands ----------------------------------------------------

def until_main_menu():
    # The script starts with the game; the menu is up 14 frames later.
    return "scene\nframes 1\n" * 40


def race_script():
    return "".join([
        until_main_menu(),
        f"click {MENU}/Background/Buttons/SettingsButton\n",
        f"type {SETTINGS}/InputField {NAME}\n",
        f"click {SETTINGS}/ConfirmNameChangeButton\n",
        f"click {MENU}/ConfirmNameBox/Background/FinalConfirmNameButton\n",
        "profile\n",
        "server-status\nwait-http 10\nnetworking\n",
        f"load-challenge {TRACK} {CHALLENGER_GROUP}\nwait-http 20\nnetworking\n",
        # The bot holds the cart until the start; the start button shows
        # after 2 s, however many frames that is, and hides once pressed, so
        # the presses after the first are refused.
        f"start-race {TRACK}\nframes 10\nbot on\n",
        "frames 5\nclick RacingCanvas/LoadingScreen/Background/StartRaceButton\n" * 60,
        "race\nframes 30\n" * 600,
    ])


def reload_script():
    return until_main_menu() + "profile\nlog 60\n"


# ---- chromium through chromedriver ------------------------------------------

class Browser:
    def __init__(self, chromium, chromedriver, folder):
        self.port = free_port()
        self.driver = subprocess.Popen(
            [chromedriver, f"--port={self.port}"],
            stdout=open(os.path.join(folder, "chromedriver.log"), "w"),
            stderr=subprocess.STDOUT)
        self.base = f"http://127.0.0.1:{self.port}"
        wait_until("chromedriver", lambda: self._ready(), 20)
        args = ["--headless", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--ignore-gpu-blocklist", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--no-first-run",
                "--window-size=1280,720", "--autoplay-policy=no-user-gesture-required",
                "--user-data-dir=" + os.path.join(folder, "profile")]
        if os.geteuid() == 0:
            args.append("--no-sandbox")  # Chromium refuses to run as root otherwise
        status, body = http("POST", self.base + "/session", {"capabilities": {"alwaysMatch": {
            "goog:chromeOptions": {"binary": chromium, "args": args},
            "goog:loggingPrefs": {"browser": "ALL"}}}})
        if status != 200:
            raise AssertionError("no browser session: " + body.decode(errors="replace"))
        self.session = self.base + "/session/" + json.loads(body)["value"]["sessionId"]

    def _ready(self):
        try:
            return http("GET", self.base + "/status", timeout=2)[0] == 200
        except OSError:
            return False

    def command(self, method, path, body=None):
        status, answer = http(method, self.session + path, body)
        value = json.loads(answer)["value"]
        if status != 200:
            raise AssertionError(f"WebDriver {path}: {value}")
        return value

    def open(self, url):
        self.command("POST", "/url", {"url": url})

    def run(self, script, *args):
        return self.command("POST", "/execute/sync", {"script": script, "args": list(args)})

    def run_async(self, script, *args):
        return self.command("POST", "/execute/async", {"script": script, "args": list(args)})

    def answers(self):
        text = self.run("var a = document.getElementById('driver-answers');"
                        "return a ? a.textContent : '';")
        return [json.loads(line) for line in text.splitlines() if line.strip()]

    def console(self):
        return self.command("POST", "/se/log", {"type": "browser"})

    def screenshot(self):
        return base64.b64decode(self.command("GET", "/screenshot"))

    def close(self):
        try:
            http("DELETE", self.session, timeout=20)
        finally:
            self.driver.terminate()
            self.driver.wait(10)


# IndexedDB of the page's data folder, as the browser host keeps it.
DAMAGE_PROFILE = """
var done = arguments[arguments.length - 1];
var open = indexedDB.open('/gravcart');
open.onerror = function () { done('cannot open the database'); };
open.onsuccess = function () {
  var tx = open.result.transaction('FILE_DATA', 'readwrite');
  var files = tx.objectStore('FILE_DATA');
  files.get('/gravcart/PlayerData.xml').onsuccess = function (event) {
    var record = event.target.result;
    if (!record) { done('no profile stored'); return; }
    record.contents = new TextEncoder().encode('<PlayerData><coins>12');
    files.put(record, '/gravcart/PlayerData.xml');
  };
  tx.oncomplete = function () { done('damaged'); };
};
"""

STORED_FILES = """
var done = arguments[arguments.length - 1];
var open = indexedDB.open('/gravcart');
open.onsuccess = function () {
  var keys = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
  keys.onsuccess = function () { done(keys.result); };
};
"""


# ---- checks -------------------------------------------------------------------

def png_pixels(png):
    """The RGB(A) rows of an 8-bit, non-interlaced PNG (what Chromium sends)."""
    assert png[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    at, chunks, header = 8, [], None
    while at < len(png):
        length, kind = struct.unpack(">I4s", png[at:at + 8])
        data = png[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", data)
        elif kind == b"IDAT":
            chunks.append(data)
        at += 12 + length
    width, height, depth, colour = header[0], header[1], header[2], header[3]
    assert depth == 8 and colour in (2, 6), f"unexpected PNG form {depth}/{colour}"
    size = 3 if colour == 2 else 4
    raw, stride, rows, previous = zlib.decompress(b"".join(chunks)), width * size, [], None
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        above = previous or bytearray(stride)
        for x in range(stride):
            left = line[x - size] if x >= size else 0
            up, corner = above[x], above[x - size] if x >= size else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(line)
        previous = line
    return width, height, size, rows


def expect_picture_of_a_race(png):
    """The race's scene fills the middle of the screen, between the read-outs
    at the top and the buttons at the bottom: a band of one colour there (a
    black scene under the UI) is a blank picture."""
    width, height, size, rows = png_pixels(png)
    counts = {}
    for row in rows[height * 3 // 10:height * 7 // 10:2]:
        for x in range(0, width * size, size * 2):
            colour = bytes(c >> 4 for c in row[x:x + 3])
            counts[colour] = counts.get(colour, 0) + 1
    commonest = max(counts.values()) / sum(counts.values())
    assert len(counts) > 16 and commonest < 0.8, (
        f"the race's scene is blank: {len(counts)} colours, {commonest:.0%} of one")


def uploads(server_log):
    """How many uploads the server has stored so far, by its access log."""
    with open(server_log) as log:
        return log.read().count("path=/SaveChallenge.php status=200")


def first(answers, key):
    return next((a for a in answers if key in a), None)


def load_group_holding(server_url, name):
    """The power group whose challenger on TRACK is the named player's race."""
    for group in range(9):
        try:
            with urllib.request.urlopen(f"{server_url}/LoadChallenge.php?TrackID={TRACK}"
                                        f"&VehiclePowerGroup={group}", timeout=10) as answer:
                if name in answer.read().decode(errors="replace").split("~"):
                    return group
        except urllib.error.HTTPError:
            continue
    return None


def native_playback(driver, server_url, group, folder):
    data = os.path.join(folder, "native")
    os.makedirs(data, exist_ok=True)
    with open(os.path.join(data, "settings.ini"), "w") as settings:
        settings.write(f"challenge_server_url = {server_url}\n")
    commands = (f"advance 1\nload-challenge {TRACK} {group}\nwait-http 20\nnetworking\n"
                f"start-race {TRACK}\nadvance 2.1\n"
                "click RacingCanvas/LoadingScreen/Background/StartRaceButton\nadvance 5\n"
                "playback\n")
    out = subprocess.run([driver, "--data-dir", data], input=commands, text=True,
                         capture_output=True, timeout=120).stdout
    return [json.loads(line) for line in out.splitlines() if line.strip()]


# ---- the test -----------------------------------------------------------------

def main():
    parser = argparse.ArgumentParser()
    for option in ("--web", "--server", "--seed", "--driver"):
        parser.add_argument(option, required=True)
    parser.add_argument("--screenshot", help="also keep the race's screenshot here")
    options = parser.parse_args()
    chromium, chromedriver = shutil.which("chromium"), shutil.which("chromedriver")
    page_files = [os.path.join(options.web, "gravcart." + e) for e in ("html", "js", "wasm", "data")]
    missing = [f for f in page_files if not os.path.exists(f)]
    if missing or not chromium or not chromedriver:
        print("skipped: needs the web build (scripts/build-web.sh), chromium and "
              f"chromedriver; missing {missing or 'chromium or chromedriver'}")
        return SKIP

    folder = tempfile.mkdtemp(prefix="gravcart-web-")
    site = os.path.join(folder, "site")
    os.makedirs(os.path.join(site, "e2e"))
    for path in page_files:
        name = "index.html" if path.endswith(".html") else os.path.basename(path)
        shutil.copyfile(path, os.path.join(site, name))
    for name, text in (("race.script", race_script()), ("reload.script", reload_script()),
                       ("blank.html", "<!doctype html><title>between loads</title>")):
        with open(os.path.join(site, "e2e", name), "w") as file:
            file.write(text)

    port = free_port()
    url = f"http://127.0.0.1:{port}"
    server_log = os.path.join(folder, "server.log")
    # --keep 1: each group holds only its newest race, so the upload is what loads.
    server = subprocess.Popen([options.server, "--listen", f"127.0.0.1:{port}", "--db",
                               os.path.join(folder, "challenges.db"), "--web", site,
                               "--uploads-per-minute", "0", "--keep", "1"],
                              stderr=open(server_log, "w"))
    browser = None
    try:
        wait_until("the server", lambda: server.poll() is None and
                   subprocess.run(["curl", "-fs", url + "/ServerStatus.php"],
                                  capture_output=True).returncode == 0, 10)
        subprocess.run([options.seed, "--server", url, "--tracks", TRACK, "--groups",
                        str(CHALLENGER_GROUP), "--per-group", "1"], check=True,
                       capture_output=True, timeout=120)

        seeded = uploads(server_log)

        def uploaded():
            return uploads(server_log) > seeded

        browser = Browser(chromium, chromedriver, folder)
        opened = time.monotonic()
        browser.open(url + "/?script=/e2e/race.script")

        def menu_time():
            for answer in browser.answers():
                if answer.get("scene") == "MainMenu" and answer.get("isGameLoaded"):
                    return time.monotonic() - opened
        startup = wait_until("the main menu", menu_time, 120, step=0.02)
        print(f"start-up to the main menu: {startup:.2f} s")

        def racing():
            return any(a.get("isTiming") for a in browser.answers())
        wait_until("the race to start", racing, 120)
        time.sleep(3)
        shot = browser.screenshot()
        with open(os.path.join(folder, "race.png"), "wb") as file:
            file.write(shot)
        if options.screenshot:
            shutil.copyfile(os.path.join(folder, "race.png"), options.screenshot)
        expect_picture_of_a_race(shot)

        wait_until("the race's upload", uploaded, 300, step=0.5)
        print(f"raced and uploaded {time.monotonic() - opened:.1f} s after the page opened")
        answers = browser.answers()
        rates = sorted(a["fps"] for a in answers if a.get("frames") == 30 and "fps" in a)
        if rates:
            print(f"frames per second racing: median {rates[len(rates) // 2]:.1f}")
        loaded = [a["challenge"] for a in answers if a.get("challenge")]
        assert loaded, f"the page loaded no challenger: {answers[-5:]}"
        profile = first(answers, "profile")["profile"]
        assert profile["username"] == NAME, profile["username"]

        group = load_group_holding(url, NAME)
        assert group is not None, "the upload is not among the server's challengers"
        native = native_playback(options.driver, url, group, folder)
        challenge = first(native, "challenge")["challenge"]
        assert challenge and challenge["playerUsername"] == NAME, native
        playback = first(native, "isPlaying")
        assert playback["isPlaying"] and playback["challengerSamples"] == challenge["samples"], native
        print(f"the upload plays natively: {challenge['samples']} samples, group {group}")

        # The profile lasts across page loads.
        browser.open(url + "/?script=/e2e/reload.script")
        reloaded = wait_until("the reloaded profile", lambda: first(browser.answers(), "profile"), 120)
        assert reloaded["profile"]["username"] == NAME, reloaded

        # A damaged profile is set aside and the game starts afresh.
        browser.open(url + "/e2e/blank.html")
        assert browser.run_async(DAMAGE_PROFILE) == "damaged"
        browser.open(url + "/?script=/e2e/reload.script")
        fresh = wait_until("the fresh profile", lambda: first(browser.answers(), "lines"), 120)
        answers = browser.answers()
        assert first(answers, "profile")["profile"]["username"] != NAME, answers
        kept = [k for k in wait_until("the kept file", lambda: [
            k for k in browser.run_async(STORED_FILES) if "PlayerData.corrupt-" in k], 30)]
        print(f"damaged profile kept aside as {kept[0]}")
        assert any("corrupt" in line["text"] or "damaged" in line["text"]
                   for line in fresh["lines"]), fresh
        shutil.rmtree(folder)
        return 0
    except Exception:
        print(f"page, server log and screenshot in {folder}", file=sys.stderr)
        if browser:
            for entry in browser.console()[-30:]:
                print("console:", entry.get("message"), file=sys.stderr)
        raise
    finally:
        if browser:
            browser.close()
        server.terminate()
        server.wait(15)


if __name__ == "__main__":
    sys.exit(main())
