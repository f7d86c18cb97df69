#!/usr/bin/env python3
"""The web page in headless Chromium (tests/web/drive.js), against a loopback server of this test's
own that serves the site and the content kit's pack tree on one origin, and can misbehave on purpose.

    tests/web/web_test.py --site out/web --content build/content --program build/florimo \
        --out build/web-test [unittest names, e.g. WebTest.test_road]

- The road: welcome, home, the vegetables, the carrot, whose picture pack comes from this server
  (the download overlay's percentages seen), grown to harvest, a character written on the practice
  board by touch traces; then a reload: the carrot opens with no download and the garden counts it.
- The same scripts played by the desktop program headless and by the page give the same scene and
  sound records and the same pixels; a difference fails and keeps both pictures.
- Bad input: a pack cut short, an index that lies about a pack, a browser storage that is full: the
  desktop's toasts, nothing kept.
- A large pack unpacks over many frames with the overlay up, and a reload in the middle of it finds
  nothing of the pack (and fetches it again whole).
"""
import argparse
import hashlib
import http.server
import io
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
import unittest
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
ARGS = None

L, B, S = 420, 120, 440  # the practice board's square, as "practice: board L B S" logs it
UPPER_TOOL = "tap 1205 578"
CARROT = "758 525"  # the carrot's picture on the vegetables' menu
PEN = "tap 541 687"  # the pen above the characters: the practice board
NETWORK_TOAST = "文件下载错误，请检查网络!"
UNPACK_TOAST = "解压失败!"


class PackServer:
    """The site at /, the pack tree at /tv/ploven/, on 127.0.0.1 and a free port. Packs not in
    `packs` answer 404; `throttle` bytes a second slows the packs down; a pack in `cut` stops
    half-way, one in `stall` stops sending half-way and keeps the connection open; `index` replaces
    the served index.json; `files` serves other bytes at a path below /tv/ploven/."""

    def __init__(self, site, tree, scripts):
        self.site, self.tree, self.scripts = site, tree, scripts
        self.packs, self.cut, self.stall, self.throttle, self.index = set(), set(), set(), 0, None
        self.files = {}
        self.requests = []
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *args):
                pass

            def do_GET(self):
                path = self.path.split("?", 1)[0]
                server.requests.append(path)
                body, kind = server.answer(path)
                if body is None:
                    self.send_response(404)
                    self.send_header("Content-Length", "0")
                    self.end_headers()
                    return
                self.send_response(200)
                self.send_header("Content-Type", kind)
                self.send_header("Content-Length", str(len(body)))
                self.send_header("Cache-Control", "no-store")
                self.end_headers()
                pack = path.startswith("/tv/ploven/") and path.endswith(".zip")
                if pack and path[len("/tv/ploven/"):] in server.stall:
                    self.wfile.write(body[: len(body) // 2])
                    self.wfile.flush()
                    time.sleep(30)  # a stalled connection, bounded
                    self.close_connection = True
                    return
                if pack and path[len("/tv/ploven/"):] in server.cut:
                    self.wfile.write(body[: len(body) // 2])
                    self.wfile.flush()
                    self.close_connection = True
                    return
                step = max(1, server.throttle // 20) if pack and server.throttle else len(body)
                for at in range(0, len(body), step):
                    self.wfile.write(body[at:at + step])
                    if pack and server.throttle:
                        time.sleep(0.05)

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.httpd.daemon_threads = True
        self.url = "http://127.0.0.1:%d" % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def answer(self, path):
        kinds = {".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                 ".png": "image/png", ".json": "application/json", ".txt": "text/plain"}
        kind = kinds.get(os.path.splitext(path)[1], "application/octet-stream")
        if path == "/tv/ploven/index.json" and self.index is not None:
            return self.index.encode(), kind
        if path.startswith("/scripts/"):
            file = os.path.join(self.scripts, os.path.basename(path))
        elif path.startswith("/tv/ploven/"):
            relative = path[len("/tv/ploven/"):]
            if relative.endswith(".zip") and relative not in self.packs:
                return None, kind
            if relative in self.files:
                return self.files[relative], kind
            file = os.path.join(self.tree, "tv/ploven", relative)
        else:
            file = os.path.join(self.site, (path.lstrip("/") or "index.html"))
        file = os.path.normpath(file)
        if not os.path.isfile(file):
            return None, kind
        with open(file, "rb") as f:
            return f.read(), kind

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def medians(text):
    out = []
    for line in text.splitlines():
        if line.startswith("median "):
            v = [float(x) for x in line.split()[1:]]
            out.append([(v[i], v[i + 1]) for i in range(0, len(v), 2)])
    return out


def traces(strokes):
    """A finger through each stroke's median, a little off its line as a child's would be."""
    lines = []
    for stroke in strokes:
        points = " ".join("%.1f %.1f" % (L + (x + 12) * S / 1024, B + (y - 10 + 124) * S / 1024)
                          for x, y in stroke)
        lines += ["trace 0.6 " + points, "wait 0.2"]
    return lines


def grow(shots=None):
    """Six stages from planting to harvest, the upper tool each time."""
    lines = []
    for k in range(6):
        lines += [UPPER_TOOL, "wait 3.5" if k == 5 else "wait 3"]
        if shots:
            lines.append("shot %s_%d.png" % (shots, k + 1))
    return lines


class WebTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="florimo-web-")
        os.makedirs(os.path.join(self.work, "scripts"))
        self.server = PackServer(ARGS.site, os.path.join(ARGS.content, "server"), os.path.join(self.work, "scripts"))
        self.kept = False

    def tearDown(self):
        self.server.close()
        failed = any(error for _, error in (self._outcome.result.errors + self._outcome.result.failures)
                     if _ is self)
        if failed or self.kept or os.environ.get("FLORIMO_WEB_KEEP"):
            keep = os.path.join(ARGS.out, self.id().split(".")[-1])
            shutil.rmtree(keep, ignore_errors=True)
            shutil.copytree(self.work, keep)
            print("web_test: kept %s" % keep, file=sys.stderr)
        shutil.rmtree(self.work, ignore_errors=True)

    def script(self, name, lines):
        """The script file, served at scripts/NAME; the name to put in the page's query."""
        with open(os.path.join(self.work, "scripts", name), "w", encoding="utf-8") as f:
            f.write("\n".join(lines + ["quit"]) + "\n")
        return "scripts/" + name

    def drive(self, visits):
        job = {"profile": os.path.join(self.work, "profile"), "timeoutSeconds": 240, "visits": []}
        for v in visits:
            v = dict(v)
            v["url"] = self.server.url + "/index.html?" + v["query"]
            v["out"] = os.path.join(self.work, v["name"])
            v["files"] = ["sound.jsonl", "host.jsonl", "scenes.jsonl", "log.txt"] + v.get("shots", [])
            job["visits"].append(v)
        job_file = os.path.join(self.work, "job.json")
        with open(job_file, "w") as f:
            json.dump(job, f)
        run = subprocess.run(["node", os.path.join(HERE, "drive.js"), job_file], cwd=HERE,
                             capture_output=True, text=True, timeout=600)
        self.assertEqual(run.returncode, 0, run.stderr)
        results = []
        for v in job["visits"]:
            with open(os.path.join(v["out"], "result.json")) as f:
                result = json.load(f)
            expected = "held" if v.get("holdAt") else 0
            self.assertEqual(result["exitCode"], expected, "%s ended with %s" % (v["url"], result["exitCode"]))
            results.append(v["out"])
        return results

    def read(self, folder, name):
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            return f.read()

    def toasts(self, folder):
        return [json.loads(line)["arg"] for line in self.read(folder, "host.jsonl").splitlines()
                if json.loads(line)["method"] == "showTost"]

    def carrot_strokes(self):
        with zipfile.ZipFile(os.path.join(ARGS.content, "server/tv/ploven/images/vegetable1/carrot.zip")) as z:
            return medians(z.read("hu/hu_strokes.txt").decode())

    def test_road(self):
        self.server.packs = {"images/vegetable1/carrot.zip"}
        self.server.throttle = 400 * 1024
        first = self.script("road.txt", [
            "wait 3", "tap 640 360",  # the first start's box leads to the vegetables
            # the menu asks for every missing pack; this server has only the carrot's: the first fails
            "wait 4.5", "downloads 10",
            "tap " + CARROT, "wait 0.5",  # missing: fetched now, the overlay shows how far
            "downloads 60", "wait 1.5", "shot road_1_fetched.png",
            "tap " + CARROT, "wait 4", "shot road_2_play.png",
        ] + grow() + ["shot road_3_grown.png", PEN, "wait 0.5"] + traces(self.carrot_strokes()) + [
            "wait 1", "shot road_4_written.png", "back", "wait 0.5"])
        again = self.script("again.txt", [
            "wait 3", "shot again_1_home.png", "tap 640 360", "wait 4.5", "tap " + CARROT, "wait 4",
            "shot again_2_play.png"])
        road, reload = self.drive([
            {"name": "road", "query": "headless&record&seed=1&script=" + first,
             "shots": ["road_1_fetched.png", "road_2_play.png", "road_3_grown.png", "road_4_written.png"]},
            {"name": "reload", "query": "headless&record&seed=1&script=" + again,
             "shots": ["again_1_home.png", "again_2_play.png"]},
        ])
        with open(os.path.join(road, "percents.json")) as f:
            percents = json.load(f)
        self.assertTrue(any(0 < p < 100 for p in percents), "no progress seen: %s" % percents)
        rising = [p for p in percents if p > 0]
        self.assertEqual(rising, sorted(rising))
        log = self.read(road, "log.txt")
        self.assertIn("胡萝卜下载完成!", self.toasts(road))
        self.assertIn("practice: 胡 written", log)
        scenes = [json.loads(line)["scene"] for line in self.read(road, "scenes.jsonl").splitlines()]
        self.assertEqual(scenes[:4], ["ZelkinLayer", "HomeLayer", "LoadingLayer", "MenuLayer"])
        self.assertTrue(scenes[-1].startswith("MainPlayLayer"), scenes)
        with open(os.path.join(road, "storage.json")) as f:
            stored = json.load(f)
        self.assertIn("Images/vegetable1/hu/hu_strokes.txt", stored)
        self.assertFalse([p for p in stored if p.endswith(".zip") or p.endswith(".part")], stored)

        # The reload: everything kept, nothing fetched again.
        served_before = len(self.server.requests)
        log = self.read(reload, "log.txt")
        self.assertIn("progress: 1 plants grown, 1 characters written", log)
        scenes = [json.loads(line)["scene"] for line in self.read(reload, "scenes.jsonl").splitlines()]
        self.assertTrue(scenes[-1].startswith("MainPlayLayer"), scenes)
        self.assertNotIn("胡萝卜下载完成!", self.toasts(reload))
        fetched = [p for p in self.server.requests if p.endswith("carrot.zip")]
        self.assertEqual(len(fetched), 1, fetched)
        self.assertGreater(served_before, 0)

    def compare(self, name, query, desktop_args, lines, shots):
        """One script, the page and the desktop program: the same records and pixels."""
        script = self.script(name + ".txt", lines)
        page = self.drive([{"name": name + "_page", "query": "headless&record&seed=1&script=" + script,
                            "shots": shots}] if query is None else
                          [{"name": name + "_page", "query": query + "&headless&record&seed=1&script=" + script,
                            "shots": shots}])[0]
        desktop = os.path.join(self.work, name + "_desktop")
        storage = os.path.join(self.work, name + "_storage")
        os.makedirs(storage)
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
        run = subprocess.run([ARGS.program, "--headless", "--seed", "1", "--record", desktop,
                              "--storage", storage, "--server", "http://127.0.0.1:9",
                              "--resources", os.path.join(ARGS.content, "packaged"),
                              "--script", os.path.join(self.work, script)] + desktop_args,
                             env=env, capture_output=True, text=True, timeout=300)
        self.assertEqual(run.returncode, 0, run.stderr)
        for record in ["scenes.jsonl", "sound.jsonl"]:
            self.assertEqual(self.read(page, record).splitlines(), self.read(desktop, record).splitlines(), record)
        from PIL import Image, ImageChops
        for shot in shots:
            a = Image.open(os.path.join(page, shot)).convert("RGB")
            b = Image.open(os.path.join(desktop, shot)).convert("RGB")
            box = ImageChops.difference(a, b).getbbox() if a.size == b.size else (0, 0) + a.size
            if box:
                self.kept = True
            self.assertIsNone(box, "%s differs in %s (both kept: %s_page/ and %s_desktop/)" % (shot, box, name, name))
        return page

    def test_page_matches_desktop_on_welcome_and_home(self):
        self.compare("home", None, [], ["wait 1", "shot home_1_welcome.png", "wait 2.5", "shot home_2_home.png"],
                     ["home_1_welcome.png", "home_2_home.png"])

    def test_page_matches_desktop_growing_and_writing(self):
        with open(os.path.join(ARGS.content, "packaged/Images/vegetable1/xi/xi_strokes.txt"), encoding="utf-8") as f:
            strokes = medians(f.read())
        lines = ["wait 3.5", "shot grow_0.png"] + grow("grow") + [PEN, "wait 0.5"] + traces(strokes) + [
            "wait 0.5", "shot grow_written.png"]
        page = self.compare("grow", "open=vegetable1,2&lang=en", ["--open", "vegetable1", "2", "--lang", "en"], lines,
                            ["grow_0.png"] + ["grow_%d.png" % k for k in range(1, 7)] + ["grow_written.png"])
        self.assertIn("practice: 西 written", self.read(page, "log.txt"))

    def test_page_input_reaches_the_game_through_the_bars(self):
        """A tab of another shape: the canvas keeps 16:9 between bars, and a click, a finger and the
        keyboard land where the game drew its controls."""
        home, menu = "scene started: HomeLayer", "scene started: MenuLayer"
        folder = self.drive([{"name": "input", "query": "record", "width": 900, "height": 900, "pageShot": "page.png",
                              "actions": [{"log": home, "wait": 500}, {"tap": [640, 360]},  # the box: vegetables
                                          {"log": menu, "wait": 500}, {"key": "Escape"},  # Back: home again
                                          {"log": home, "count": 2, "wait": 500}, {"touch": [640, 360]},  # a finger
                                          {"log": menu, "count": 2, "wait": 300}, {"quit": True}]}])[0]
        scenes = [json.loads(line)["scene"] for line in self.read(folder, "scenes.jsonl").splitlines()]
        self.assertEqual(scenes, ["ZelkinLayer", "HomeLayer", "LoadingLayer", "MenuLayer", "HomeLayer", "LoadingLayer",
                                  "MenuLayer"])
        from PIL import Image
        page = Image.open(os.path.join(folder, "page.png")).convert("RGB")
        self.assertEqual(page.size, (900, 900))
        # 900 x 506 in the middle, black bars above and below
        self.assertEqual(page.getpixel((450, 100)), (0, 0, 0))
        self.assertEqual(page.getpixel((450, 800)), (0, 0, 0))
        self.assertNotEqual(page.getpixel((450, 450)), (0, 0, 0))

    def fetch_carrot_visit(self, name, **visit):
        script = self.script(name + ".txt", ["wait 3", "tap 640 360", "wait 4.5", "downloads 10", "tap " + CARROT,
                                             "wait 0.5", "downloads 60",
                                             "wait 2"])
        return dict(name=name, query="headless&record&seed=1&script=" + script, **visit)

    def fetch_carrot(self, name, **visit):
        return self.drive([self.fetch_carrot_visit(name, **visit)])[0]

    def serve_large_carrot(self):
        """The carrot's pack with a few large text entries more (12 MB unpacked), listed in the index
        as it is: it takes many frames to unpack."""
        relative = "images/vegetable1/carrot.zip"
        source = os.path.join(ARGS.content, "server/tv/ploven", relative)
        words = random.Random(1)
        block = " ".join(words.choice(["seed", "leaf", "root", "rain", "sun", "soil", "stem", "bud"])
                         for _ in range(13000)).encode()[:65536]
        out = io.BytesIO()
        with zipfile.ZipFile(source) as z, zipfile.ZipFile(out, "w") as big:
            for info in z.infolist():
                big.writestr(info, z.read(info))
            for k in range(4):
                big.writestr("hu/hu_notes_%d.txt" % k, block * 48, compress_type=zipfile.ZIP_DEFLATED)
        data = out.getvalue()
        with open(os.path.join(ARGS.content, "server/tv/ploven/index.json")) as f:
            index = json.load(f)
        index["packs"][relative] = {"size": len(data), "sha256": hashlib.sha256(data).hexdigest()}
        self.server.index = json.dumps(index)
        self.server.files[relative] = data
        self.server.packs = {relative}

    def test_a_large_pack_unpacks_over_many_frames_under_the_overlay(self):
        self.serve_large_carrot()
        folder = self.fetch_carrot("large")
        log = self.read(folder, "log.txt")
        slices = re.search(r"carrot.zip unpacked in (\d+) slices", log)
        self.assertIsNotNone(slices, "no unpacking in slices logged")
        self.assertGreaterEqual(int(slices.group(1)), 3, "the unpacking took nearly no frames")
        with open(os.path.join(folder, "percents.json")) as f:
            percents = json.load(f)
        rising = [p for p in percents if p > 0]
        self.assertEqual(rising, sorted(rising))
        self.assertIn("胡萝卜下载完成!", self.toasts(folder))
        with open(os.path.join(folder, "storage.json")) as f:
            stored = json.load(f)
        self.assertIn("Images/vegetable1/hu/hu_notes_3.txt", stored)
        self.assertIn("Images/vegetable1/hu/hu_strokes.txt", stored)

    def test_a_reload_in_the_middle_of_an_unpacking_finds_nothing_of_the_pack(self):
        self.serve_large_carrot()
        # Frames stop inside the unpacking's first slice, the storage is written through as it
        # stands, and the page is left; then a reload that looks, and one that fetches again.
        look = self.script("look.txt", ["wait 1"])
        held, found, again = self.drive([
            self.fetch_carrot_visit("held", holdAt="start uncompressing"),
            {"name": "found", "query": "headless&record&seed=1&script=" + look},
            self.fetch_carrot_visit("again"),
        ])
        self.assertNotIn("end uncompressing", self.read(held, "log.txt"))
        with open(os.path.join(held, "storage.json")) as f:
            self.assertTrue([p for p in json.load(f) if "/.unpack-carrot.zip/" in p], "the unpacking had begun")
        with open(os.path.join(found, "storage.json")) as f:
            stored = json.load(f)
        self.assertFalse([p for p in stored if p.startswith("Images/vegetable1/hu") or ".unpack-" in p
                          or ".replaced-" in p or p.endswith(".zip") or p.endswith(".part")], stored)
        self.assertIn("胡萝卜下载完成!", self.toasts(again))
        with open(os.path.join(again, "storage.json")) as f:
            self.assertIn("Images/vegetable1/hu/hu_notes_3.txt", json.load(f))
        self.assertEqual(len([p for p in self.server.requests if p.endswith("carrot.zip")]), 2)

    def test_a_full_browser_storage_refuses_the_pack_whole(self):
        self.server.packs = {"images/vegetable1/carrot.zip"}
        folder = self.fetch_carrot("quota", quotaBytes=1024 * 1024)
        self.assertIn(UNPACK_TOAST, self.toasts(folder))
        self.assertNotIn("胡萝卜下载完成!", self.toasts(folder))
        self.assertIn("the browser's storage refused", self.read(folder, "log.txt"))
        self.assertNothingKept(folder)

    def assertNothingKept(self, folder):
        with open(os.path.join(folder, "storage.json")) as f:
            stored = json.load(f)
        self.assertFalse([p for p in stored if p.startswith("Images/vegetable1/hu")
                          or p.endswith(".zip") or p.endswith(".part")], stored)

    def test_a_pack_cut_short_is_a_network_error_and_nothing_is_kept(self):
        self.server.packs = {"images/vegetable1/carrot.zip"}
        self.server.cut = {"images/vegetable1/carrot.zip"}
        folder = self.fetch_carrot("cut")
        self.assertIn(NETWORK_TOAST, self.toasts(folder))
        self.assertNotIn("胡萝卜下载完成!", self.toasts(folder))
        self.assertNothingKept(folder)

    def test_a_pack_that_stalls_is_given_up_at_the_low_speed_limit(self):
        self.server.packs = {"images/vegetable1/carrot.zip"}
        self.server.stall = {"images/vegetable1/carrot.zip"}
        folder = self.fetch_carrot("stall")
        self.assertIn(NETWORK_TOAST, self.toasts(folder)[1:])  # the first is the menu's missing voices
        self.assertIn("carrot.zip: slower than the low-speed limit; given up", self.read(folder, "log.txt"))
        self.assertNothingKept(folder)

    def test_a_pack_the_index_lies_about_is_refused_before_unpacking(self):
        self.server.packs = {"images/vegetable1/carrot.zip"}
        with open(os.path.join(ARGS.content, "server/tv/ploven/index.json")) as f:
            index = json.load(f)
        index["packs"]["images/vegetable1/carrot.zip"]["sha256"] = "0" * 64
        self.server.index = json.dumps(index)
        folder = self.fetch_carrot("lie")
        self.assertIn(UNPACK_TOAST, self.toasts(folder))
        self.assertIn("its SHA-256 differs from the server's index", self.read(folder, "log.txt"))
        self.assertNothingKept(folder)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--content", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--out", required=True)
    ARGS, rest = parser.parse_known_args()
    for need in [os.path.join(ARGS.site, "florimo.wasm"), ARGS.program, os.path.join(ARGS.content, "server")]:
        if not os.path.exists(need):
            print("web_test: %s is missing (scripts/build-web makes the site)" % need, file=sys.stderr)
            return 1
    os.makedirs(ARGS.out, exist_ok=True)
    return 0 if unittest.main(argv=[sys.argv[0]] + rest, exit=False, verbosity=2).result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
