#!/usr/bin/env python3
"""The Debian package as a family gets it: made by CPack from the build, unpacked into a scratch
folder with dpkg -x, and played headless from there against a content server and a storage
folder of the test's own.

    package_test.py --build BUILD --content CONTENT --version VERSION
"""
import argparse
import functools
import hashlib
import http.server
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import unittest
import zipfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
APP_ID = "com.zelkin.Florimo"
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
ARGS = None


def solid_png(path, w, h, rgb):
    """A PNG of one colour, written by hand: the test needs no imaging library."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    row = b"\0" + bytes(rgb) * w
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(row * h)))
        f.write(chunk(b"IEND", b""))


def png_pixel(path, x, y):
    """The RGB of one pixel of an 8-bit RGB or RGBA PNG without interlacing (what the program saves)."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, header = 8, b"", None
    while pos < len(data):
        (n,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    w, h, depth, colour, _, _, interlace = header
    assert depth == 8 and colour in (2, 6) and interlace == 0, header
    bpp = 3 if colour == 2 else 4
    raw, stride, prev = zlib.decompress(idat), w * bpp, bytearray(w * bpp)
    for row in range(y + 1):
        kind, line = raw[row * (stride + 1)], bytearray(raw[row * (stride + 1) + 1:(row + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        prev = line
    return tuple(prev[x * bpp:x * bpp + 3])


def records(path):
    with open(path, encoding="utf-8") as f:
        return [json.loads(line) for line in f if line.strip()]


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class Made:
    """The packages, made once for every test by CPack and unpacked with dpkg -x."""
    tmp = deb = content_deb = root = both = None


def setUpModule():
    Made.tmp = tempfile.mkdtemp(prefix="florimo-package-")
    out = os.path.join(Made.tmp, "package")
    made = subprocess.run([ARGS.cpack, "--config", os.path.join(ARGS.build, "CPackConfig.cmake"), "-B", out],
                          capture_output=True, text=True)
    if made.returncode != 0:
        raise AssertionError("cpack failed:\n" + made.stdout + made.stderr)
    debs = sorted(n for n in os.listdir(out) if n.endswith(".deb"))
    assert len(debs) == 2, debs
    Made.content_deb = os.path.join(out, [n for n in debs if n.startswith("florimo-content_")][0])
    Made.deb = os.path.join(out, [n for n in debs if n.startswith("florimo_")][0])
    # The program alone, as a family without the content package has it; and both.
    Made.root = os.path.join(Made.tmp, "root")
    subprocess.run(["dpkg", "-x", Made.deb, Made.root], check=True)
    Made.both = os.path.join(Made.tmp, "both")
    for deb in (Made.deb, Made.content_deb):
        subprocess.run(["dpkg", "-x", deb, Made.both], check=True)


def tearDownModule():
    shutil.rmtree(Made.tmp, ignore_errors=True)


class InstalledPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp, cls.deb, cls.content_deb, cls.root, cls.both = Made.tmp, Made.deb, Made.content_deb, Made.root, Made.both

    def field(self, name, deb=None):
        return subprocess.run(["dpkg-deb", "-f", deb or self.deb, name], capture_output=True, text=True,
                              check=True).stdout.strip()

    def test_control_names_the_game_its_version_and_the_libraries_it_links(self):
        self.assertEqual(self.field("Package"), "florimo")
        self.assertEqual(self.field("Version"), ARGS.version)
        depends = self.field("Depends")
        for library in ("libsdl2-2.0-0", "libsdl2-mixer-2.0-0", "libsdl2-ttf-2.0-0", "libcurl4"):
            self.assertIn(library, depends)
        # Every package of the font table: the game's texts are drawn from their files.
        with open(os.path.join(HERE, "..", "..", "engine", "src", "font_faces.txt"), encoding="utf-8") as f:
            fonts = {line.split("|")[3].strip() for line in f if line.strip() and not line.startswith("#")}
        self.assertTrue(fonts)
        for package in sorted(fonts):
            self.assertIn(package, [d.strip().split(" ")[0] for d in depends.split(",")])
        self.assertTrue(self.field("Description").startswith("children's learning game"))
        self.assertEqual(self.field("Recommends"), "florimo-content (= %s)" % ARGS.version)

    def test_the_content_package_holds_every_pack_and_the_index_for_any_machine(self):
        self.assertEqual(self.field("Package", self.content_deb), "florimo-content")
        self.assertEqual(self.field("Version", self.content_deb), ARGS.version)
        self.assertEqual(self.field("Architecture", self.content_deb), "all")
        packs = os.path.join(self.both, "usr/share/florimo/packs")
        with open(os.path.join(packs, "index.json"), encoding="utf-8") as f:
            index = json.load(f)["packs"]
        self.assertEqual(len(index), 71)
        for rel, entry in index.items():
            self.assertEqual(os.path.getsize(os.path.join(packs, rel)), entry["size"], rel)

    def test_files_lie_where_a_desktop_looks_for_them(self):
        usr = os.path.join(self.root, "usr")
        expected = ["bin/florimo", "share/florimo/Images/common/welcome/welcome.png",
                    "share/applications/%s.desktop" % APP_ID, "share/metainfo/%s.metainfo.xml" % APP_ID,
                    "share/doc/florimo/copyright", "share/doc/florimo/changelog.gz", "share/man/man6/florimo.6.gz"]
        expected += ["share/icons/hicolor/%dx%d/apps/%s.png" % (s, s, APP_ID) for s in ICON_SIZES]
        for rel in expected:
            self.assertTrue(os.path.isfile(os.path.join(usr, rel)), rel)
        self.assertTrue(os.access(os.path.join(usr, "bin/florimo"), os.X_OK))
        with open(os.path.join(usr, "share/applications/%s.desktop" % APP_ID), encoding="utf-8") as f:
            entry = f.read()
        self.assertIn("Icon=%s\n" % APP_ID, entry)
        self.assertIn("Categories=Game;Education;", entry)

    def test_launcher_entry_metainfo_and_package_pass_their_linters(self):
        usr = os.path.join(self.root, "usr")
        checks = [["desktop-file-validate", os.path.join(usr, "share/applications/%s.desktop" % APP_ID)],
                  ["appstreamcli", "validate", "--no-net", os.path.join(usr, "share/metainfo/%s.metainfo.xml" % APP_ID)],
                  ["lintian", "--fail-on", "error", self.deb, self.content_deb]]
        for check in checks:
            with self.subTest(check[0]):
                if not shutil.which(check[0]):
                    self.skipTest(check[0] + " is not installed (scripts/install-deps.sh)")
                done = subprocess.run(check, capture_output=True, text=True)
                self.assertEqual(done.returncode, 0, done.stdout + done.stderr)

    def test_the_unpacked_program_plays_a_road_from_its_own_resources(self):
        usr = os.path.join(self.root, "usr")
        # A welcome picture only this copy has: the first screenshot shows it when the program
        # found its resources beside itself and not the build's.
        solid_png(os.path.join(usr, "share/florimo/Images/common/welcome/welcome.png"), 1280, 720, (12, 34, 200))
        server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(QuietHandler, directory=os.path.join(ARGS.content, "server")))
        threading.Thread(target=server.serve_forever, daemon=True).start()
        storage, rec = os.path.join(self.tmp, "storage"), os.path.join(self.tmp, "rec")
        try:
            played = subprocess.run(
                [os.path.join(usr, "bin/florimo"), "--headless", "--size", "640x360",
                 "--script", os.path.join(HERE, "road.script"), "--storage", storage, "--record", rec,
                 "--server", "http://127.0.0.1:%d" % server.server_address[1]],
                capture_output=True, text=True, timeout=600, cwd=self.tmp)
        finally:
            server.shutdown()
            server.server_close()
        self.assertEqual(played.returncode, 0, played.stderr)

        self.assertEqual(png_pixel(os.path.join(rec, "welcome.png"), 320, 180), (12, 34, 200))
        scenes = [r["scene"] for r in records(os.path.join(rec, "scenes.jsonl"))]
        self.assertEqual(scenes, ["ZelkinLayer", "HomeLayer", "LoadingLayer", "MenuLayer", "LoadingLayer",
                                  "MainPlayLayerVegetables1", "LoadingLayer", "HomeLayer"])
        host = records(os.path.join(rec, "host.jsonl"))
        self.assertIn(storage + "/", [h["result"] for h in host if h["method"] == "getSdPath"])
        toasts = [h["arg"] for h in host if h["method"] == "showTost"]
        self.assertTrue(toasts and all(t.endswith("下载完成!") for t in toasts), toasts)
        # The packs were unpacked into the test's storage, the voices of a downloaded series too.
        self.assertTrue(os.path.isdir(os.path.join(storage, "Sound", "fruit1")))
        # Every stage of the cucumber was announced from the packaged voices.
        plays = [s["path"] for s in records(os.path.join(rec, "sound.jsonl")) if s["op"] == "playEffect"]
        self.assertGreaterEqual(len([p for p in plays if p.startswith("Sound/vegetable1/grow/")]), 6, plays)


GROW_SCRIPT = "".join(["wait 6\n"] + ["tap 1205 %d\nwait 4\n" % (468 if stage == 1 else 578) for stage in range(6)]
                      + ["quit\n"])
MENU_SCRIPT = "wait 2.6\ntap 640 360\nwait 5\ndownloads 120\nwait 1\nquit\n"


class BothPackages(unittest.TestCase):
    """Both packages unpacked, as a family installs them: every plant grows with no server at all,
    and a server named in settings.xml that has a newer pack replaces the local one."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = Made.tmp
        cls.usr = os.path.join(Made.both, "usr")
        cls.storage = os.path.join(cls.tmp, "offline-storage")

    def play(self, name, script, *extra):
        path = os.path.join(self.tmp, name + ".script")
        with open(path, "w", encoding="utf-8") as f:
            f.write(script)
        rec = os.path.join(self.tmp, name)
        done = subprocess.run([os.path.join(self.usr, "bin/florimo"), "--headless", "--size", "640x360",
                               "--script", path, "--storage", self.storage, "--record", rec] + list(extra),
                              capture_output=True, text=True, timeout=600, cwd=self.tmp)
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(os.path.join(rec, "log.txt"), encoding="utf-8") as f:
            return rec, f.read()

    def test_1_every_plant_grows_with_no_server_from_the_content_package(self):
        rec, log = self.play("offline-menu", MENU_SCRIPT)
        self.assertIn("(the content package)", log)
        toasts = [h["arg"] for h in records(os.path.join(rec, "host.jsonl")) if h["method"] == "showTost"]
        self.assertEqual(len([t for t in toasts if t.endswith("下载完成!")]), 71, toasts)
        self.assertFalse([t for t in toasts if "错误" in t or "失败" in t], toasts)
        # The apple: a series whose pictures and voices the program's package does not hold.
        rec, log = self.play("offline-apple", GROW_SCRIPT, "--open", "fruit1", "0")
        plays = [s["path"] for s in records(os.path.join(rec, "sound.jsonl")) if s["op"] == "playEffect"]
        self.assertGreaterEqual(len([p for p in plays if "Sound/fruit1/grow/" in p]), 5, plays)
        with open(os.path.join(self.storage, "progress.txt"), encoding="utf-8") as f:
            self.assertIn("grown fruit1 0", f.read().split("\n"))

    def test_2_a_server_in_settings_with_a_newer_pack_replaces_the_local_one(self):
        # The server's tree with a newer apple: one file more, so its size and digest differ.
        tree = os.path.join(self.tmp, "newer")
        shutil.copytree(os.path.join(ARGS.content, "server"), tree)
        packs = os.path.join(tree, "tv", "ploven")
        apple = os.path.join(packs, "images", "fruit1", "apple.zip")
        with zipfile.ZipFile(apple, "a") as z:
            z.writestr("apple/newer.txt", "the newer apple\n")
        with open(apple, "rb") as f:
            body = f.read()
        with open(os.path.join(packs, "index.json"), encoding="utf-8") as f:
            index = json.load(f)
        index["packs"]["images/fruit1/apple.zip"] = {"size": len(body), "sha256": hashlib.sha256(body).hexdigest()}
        with open(os.path.join(packs, "index.json"), "w", encoding="utf-8") as f:
            json.dump(index, f)
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(QuietHandler, directory=tree))
        threading.Thread(target=server.serve_forever, daemon=True).start()
        settings = os.path.join(self.storage, "settings.xml")
        with open(settings, encoding="utf-8") as f:
            text = f.read()
        entry = '  <entry key="server" type="string">http://127.0.0.1:%d</entry>\n' % server.server_address[1]
        with open(settings, "w", encoding="utf-8") as f:
            f.write(text.replace("</settings>", entry + "</settings>"))
        try:
            rec, log = self.play("newer-apple", "wait 2.6\ntap 640 360\nwait 5\ndownloads 120\nwait 1\nquit\n")
        finally:
            server.shutdown()
            server.server_close()
        self.assertIn("(settings.xml)", log)
        self.assertTrue(os.path.isfile(os.path.join(self.storage, "Images", "fruit1", "apple", "newer.txt")), log)
        with open(os.path.join(self.storage, "packs.json"), encoding="utf-8") as f:
            recorded = json.load(f)["packs"]["images/fruit1/apple.zip"]["sha256"]
        self.assertEqual(recorded, hashlib.sha256(body).hexdigest())


def main():
    global ARGS
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", required=True)
    ap.add_argument("--content", required=True)
    ap.add_argument("--version", required=True)
    ap.add_argument("--cpack", default="cpack")
    ARGS, rest = ap.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
