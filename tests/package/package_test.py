#!/usr/bin/env python3
"""The Debian package as a family gets it: made by CPack from the build, unpacked into a scratch
folder with dpkg -x, and played headless from there against a content server and a storage
folder of the test's own.

    package_test.py --build BUILD --content CONTENT --version VERSION
"""
import argparse
import functools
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


class InstalledPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="florimo-package-")
        out = os.path.join(cls.tmp, "package")
        made = subprocess.run([ARGS.cpack, "--config", os.path.join(ARGS.build, "CPackConfig.cmake"), "-B", out],
                              capture_output=True, text=True)
        if made.returncode != 0:
            raise AssertionError("cpack failed:\n" + made.stdout + made.stderr)
        debs = sorted(n for n in os.listdir(out) if n.endswith(".deb"))
        assert len(debs) == 2, debs
        cls.content_deb = os.path.join(out, [n for n in debs if n.startswith("florimo-content_")][0])
        cls.deb = os.path.join(out, [n for n in debs if n.startswith("florimo_")][0])
        # The program alone, as a family without the content package has it; and both.
        cls.root = os.path.join(cls.tmp, "root")
        subprocess.run(["dpkg", "-x", cls.deb, cls.root], check=True)
        cls.both = os.path.join(cls.tmp, "both")
        for deb in (cls.deb, cls.content_deb):
            subprocess.run(["dpkg", "-x", deb, cls.both], check=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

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
