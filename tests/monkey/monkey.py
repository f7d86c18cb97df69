#!/usr/bin/env python3
"""Random play against the real florimo program, headless.

Every run is one seed: the seed picks where the run starts (the normal start, or a plant of any
series with --open), what the storage holds (every pack, half of them, none), the language (Chinese
or English), the content server (the monkey's own, or a port where nothing listens) and a script of
random taps (anywhere, and on the controls' areas), drags, remote keys 19 to 23 and 82, Back presses,
waits and waits for the downloads. The monkey's own server serves the kit's server/ tree and answers some
requests badly on purpose: 404, a body cut short, or a stall before the connection closes.
A run fails on: an exit code other than 0, a sanitizer report, an assertion line, a loading screen
that never ends, a tool that flies out and never arrives, or a stall (no output for a long time
while the script still has input to give). Each failure prints its seed and the command that
plays it again; its script and records are kept.

  tests/monkey/monkey.py --program build-asan/florimo --content build-asan/content --events 10000
"""
import argparse
import concurrent.futures
import functools
import http.server
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import zipfile

# Nothing listens on this port: the runs without the monkey's server fail every fetch at once.
NO_SERVER = "http://127.0.0.1:1"
SERIES = ["vegetable1", "vegetable2", "fruit1", "fruit2", "flower1", "flower2", "crops1", "crops2", "quelite"]
STORAGES = ["full", "half", "empty"]
SANITIZER = re.compile(r"ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|UndefinedBehaviorSanitizer|"
                       r"ThreadSanitizer|SUMMARY: \w+Sanitizer")
LOADING_SECONDS = 3.0
LOADING_SLACK = 1.0

# Where the controls are, in design units (1280 x 720, origin bottom left): tool boxes, the plant,
# home, category switches, neighbour buttons, the replay sign, the word panel, the home screen's
# categories and the plant grid.
HOT_SPOTS = [
    (1211, 572), (1211, 461), (836, 150), (836, 350), (957, 476), (59, 647), (60, 560), (60, 460),
    (60, 360), (60, 260), (60, 160), (638, 41), (1184, 41), (1211, 572), (300, 600), (300, 450),
    (250, 300), (370, 385), (640, 385), (900, 385), (500, 200), (780, 200), (640, 360), (200, 520),
    (420, 520), (640, 520), (860, 520), (1080, 520), (200, 250), (420, 250), (640, 250), (860, 250),
    # the home's count plate (the garden book), the book's tabs, listen and close buttons
    (640, 562), (470, 672), (690, 672), (950, 672), (1222, 672),
]
# The remote's keys: the arrows, OK and Menu.
KEYS = [19, 20, 21, 22, 23, 82]


class ChaosHandler(http.server.SimpleHTTPRequestHandler):
    """Serves the kit's server/ tree; one request in four goes wrong on purpose."""
    answered = {"good": 0, "bad": 0}

    def do_GET(self):
        r = random.random()
        ChaosHandler.answered["bad" if r < 0.25 else "good"] += 1
        if r < 0.10:
            self.send_error(404)
        elif r < 0.18:
            path = self.translate_path(self.path)
            if not os.path.isfile(path):
                self.send_error(404)
                return
            with open(path, "rb") as f:
                body = f.read()
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body[:len(body) // 3])
            self.close_connection = True
        elif r < 0.25:
            time.sleep(random.uniform(0.5, 2.0))
            self.close_connection = True
        else:
            super().do_GET()

    def log_message(self, *args):
        pass


def start_chaos_server(root):
    """The monkey's content server on a free loopback port, in a thread; its base address."""
    handler = functools.partial(ChaosHandler, directory=root)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://127.0.0.1:%d" % server.server_address[1]


def plant_counts(program):
    counts = {}
    for s in SERIES:
        r = subprocess.run([program, "--open", s, "999", "--server", NO_SERVER], capture_output=True, text=True)
        m = re.search(r"\(0 to (\d+)\)", r.stderr)
        counts[s] = int(m.group(1)) + 1 if m else 1
    return counts


def unpack_packs(content, cache):
    """Every pack of the content server, unpacked once into `cache` (as the downloads would)."""
    done = os.path.join(cache, ".complete")
    if os.path.exists(done):
        return True
    server = os.path.join(content, "server", "tv", "ploven")
    if not os.path.isdir(server):
        return False
    shutil.rmtree(cache, ignore_errors=True)
    for series in SERIES:
        folder = os.path.join(server, "images", series)
        for pack in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
            with zipfile.ZipFile(os.path.join(folder, pack)) as z:
                z.extractall(os.path.join(cache, "Images", series))
        sound = os.path.join(server, "sound", series + ".zip")
        if os.path.exists(sound):
            with zipfile.ZipFile(sound) as z:
                z.extractall(os.path.join(cache, "Sound", series))
    open(done, "w").close()
    return True


def fill_storage(storage, kind, packs, rng):
    """Links to the unpacked packs: all of them, every other one, or none."""
    os.makedirs(storage, exist_ok=True)
    if kind == "empty" or not packs:
        return
    for top in ("Images", "Sound"):
        for series in sorted(os.listdir(os.path.join(packs, top))):
            source = os.path.join(packs, top, series)
            if kind == "full":
                os.makedirs(os.path.join(storage, top), exist_ok=True)
                os.symlink(source, os.path.join(storage, top, series))
                continue
            if top == "Sound":
                if rng.random() < 0.5:
                    os.makedirs(os.path.join(storage, top), exist_ok=True)
                    os.symlink(source, os.path.join(storage, top, series))
                continue
            for plant in sorted(os.listdir(source)):
                if rng.random() < 0.5:
                    target = os.path.join(storage, top, series)
                    os.makedirs(target, exist_ok=True)
                    os.symlink(os.path.join(source, plant), os.path.join(target, plant))


# The two tool slots of the play screen: a child taps one tool, then soon the other.
TOOL_SLOTS = [(1205, 578), (1205, 468)]


def random_script(rng, events, fetching):
    lines = []
    for i in range(events):
        r = rng.random()
        if r < 0.12:
            first, second = rng.sample(TOOL_SLOTS, 2)
            lines.append("tap %.1f %.1f" % (first[0] + rng.uniform(-15, 15), first[1] + rng.uniform(-15, 15)))
            lines.append("wait %.2f" % rng.uniform(0.2, 1.8))
            lines.append("tap %.1f %.1f" % (second[0] + rng.uniform(-15, 15), second[1] + rng.uniform(-15, 15)))
        elif r < 0.30:
            x, y = rng.choice(HOT_SPOTS)
            lines.append("tap %.1f %.1f" % (x + rng.uniform(-25, 25), y + rng.uniform(-25, 25)))
        elif r < 0.45:
            lines.append("tap %.1f %.1f" % (rng.uniform(0, 1280), rng.uniform(0, 720)))
        elif r < 0.53:
            lines.append("drag %.1f %.1f %.1f %.1f %.2f" % (rng.uniform(0, 1280), rng.uniform(0, 720),
                                                            rng.uniform(0, 1280), rng.uniform(0, 720),
                                                            rng.uniform(0.05, 1.0)))
        elif r < 0.68:
            lines.append("key %d" % rng.choice(KEYS))
        elif r < 0.70:
            lines.append("back")
        elif fetching and r < 0.72:
            lines.append("downloads %.1f" % rng.uniform(0.5, 3))
        else:
            lines.append("wait %.2f" % (rng.uniform(0.05, 1.2) if rng.random() < 0.85 else rng.uniform(1, 5)))
        if i % 40 == 39:
            lines.append("shot m%04d.png" % i)
    # Time for every flight, growth and loading screen started to end.
    lines += ["wait 6", "quit"]
    return "\n".join(lines) + "\n"


def scenario(seed, counts):
    rng = random.Random(seed)
    storage = STORAGES[seed % len(STORAGES)]
    start = None
    if seed % 4 != 0:
        series = SERIES[rng.randrange(len(SERIES))]
        start = (series, rng.randrange(counts[series]))
    lang = "en" if (seed // 2) % 2 else "zh"
    fetching = (seed // 3) % 2 == 0
    return rng, storage, start, lang, fetching


def read_json_lines(path):
    out = []
    if os.path.exists(path):
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                try:
                    out.append(json.loads(line))
                except ValueError:
                    pass
    return out


def check_records(rec, log_text):
    """What the records show went wrong; [] when nothing did."""
    faults = []
    for line in log_text.splitlines():
        if line.startswith("ASSERT "):
            faults.append("assertion: " + line)
            break
    scenes = read_json_lines(os.path.join(rec, "scenes.jsonl"))
    # Back twice on the home screen ends the app, a loading screen that has just begun included.
    exits = [c["t"] for c in read_json_lines(os.path.join(rec, "host.jsonl")) if c.get("method") == "toExit"]
    for i, s in enumerate(scenes):
        if s.get("scene") != "LoadingLayer":
            continue
        nxt = scenes[i + 1]["t"] if i + 1 < len(scenes) else None
        if nxt is None and any(t >= s["t"] for t in exits):
            continue
        if nxt is None or nxt - s["t"] > LOADING_SECONDS + LOADING_SLACK:
            faults.append("the loading screen of %.2f s never ended" % s["t"])
    # Each tool that flies out arrives ("works") before it flies again or the screen changes.
    flying = {}
    fly = re.compile(r"^(\w+): (\w+) flies to ")
    works = re.compile(r"^(\w+): (\w+) works at stage")
    for line in log_text.splitlines():
        if line.startswith("scene started:"):
            flying.clear()
            continue
        m = fly.match(line)
        if m:
            if m.group(2) in flying:
                faults.append("%s flew again without arriving: %s" % (m.group(2), flying[m.group(2)]))
            flying[m.group(2)] = line
            continue
        m = works.match(line)
        if m:
            flying.pop(m.group(2), None)
    for tool, line in flying.items():
        faults.append("%s never arrived: %s" % (tool, line))
    return faults


def run_one(seed, args, counts, packs, server):
    rng, storage_kind, start, lang, fetching = scenario(seed, counts)
    fetching = fetching and server is not None
    events = args.per_run
    work = tempfile.mkdtemp(prefix="monkey-%d-" % seed, dir=args.out)
    script = random_script(rng, events, fetching)
    with open(os.path.join(work, "script.txt"), "w") as f:
        f.write(script)
    storage = os.path.join(work, "storage")
    fill_storage(storage, storage_kind, packs, rng)
    rec = os.path.join(work, "rec")
    cmd = [args.program, "--headless", "--verbose", "--seed", str(seed), "--storage", storage, "--record", rec,
           "--script", os.path.join(work, "script.txt"), "--lang", lang,
           "--server", server if fetching else NO_SERVER]
    if args.resources:
        cmd += ["--resources", args.resources]
    if start:
        cmd += ["--open", start[0], str(start[1])]
    env = dict(os.environ)
    env.setdefault("ASAN_OPTIONS", "detect_leaks=1")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1")
    err_path = os.path.join(work, "stderr.txt")
    faults = []
    with open(err_path, "wb") as err:
        proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=err, env=env)
        last_size, last_change, began = -1, time.monotonic(), time.monotonic()
        while proc.poll() is None:
            time.sleep(0.2)
            size = os.path.getsize(err_path)
            now = time.monotonic()
            if size != last_size:
                last_size, last_change = size, now
            elif now - last_change > args.stall:
                faults.append("stall: no output for %d s while input was still to come" % args.stall)
                proc.kill()
            elif now - began > args.timeout:
                faults.append("did not end within %d s" % args.timeout)
                proc.kill()
        code = proc.wait()
    with open(err_path, encoding="utf-8", errors="replace") as f:
        stderr = f.read()
    # --open of a plant whose packs the storage lacks is refused, naming them: the answer asked for.
    refused = start is not None and code == 2 and "needs packs that are not in the storage folder" in stderr
    if code != 0 and not faults and not refused:
        faults.append("exit code %d" % code)
    m = SANITIZER.search(stderr)
    if m:
        at = stderr.find(m.group(0))
        faults.append("sanitizer: " + stderr[at:at + 300].replace("\n", " | "))
    log_path = os.path.join(rec, "log.txt")
    log_text = open(log_path, encoding="utf-8", errors="replace").read() if os.path.exists(log_path) else ""
    if not faults and not refused:
        faults += check_records(rec, log_text)
    where = "--open %s %d" % start if start else "the normal start"
    where += ", --lang %s, %s" % (lang, "the monkey's server" if fetching else "no server")
    if not faults:
        shutil.rmtree(work, ignore_errors=True)
    return seed, events, where, storage_kind, faults, work, " ".join(cmd)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--program", required=True, help="the florimo program (best: the sanitizer build's)")
    p.add_argument("--content", help="the content kit (its server/ packs fill the storage); none: empty storage")
    p.add_argument("--resources", help="the packaged resources folder (default: the program's own)")
    p.add_argument("--events", type=int, default=1000, help="events in all (default 1000)")
    p.add_argument("--per-run", type=int, default=150, help="events a run (default 150)")
    p.add_argument("--seed", type=int, default=1, help="seed of the first run (default 1)")
    p.add_argument("--jobs", type=int, default=4, help="runs at once (default 4)")
    p.add_argument("--stall", type=int, default=45, help="seconds without output that make a stall")
    p.add_argument("--timeout", type=int, default=600, help="seconds a run may take in all")
    p.add_argument("--out", default=None, help="where failing runs are kept (default: a temporary folder)")
    args = p.parse_args()
    args.program = os.path.abspath(args.program)
    args.out = os.path.abspath(args.out or tempfile.mkdtemp(prefix="florimo-monkey-"))
    os.makedirs(args.out, exist_ok=True)
    counts = plant_counts(args.program)
    packs = None
    if args.content:
        packs = os.path.join(os.path.abspath(args.content), "monkey-packs")
        if not unpack_packs(os.path.abspath(args.content), packs):
            print("monkey: no packs in %s; every storage is empty" % args.content)
            packs = None
    server, base = None, None
    tree = os.path.join(os.path.abspath(args.content), "server") if args.content else ""
    if os.path.isdir(tree):
        server, base = start_chaos_server(tree)
    runs = max(1, -(-args.events // args.per_run))
    failures = 0
    total = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = [pool.submit(run_one, args.seed + i, args, counts, packs, base) for i in range(runs)]
        for future in concurrent.futures.as_completed(futures):
            seed, events, where, storage, faults, work, cmd = future.result()
            total += events
            if faults:
                failures += 1
                print("FAIL seed %d (%s, %s storage): %s" % (seed, where, storage, "; ".join(faults[:3])))
                again = "%s --program %s --seed %d --events %d --per-run %d" % (
                    os.path.relpath(__file__), args.program, seed, events, events)
                if args.content:
                    again += " --content " + args.content
                if args.resources:
                    again += " --resources " + args.resources
                print("     kept in %s; again: %s" % (work, again))
            sys.stdout.flush()
    if server:
        server.shutdown()
        print("monkey: its server answered %(good)d requests well and %(bad)d badly" % ChaosHandler.answered)
    print("monkey: %d runs, %d events, %d failed" % (runs, total, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
