"""The generated content holds every resource the app names, where the app looks for it.

Runs against FLORIMO_CONTENT_DIR (default build/content), the output of the build's content
target. The list of resources comes from content/manifest.py (the app's naming rules).
"""
import os
import plistlib
import re
import sys
import tempfile
import unittest
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "content"))

import manifest as M  # noqa: E402

try:
    from PIL import Image
except ImportError:  # pragma: no cover - the Debian interpreter has it
    Image = None

CONTENT = os.environ.get("FLORIMO_CONTENT_DIR", os.path.join(ROOT, "build", "content"))


def report(problems, what):
    shown = "\n  ".join(problems[:25])
    more = "" if len(problems) <= 25 else "\n  ... and %d more" % (len(problems) - 25)
    return "%d %s:\n  %s%s" % (len(problems), what, shown, more)


def width_of(path):
    with Image.open(path) as im:
        return im.width


def frame_rects(plist_path):
    with open(plist_path, "rb") as f:
        data = plistlib.load(f)
    rects = {}
    for name, fr in data["frames"].items():
        x, y, w, h = (int(v) for v in re.findall(r"-?\d+", fr["frame"]))
        rects[name] = (x, y, w, h, fr)
    return data, rects


class ContentTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not os.path.isdir(os.path.join(CONTENT, "packaged")):
            raise AssertionError("no generated content in %s (build the content target; ./test does)" % CONTENT)
        cls.resources, cls.sheets, cls.strings = M.build()
        cls.zips = {}

    @classmethod
    def tearDownClass(cls):
        for z in cls.zips.values():
            z.close()

    def packaged(self, rel):
        return os.path.join(CONTENT, "packaged", rel)

    def zip(self, pack):
        if pack not in self.zips:
            self.zips[pack] = zipfile.ZipFile(os.path.join(CONTENT, "server", pack))
        return self.zips[pack]

    def read(self, r):
        if r.where == "packaged":
            with open(self.packaged(r.path), "rb") as f:
                return f.read()
        return self.zip(r.path).read(r.entry)

    def test_every_resource_is_where_the_app_looks(self):
        missing = []
        for r in self.resources:
            if r.where == "packaged":
                if not os.path.isfile(self.packaged(r.path)):
                    missing.append("packaged/" + r.path)
            elif not os.path.isfile(os.path.join(CONTENT, "server", r.path)):
                missing.append("server/%s (for %s)" % (r.path, r.entry))
            elif r.entry not in self.zip(r.path).namelist():
                missing.append("server/%s: %s" % (r.path, r.entry))
        self.assertFalse(missing, report(sorted(set(missing)), "resources missing"))

    def test_the_index_lists_every_pack_with_its_size_and_digest(self):
        import hashlib
        import json
        root = os.path.join(CONTENT, "server", "tv", "ploven")
        with open(os.path.join(root, "index.json"), encoding="utf-8") as f:
            listed = json.load(f)["packs"]
        packs = sorted({r.path for r in self.resources if r.where == "pack"})
        self.assertEqual(sorted("tv/ploven/" + k for k in listed), packs)
        for key, entry in listed.items():
            with open(os.path.join(root, key), "rb") as f:
                data = f.read()
            self.assertEqual((entry["size"], entry["sha256"]), (len(data), hashlib.sha256(data).hexdigest()), key)

    def test_nothing_else_is_served_and_downloaded_content_is_not_packaged(self):
        packs = {r.path for r in self.resources if r.where == "pack"}
        served = set()
        for dirpath, _, names in os.walk(os.path.join(CONTENT, "server")):
            for n in names:
                served.add(os.path.relpath(os.path.join(dirpath, n), os.path.join(CONTENT, "server")))
        self.assertEqual(sorted(served - packs), ["tv/ploven/index.json"], "unexpected files on the server")
        expected_dirs = {os.path.dirname(r.path) for r in self.resources if r.where == "packaged"}
        stray = []
        for dirpath, _, names in os.walk(self.packaged("")):
            rel = os.path.relpath(dirpath, self.packaged(""))
            if names and rel not in expected_dirs:
                stray.append(rel)
        self.assertFalse(stray, report(sorted(stray), "packaged folders the app does not ship"))

    def test_pictures_decode_at_the_sizes_the_screens_need(self):
        self.assertIsNotNone(Image, "PIL is needed")
        from io import BytesIO
        bad, sizes = [], {}
        for r in self.resources:
            if r.kind != "png":
                continue
            name = r.path if r.where == "packaged" else r.entry
            try:
                with Image.open(BytesIO(self.read(r))) as im:
                    im.load()
                    sizes[(r.path, r.entry)] = im.size
            except Exception as e:  # any decoding error is a finding
                bad.append("%s: %s" % (name, e))
        self.assertFalse(bad, report(bad, "pictures that do not decode"))
        stage = re.compile(r"^[A-Za-z]+/[A-Za-z_]+_(\d+)\.png$")
        wrong = []
        plant_folders = {M.nounder(p.picture) for p in M.PLANTS}
        for (path, entry), size in sizes.items():
            name = entry or path
            if name == "Images/common/welcome/welcome.png" and size != (1280, 720):
                wrong.append("%s is %s, the splash covers 1280 x 720" % (name, size))
            if re.search(r"home/shouye_0\d\.png$", name) and size != (640, 360):
                wrong.append("%s is %s, a home quarter is 640 x 360" % (name, size))
            folder = name.split("/")[-2] if "/" in name else ""
            if stage.match("/".join(name.split("/")[-2:])) and folder in plant_folders and size != (600, 540):
                wrong.append("%s is %s, stage pictures fill the 600 x 540 plant box" % (name, size))
            if re.search(r"mainPlay/\w+_anniu\.png$", name) and size[1] > 83:
                wrong.append("%s is %d high; the neighbour buttons hang from y 83" % (name, size[1]))
        self.assertFalse(wrong, report(wrong, "pictures of the wrong size"))
        # writing frames: one size for every character, so the word panel stays in place
        char_folders = {M.nounder(s) for p in M.PLANTS for s in M.stems(p)}
        frame_sizes = {size for (path, entry), size in sizes.items()
                       if (entry or path).split("/")[-2] in char_folders}
        self.assertEqual(frame_sizes, {(130, 130)})

    def test_sheets_hold_every_frame_the_code_asks_for(self):
        problems = []
        frames_of = {}
        for sh in self.sheets:
            for plist in sh.plists:
                if plist in frames_of:
                    continue
                data, rects = frame_rects(self.packaged(plist))
                meta = data["metadata"]
                tex = os.path.join(os.path.dirname(self.packaged(plist)), meta["textureFileName"])
                if meta.get("realTextureFileName") != meta["textureFileName"] or not os.path.isfile(tex):
                    problems.append("%s: texture %s missing" % (plist, meta["textureFileName"]))
                    frames_of[plist] = set(rects)
                    continue
                with Image.open(tex) as im:
                    tw, th = im.size
                if "{%d,%d}" % (tw, th) != meta["size"]:
                    problems.append("%s: metadata size %s, texture %dx%d" % (plist, meta["size"], tw, th))
                for name, (x, y, w, h, fr) in rects.items():
                    if x < 0 or y < 0 or x + w > tw or y + h > th or w <= 0 or h <= 0:
                        problems.append("%s: frame %s outside its texture" % (plist, name))
                    if fr["sourceSize"] != "{%d,%d}" % (w, h) or fr["rotated"]:
                        problems.append("%s: frame %s is trimmed or rotated" % (plist, name))
                frames_of[plist] = set(rects)
            have = set().union(*(frames_of[p] for p in sh.plists))
            for name in sh.frames:
                if name not in have:
                    problems.append("%s lacks %s" % (" or ".join(sh.plists), name))
        self.assertFalse(problems, report(problems, "sheet problems"))

    def test_the_english_menu_tabs_share_one_text_size(self):
        # Every English tab name ends in "s": the same letter at the same size has the same height.
        def last_letter_height(path):
            with Image.open(path) as im:
                px = im.convert("RGBA").load()

            def ink(x, y):  # the text colour of a tab not chosen
                r, g, b, a = px[x, y]
                return a > 200 and abs(r - 150) + abs(g - 110) + abs(b - 70) < 60

            band = range(12, 62)
            columns = [x for x in range(70, 190) if any(ink(x, y) for y in band)]
            letter = [columns[-1]]
            while letter[-1] - 1 in columns:
                letter.append(letter[-1] - 1)
            rows = [y for y in band if any(ink(x, y) for x in letter)]
            return max(rows) - min(rows) + 1

        heights = {}
        for base in ("c_shucaiyuan", "c_shuiguoyuan", "c_huayuan", "c_zhuangjiadi", "c_tiaoweipin"):
            heights[base] = last_letter_height(self.packaged(M.MENU + "en/%s_anniu_1.png" % base))
        self.assertLessEqual(max(heights.values()) - min(heights.values()), 1, heights)

    def test_repeated_and_slotted_pieces_leave_no_gaps(self):
        _, b = frame_rects(self.packaged(M.SHEET_B))
        _, a = frame_rects(self.packaged(M.SHEET_A))
        size = lambda rects, n: rects[n][2:4]
        cases = [  # (what, actual width, the step the screen repeats it at)
            ("upper wood tile", width_of(self.packaged(M.PLAY + "muwen_shang.png")), 57),
            ("lower wood tile", size(b, "muwen_xia.png")[0], 95 / 3),
            ("menu bar tile", width_of(self.packaged(M.MENU + "c_kuang_zhong.png")), 21.333),
        ]
        for what, width, step in cases:
            with self.subTest(what):
                self.assertGreaterEqual(width, step)
        box_w, box_h = size(a, "bg_prop.png")
        for tool in ("shuihu.png", "huafei_zh.png", "huafei_en.png", "shachongji.png", "hand.png", "caiguo.png"):
            with self.subTest(tool):
                w, h = size(a, tool)
                self.assertLessEqual(w, box_w)
                self.assertLessEqual(h, box_h)

    def test_strings_files_parse_with_every_key(self):
        problems = []
        for path, keys in self.strings.items():
            try:
                with open(self.packaged(path), "rb") as f:
                    table = plistlib.load(f)
            except Exception as e:
                problems.append("%s: %s" % (path, e))
                continue
            for k in keys:
                v = table.get(k)
                if not isinstance(v, str) or not v.strip():
                    problems.append("%s: %s missing or empty" % (path, k))
                elif k.startswith("wiki_content") and not (100 <= len(v) <= 260 and re.search(r"[\u4e00-\u9fff]", v)):
                    problems.append("%s: %s is not a short Chinese text" % (path, k))
                elif k.startswith("guid_content") and not 4 <= len(v.split("\n")) <= 8:
                    problems.append("%s: %s is not a rhyme of 4 to 8 lines" % (path, k))
                elif k.startswith("en_wiki_content") and not 50 <= len(v.split()) <= 110:
                    problems.append("%s: %s is not a short English text" % (path, k))
        self.assertFalse(problems, report(problems, "strings problems"))

    def test_packs_unpack_folders_first_and_hold_their_probe(self):
        for pack, probe in sorted(M.probes().items()):
            with self.subTest(pack), tempfile.TemporaryDirectory() as tmp:
                M.unpack_like_device(os.path.join(CONTENT, "server", pack), tmp)
                self.assertTrue(os.path.isfile(os.path.join(tmp, probe)), probe)
                names = self.zip(pack).namelist()
                self.assertEqual(len(names), len(set(names)), "repeated entries")

    def test_unpacking_refuses_a_file_before_its_folder(self):
        with tempfile.TemporaryDirectory() as tmp:
            bad = os.path.join(tmp, "bad.zip")
            with zipfile.ZipFile(bad, "w") as z:
                z.writestr("corn/corn_1.png", b"x")
                z.writestr("corn/", b"")
            with self.assertRaises(ValueError):
                M.unpack_like_device(bad, os.path.join(tmp, "out"))

    def test_sounds_are_mp3(self):
        bad = []
        for r in self.resources:
            if r.kind != "mp3":
                continue
            head = self.read(r)[:4]
            if not (head[:3] == b"ID3" or (head[0] == 0xFF and head[1] & 0xE0 == 0xE0)):
                bad.append(r.path if r.where == "packaged" else "%s: %s" % (r.path, r.entry))
        self.assertFalse(bad, report(bad, "sounds that are not MP3"))


if __name__ == "__main__":
    unittest.main()
