#!/usr/bin/python3
"""Makes the garden book and listening game screenshots of this folder with the program's own `tap`,
`key` and `shot` commands, in both languages, from a garden a child could have left (a progress
file written first), then reduces them to 256 colours.

    docs/screenshots/garden/make_shots.py PROGRAM CONTENT_KIT [OUT]

OUT is where the pictures go, this folder by default (scripts/screenshots makes every folder).
"""
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))

# Plants grown and characters written (with their series' packs on the device), and days played.
PROGRESS = """florimo-progress 2
grown vegetable1 0
grown vegetable1 2
grown vegetable1 3
grown vegetable2 1
grown fruit1 0
grown fruit2 4
grown crops1 0
written 黄
written 瓜
written 西
written 红
written 柿
written 苹
written 果
written 梨
written 玉
written 米
day 2025-03-28 4
day 2025-03-29 9
day 2025-03-31 6
day 2025-04-02 14
day 2025-04-03 3
day 2025-04-05 11
day 2025-04-06 8
"""
PACKS = [("fruit1", "apple"), ("fruit2", "pear"), ("crops1", "corn"), ("vegetable1", "carrot"),
         ("vegetable2", "bellpepper")]
PLATE = "640 562"
FIRST_CARD = "430 300"  # of three: every character of this garden is new, so three choices


def unpack(zip_path, target):
    os.makedirs(target, exist_ok=True)
    with zipfile.ZipFile(zip_path) as z:
        z.extractall(target)


def script(lang):
    lines = ["wait 3", "tap " + PLATE, "wait 0.5", "shot book_%s_1_plants.png" % lang]
    # the remote's hand down to the stickers and three on, to 西, which is said
    lines += ["key 20", "wait 0.1", "key 22", "wait 0.1", "key 22", "wait 0.1", "key 22", "wait 0.1", "key 23",
              "wait 0.3", "shot book_%s_2_remote_on_a_sticker.png" % lang]
    lines += ["tap 690 672", "wait 0.3", "shot book_%s_3_parent.png" % lang]
    lines += ["tap 470 672", "wait 0.2", "tap 416 398", "wait 0.5", "shot book_%s_4_sticker_board.png" % lang,
              "back", "wait 0.2"]
    lines += ["tap 950 672", "wait 1", "shot listen_%s_1_question.png" % lang]
    # the first card, question after question: the log tells which answers were right
    for k in range(10):
        lines += ["tap " + FIRST_CARD, "wait 0.4", "shot listen_%s_answer_%d.png" % (lang, k + 1), "wait 2.8"]
    lines += ["wait 1", "shot listen_%s_4_round_over.png" % lang, "quit"]
    return "\n".join(lines) + "\n"


def main():
    program, kit = sys.argv[1], sys.argv[2]
    out = sys.argv[3] if len(sys.argv) > 3 else HERE
    work = tempfile.mkdtemp()
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
    try:
        shots = os.path.join(work, "shots")
        os.makedirs(shots)
        for lang in ("zh", "en"):
            storage = os.path.join(work, "storage_" + lang) + "/"
            os.makedirs(storage)
            for series, pack in PACKS:
                unpack(os.path.join(kit, "server/tv/ploven/images", series, pack + ".zip"),
                       os.path.join(storage, "Images", series))
                if series != "vegetable1":
                    unpack(os.path.join(kit, "server/tv/ploven/sound", series + ".zip"),
                           os.path.join(storage, "Sound", series))
            common = ["--headless", "--size", "1280x720", "--resources", kit + "/packaged", "--storage", storage,
                      "--server", "http://127.0.0.1:9", "--lang", lang]
            first = os.path.join(work, "first.txt")
            with open(first, "w") as f:
                f.write("wait 3\nquit\n")  # past the first start's box
            subprocess.run([program] + common + ["--script", first], env=env, check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            with open(os.path.join(storage, "progress.txt"), "w", encoding="utf-8") as f:
                f.write(PROGRESS)
            road = os.path.join(work, "road_%s.txt" % lang)
            with open(road, "w", encoding="utf-8") as f:
                f.write(script(lang))
            record = os.path.join(work, "record_" + lang)
            subprocess.run([program] + common + ["--script", road, "--record", record], env=env, check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            # Keep the first right answer and the first miss of the round.
            with open(os.path.join(record, "log.txt"), encoding="utf-8") as f:
                verdicts = [line.split()[-1] for line in f
                            if line.startswith("listen: ") and line.split()[-1] in ("right", "wrong")]
            for name, verdict in (("2_right", "right"), ("3_wrong_glows", "wrong")):
                if verdict in verdicts:
                    k = verdicts.index(verdict) + 1
                    shutil.copy(os.path.join(record, "listen_%s_answer_%d.png" % (lang, k)),
                                os.path.join(shots, "listen_%s_%s.png" % (lang, name)))
            for name in os.listdir(record):
                if name.endswith(".png") and "_answer_" not in name:
                    shutil.copy(os.path.join(record, name), shots)
        subprocess.run(["/usr/bin/python3", os.path.join(HERE, "../../../scripts/quantize-shots.py"), shots, out],
                       check=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
