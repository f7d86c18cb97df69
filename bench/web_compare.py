#!/usr/bin/env python3
"""The web page beside the desktop program, measured in one run (by hand, after scripts/build-web
and the default build):

    bench/web_compare.py [--site out/web] [--content build/content] [--build build] [--runs 3]
        [--old-site DIR] [--only install]

- bytes before the first frame: what Chromium received (gzip, as nginx sends the site) until the
  page showed its first frame, from a fresh profile, and the same per file;
- time to the first frame: the page's first frame after the navigation began (headless Chromium,
  fresh profile) beside the desktop program's window start (bench/startup's window row, under
  xvfb-run);
- frame time of the growth road at 1280 x 720: the tomato grown from planting to harvest on the
  virtual clock, the time spent in the game's frames divided by their number (the page counts it
  itself; the desktop's is its run less a run that only starts and quits, over the same frames);
- one plant's install: the carrot's picture pack fetched from loopback, checked and unpacked: the
  real time the script's `downloads` waited for it, as both log it. With --old-site (a copy of an
  earlier out/web), that site's page is measured in the same run, beside the new one.
nginx serves the site, the carrot's pack and the index on one port (scripts/content-server --site);
an old site gets a second nginx of its own.
"""
import argparse
import gzip
import json
import os
import re
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CARROT = "758 525"
GROW = ["wait 3.5"] + sum((["tap 1205 578", "wait 3"] for _ in range(6)), [])
INSTALL = ["wait 3", "tap 640 360", "wait 4.5", "downloads 10", "tap " + CARROT, "wait 0.05", "downloads 60",
           "wait 0.5"]


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def write(path, lines):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write("\n".join(lines + ["quit"]) + "\n")


def drive(work, url, name):
    out = os.path.join(work, name)
    profile = os.path.join(work, "profile-" + name)
    job = {"profile": profile, "timeoutSeconds": 300, "visits": [{"url": url, "out": out, "files": ["log.txt"]}]}
    with open(os.path.join(work, name + ".json"), "w") as f:
        json.dump(job, f)
    subprocess.run(["node", os.path.join(ROOT, "tests/web/drive.js"), os.path.join(work, name + ".json")],
                   cwd=os.path.join(ROOT, "tests/web"), check=True, capture_output=True)
    with open(os.path.join(out, "result.json")) as f:
        result = json.load(f)
    result["log"] = open(os.path.join(out, "log.txt"), encoding="utf-8").read() if os.path.exists(
        os.path.join(out, "log.txt")) else ""
    return result


def packs_in(log, line):
    """The real seconds the script's `downloads` on `line` waited, as the script runner logs them."""
    found = re.search(r"script:%d: the packs were in after ([0-9.]+) s" % line, log)
    return float(found.group(1)) if found else float("nan")


def desktop(args, script, storage, server, extra=(), record=None):
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
    shutil.rmtree(storage, ignore_errors=True)
    os.makedirs(storage)
    started = time.monotonic()
    subprocess.run([os.path.join(args.build, "florimo"), "--headless", "--seed", "1", "--storage", storage,
                    "--server", server, "--resources", os.path.join(args.content, "packaged"), "--script", script]
                   + (["--record", record] if record else []) + list(extra), env=env, check=True,
                   capture_output=True)
    return time.monotonic() - started


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", default=os.path.join(ROOT, "out/web"))
    parser.add_argument("--content", default=os.path.join(ROOT, "build/content"))
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--old-site", help="an earlier site, whose install is measured beside the new one")
    parser.add_argument("--only", choices=["install"], help="only this figure")
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="florimo-web-bench-")
    tree = os.path.join(work, "content/server/tv")
    os.makedirs(os.path.join(tree, "ploven/images/vegetable1"))
    shutil.copy(os.path.join(args.content, "server/tv/ploven/index.json"), os.path.join(tree, "ploven"))
    shutil.copy(os.path.join(args.content, "server/tv/ploven/images/vegetable1/carrot.zip"),
                os.path.join(tree, "ploven/images/vegetable1"))
    write(os.path.join(tree, "bench/grow.txt"), GROW)
    write(os.path.join(tree, "bench/start.txt"), [])
    write(os.path.join(tree, "bench/install.txt"), INSTALL)
    port = free_port()
    env = dict(os.environ, FLORIMO_SERVER_STATE=os.path.join(work, "nginx"),
               FLORIMO_CONTENT_DIR=os.path.join(work, "content"))
    subprocess.run([os.path.join(ROOT, "scripts/content-server"), "--site", args.site, "start", str(port)],
                   env=env, check=True, capture_output=True)
    base = "http://127.0.0.1:%d" % port
    old_env = dict(env, FLORIMO_SERVER_STATE=os.path.join(work, "nginx-old"))
    old_base = None
    if args.old_site:
        old_port = free_port()
        subprocess.run([os.path.join(ROOT, "scripts/content-server"), "--site", args.old_site, "start",
                        str(old_port)], env=old_env, check=True, capture_output=True)
        old_base = "http://127.0.0.1:%d" % old_port
    try:
        print("uptime:", subprocess.run(["uptime"], capture_output=True, text=True).stdout.strip())
        if args.only != "install":
            others(args, work, tree, base)
        install(args, work, tree, base, old_base)
    finally:
        subprocess.run([os.path.join(ROOT, "scripts/content-server"), "stop"], env=env, capture_output=True)
        if old_base:
            subprocess.run([os.path.join(ROOT, "scripts/content-server"), "stop"], env=old_env, capture_output=True)
        shutil.rmtree(work, ignore_errors=True)
    return 0


def others(args, work, tree, base):
    print("\nbytes before the first frame (gzip as nginx sends them)")
    for name in sorted(os.listdir(args.site)):
        with open(os.path.join(args.site, name), "rb") as f:
            data = f.read()
        print("  %-18s %9d bytes, %9d gzipped" % (name, len(data), len(gzip.compress(data, 6))))
    first = [drive(work, base + "/?script=tv/bench/start.txt", "first%d" % k) for k in range(args.runs)]
    print("  received by Chromium before its first frame: %.2f MB (goal <= 6 MB)"
          % (statistics.median(r["bytesBeforeFirstFrame"] for r in first) / 1e6))

    print("\ntime to the first frame")
    window = subprocess.run(["xvfb-run", "-a", os.path.join(args.build, "startup"),
                             "--benchmark_filter=StartupToFirstFrame/window/", "--benchmark_format=json"],
                            capture_output=True, text=True)
    try:
        desk_ms = json.loads(window.stdout)["benchmarks"][0]["real_time"]
    except (ValueError, KeyError, IndexError):
        desk_ms = float("nan")
    print("  page in headless Chromium (fresh profile, loopback): %7.0f ms" %
          statistics.median(r["firstFrameMs"] for r in first))
    print("  desktop program, window start (xvfb):                %7.0f ms" % desk_ms)

    print("\nframe time of the growth road, 1280 x 720, headless")
    grow = [drive(work, base + "/?headless&open=vegetable1,2&script=tv/bench/grow.txt", "grow%d" % k)
            for k in range(args.runs)]
    page_ms = statistics.median(r["frameMs"] / r["frames"] for r in grow)
    frames = statistics.median(r["frames"] for r in grow)
    storage = os.path.join(work, "storage")
    open_args = ["--open", "vegetable1", "2"]
    runs = [desktop(args, os.path.join(tree, "bench/grow.txt"), storage, base, open_args) for _ in range(args.runs)]
    starts = [desktop(args, os.path.join(tree, "bench/start.txt"), storage, base, open_args)
              for _ in range(args.runs)]
    desk_frame = (statistics.median(runs) - statistics.median(starts)) * 1000 / frames
    print("  page:    %.2f ms a frame (%d frames)" % (page_ms, frames))
    print("  desktop: %.2f ms a frame   page / desktop: %.2f (goal <= 2)" % (desk_frame, page_ms / desk_frame))


def install(args, work, tree, base, old_base):
    print("\none plant's install (the carrot's pack, 1.3 MB, from loopback): the script's wait for it")
    line = INSTALL.index("downloads 60") + 1
    storage = os.path.join(work, "storage")
    record = os.path.join(work, "desktop-record")
    page_install, old_install, desk_install = [], [], []
    # Taken in turns, so a busy moment of the machine weighs on each alike.
    for k in range(args.runs):
        page_install.append(packs_in(drive(work, base + "/?headless&record&script=tv/bench/install.txt",
                                           "install%d" % k)["log"], line))
        if old_base:
            old_install.append(packs_in(drive(work, old_base + "/?headless&record&script=tv/bench/install.txt",
                                              "old-install%d" % k)["log"], line))
        desktop(args, os.path.join(tree, "bench/install.txt"), storage, base, record=record)
        desk_install.append(packs_in(open(os.path.join(record, "log.txt"), encoding="utf-8").read(), line))
    page_median, desk_median = statistics.median(page_install) * 1000, statistics.median(desk_install) * 1000
    if old_base:
        old_median = statistics.median(old_install) * 1000
        print("  old page: %6.0f ms   old page / desktop: %.2f" % (old_median, old_median / desk_median))
    print("  page:     %6.0f ms" % page_median)
    print("  desktop:  %6.0f ms   page / desktop: %.2f (goal <= 1.5)" % (desk_median, page_median / desk_median))


if __name__ == "__main__":
    sys.exit(main())
