#!/usr/bin/python3
"""Makes the practice-board screenshots of this folder with the program's own `trace` and `shot`
commands, tracing the shipped medians as a finger would, then reduces them to 256 colours.

    docs/screenshots/practice/make_shots.py PROGRAM CONTENT_KIT [OUT]

OUT is where the pictures go, this folder by default (scripts/screenshots makes every folder).
"""
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
L, B, S = 420, 120, 440  # the board's square, as "practice: board L B S" logs it

# series, index, language, picture pack (None: packaged), character folders, what to show
ROADS = [
    ("vegetable1", 2, "zh", None, ["xi/xi_", "hong/hong_", "shi2/shi2_"], "tomato"),
    ("crops1", 0, "en", "corn", ["yu/yu_", "mi2/mi2_"], "corn"),
    ("fruit2", 4, "zh", "pear", ["li/li_"], "pear"),
    ("flower2", 4, "en", "lavender", ["xun/xun_", "yi/yi_", "cao/cao_"], "lavender"),
]


def medians(path):
    out = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("median "):
                v = [float(x) for x in line.split()[1:]]
                out.append([(v[i], v[i + 1]) for i in range(0, len(v), 2)])
    return out


def design(p, dx=0.0, dy=0.0):
    return "%.1f %.1f" % (L + (p[0] + dx) * S / 1024, B + (p[1] + dy + 124) * S / 1024)


def trace(points, seconds=0.6, dx=12, dy=-10):
    return "trace %.2f %s\nwait 0.2" % (seconds, " ".join(design(p, dx, dy) for p in points))


def script(series, lang, folders, base, name):
    strokes = [medians(os.path.join(base, f + "strokes.txt")) for f in folders]
    first = strokes[0]
    lines = ["wait 4", "tap 541 687", "wait 0.5", "shot %s_%s_1_open.png" % (name, lang)]
    written = 2 if len(first) > 2 else 1
    for stroke in first[:written]:
        lines.append(trace(stroke))
    # backwards three times: the ink of a miss just before it fades, then the hint
    backwards = " ".join(design(p, 12, -10) for p in reversed(first[written]))
    lines.append("trace 0.6 " + backwards)
    lines.append("shot %s_%s_2_missed_ink.png" % (name, lang))
    for _ in range(2):
        lines.append("wait 0.6")
        lines.append("trace 0.6 " + backwards)
    lines.append("wait 1.0")
    lines.append("shot %s_%s_3_hint.png" % (name, lang))
    for stroke in first[written:]:
        lines.append(trace(stroke))
    lines.append("wait 0.4")
    lines.append("shot %s_%s_4_star.png" % (name, lang))
    lines.append("wait 3")
    for character in strokes[1:]:
        half = len(character) // 2
        for stroke in character[:half]:
            lines.append(trace(stroke))
        lines.append("shot %s_%s_5_next_character.png" % (name, lang))
        for stroke in character[half:]:
            lines.append(trace(stroke))
        lines.append("wait 3")
    lines.append("wait 0.5")
    lines.append("shot %s_%s_6_end.png" % (name, lang))
    lines.append("quit")
    return "\n".join(lines) + "\n"


def unpack(zip_path, target):
    os.makedirs(target, exist_ok=True)
    with zipfile.ZipFile(zip_path) as z:
        z.extractall(target)


def main():
    program, kit = sys.argv[1], sys.argv[2]
    out = sys.argv[3] if len(sys.argv) > 3 else HERE
    work = tempfile.mkdtemp()
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
    try:
        shots = os.path.join(work, "shots")
        for series, index, lang, pack, folders, name in ROADS:
            storage = os.path.join(work, "storage_" + name) + "/"
            os.makedirs(storage)
            if pack:
                unpack(os.path.join(kit, "server/tv/ploven/images", series, pack + ".zip"),
                       os.path.join(storage, "Images", series))
                unpack(os.path.join(kit, "server/tv/ploven/sound", series + ".zip"),
                       os.path.join(storage, "Sound", series))
                base = os.path.join(storage, "Images", series)
            else:
                base = os.path.join(kit, "packaged/Images", series)
            road = os.path.join(work, name + ".txt")
            with open(road, "w", encoding="utf-8") as f:
                f.write(script(series, lang, folders, base, name))
            subprocess.run([program, "--headless", "--size", "1280x720", "--resources", kit + "/packaged",
                            "--storage", storage, "--server", "http://127.0.0.1:9", "--script", road,
                            "--record", shots, "--open", series, str(index), "--lang", lang],
                           env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
            # the garden afterwards: the plant menu's marks (the first start's box leads there),
            # then the home screen's count in both languages
            if name == "tomato":
                with open(os.path.join(storage, "progress.txt"), "a", encoding="utf-8") as f:
                    f.write("grown vegetable1 2\ngrown vegetable1 0\ngrown vegetable2 1\n")
                # the menu's failed fetch and its toast end in real time: waited for
                roads = ["wait 3\nkey 23\nwait 3.5\ndownloads 10\nwait 2.5\nshot garden_1_menu_marks.png\nquit\n",
                         "wait 3\nshot garden_2_home_zh.png\nkey 19\nwait 0.1\nkey 23\nwait 0.2\n"
                         "shot garden_3_home_en.png\nquit\n"]
                for k, text in enumerate(roads):
                    home = os.path.join(work, "home%d.txt" % k)
                    with open(home, "w") as f:
                        f.write(text)
                    subprocess.run([program, "--headless", "--size", "1280x720", "--resources",
                                    kit + "/packaged", "--storage", storage, "--server", "http://127.0.0.1:9",
                                    "--script", home, "--record", shots], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, check=True)
        subprocess.run(["/usr/bin/python3", os.path.join(HERE, "../../../scripts/quantize-shots.py"), shots, out],
                       check=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
