#!/usr/bin/python3
"""Plays every plant's growth road headless with two builds of the program and compares what they
recorded: sound.jsonl, host.jsonl and scenes.jsonl byte for byte, log.txt line for line, and with
--shots a screenshot after every stage, pixel for pixel.

The road is the one of tests/e2e/growth_all_plants_test.cpp: the play screen opened through the
loading screen, a tap on a tool at every stage, a tap on the replay sign.

  scripts/records_compare.py --old OLD/florimo --new build/florimo --content build/content

One build can be compared with itself under other options, e.g. every frame drawn whole against
frames that redraw only what changed:

  scripts/records_compare.py --old build/florimo --old-args=--full-redraw --new build/florimo \
      --content build/content --shots

With --practice the roads are instead those of docs/screenshots/practice/make_shots.py: the
practice board opened on four plants, strokes written, missed (the ink shot before it fades) and
hinted, every character to the end; records and screenshots compared the same way.
"""
import importlib.util
import argparse
import filecmp
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "content"))
from florimo_content import catalogue  # noqa: E402

UPPER_TOOL = "1205 578"
LOWER_TOOL = "1205 468"
UNTIL_PLAY = 6.0
STAGE_SECONDS = 4.0
RECORDS = ("sound.jsonl", "host.jsonl", "scenes.jsonl")


def script_for(plant, shots):
    flower = plant.series in catalogue.FLOWER_SERIES
    no_can = (plant.series, plant.index + 1) in {("crops1", 5), ("flower1", 4), ("flower1", 5)}
    lines = ["wait %f" % UNTIL_PLAY]
    if shots:
        lines.append("shot stage0.png")
    for stage in range(5 if flower else 6):
        lower = stage == 1 and not no_can
        lines += ["tap " + (LOWER_TOOL if lower else UPPER_TOOL), "wait %f" % STAGE_SECONDS]
        if shots:
            lines.append("shot stage%d.png" % (stage + 1))
    lines += ["tap " + UPPER_TOOL, "wait 1", "quit"]
    return "\n".join(lines) + "\n"


def unpack(zip_path, folder):
    with zipfile.ZipFile(zip_path) as pack:
        pack.extractall(folder)


def fill_storage(content, plant, storage):
    server = os.path.join(content, "server", "tv", "ploven")
    packs = []
    if (plant.series, plant.index) not in catalogue.PACKAGED_PLANTS:
        packs.append(catalogue.picture_pack(plant))
    if plant.series != catalogue.PACKAGED_VOICE_SERIES:
        packs.append(catalogue.voice_pack(plant.series))
    for pack in packs:
        unpack(os.path.join(server, pack.key), os.path.join(storage, os.path.dirname(pack.zip)))


def run(program, extra, content, plant, work, keep, shots, size):
    """One run with a fresh storage folder and its records at the same paths for both builds (the
    log names them), then its records moved to `keep`."""
    storage, record = os.path.join(work, "storage"), os.path.join(work, "record")
    for folder in (storage, record):
        shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(storage)
    fill_storage(content, plant, storage)
    script = os.path.join(work, "script.txt")
    with open(script, "w") as f:
        f.write(script_for(plant, shots))
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
    done = subprocess.run([program, *extra, "--headless", "--size", size, "--resources",
                           os.path.join(content, "packaged"), "--storage", storage, "--script", script,
                           "--record", record, "--open", plant.series, str(plant.index)],
                          env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=300)
    if done.returncode != 0:
        sys.exit("%s failed on %s %d: %s" % (program, plant.series, plant.index, done.stderr.decode()))
    shutil.rmtree(keep, ignore_errors=True)
    os.makedirs(os.path.dirname(keep), exist_ok=True)
    shutil.move(record, keep)


def practice_roads():
    spec = importlib.util.spec_from_file_location(
        "make_shots", os.path.join(HERE, "..", "docs", "screenshots", "practice", "make_shots.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def run_practice(program, extra, content, road, work, keep, size):
    """One practice road with a fresh storage folder, its records and shots moved to `keep`."""
    shots = practice_roads()
    series, index, lang, pack, folders, name = road
    storage, record = os.path.join(work, "storage"), os.path.join(work, "record")
    for folder in (storage, record):
        shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(storage)
    server = os.path.join(content, "server", "tv", "ploven")
    if pack:
        unpack(os.path.join(server, "images", series, pack + ".zip"), os.path.join(storage, "Images", series))
        unpack(os.path.join(server, "sound", series + ".zip"), os.path.join(storage, "Sound", series))
        base = os.path.join(storage, "Images", series)
    else:
        base = os.path.join(content, "packaged", "Images", series)
    script = os.path.join(work, "script.txt")
    with open(script, "w", encoding="utf-8") as f:
        f.write(shots.script(series, lang, folders, base, name))
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
    done = subprocess.run([program, *extra, "--headless", "--size", size, "--resources",
                           os.path.join(content, "packaged"), "--storage", storage, "--server",
                           "http://127.0.0.1:9", "--script", script, "--record", record, "--open", series,
                           str(index), "--lang", lang],
                          env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=300)
    if done.returncode != 0:
        sys.exit("%s failed on the %s's board: %s" % (program, name, done.stderr.decode()))
    shutil.rmtree(keep, ignore_errors=True)
    os.makedirs(os.path.dirname(keep), exist_ok=True)
    shutil.move(record, keep)


def pixels_equal(a, b):
    from PIL import Image
    with Image.open(a) as x, Image.open(b) as y:
        return x.size == y.size and x.convert("RGBA").tobytes() == y.convert("RGBA").tobytes()


def compare(old_dir, new_dir, shots):
    """The differences between two runs' records, one line each."""
    found = []
    for name in RECORDS:
        if not filecmp.cmp(os.path.join(old_dir, name), os.path.join(new_dir, name), shallow=False):
            found.append(name + " differs")
    with open(os.path.join(old_dir, "log.txt")) as f:
        old_log = f.read().splitlines()
    with open(os.path.join(new_dir, "log.txt")) as f:
        new_log = f.read().splitlines()
    if old_log != new_log:
        only_old = sorted(set(old_log) - set(new_log))
        only_new = sorted(set(new_log) - set(old_log))
        found.append("log.txt: %d lines only in the old run, %d only in the new one%s" %
                     (len(only_old), len(only_new), "" if only_old or only_new else " (order)"))
        found += ["  - " + line for line in only_old[:5]] + ["  + " + line for line in only_new[:5]]
    if shots:
        for name in sorted(os.listdir(old_dir)):
            if name.endswith(".png") and not pixels_equal(os.path.join(old_dir, name),
                                                           os.path.join(new_dir, name)):
                found.append(name + " differs")
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--old", required=True, help="the program built before the change")
    parser.add_argument("--new", required=True, help="the program built after it")
    parser.add_argument("--content", required=True, help="the content kit (build/content)")
    parser.add_argument("--shots", action="store_true", help="also compare a screenshot after each stage")
    parser.add_argument("--size", default="640x360", help="the surface size (the e2e test's by default)")
    parser.add_argument("--old-args", default="", help="more options for the old program (--old-args=...)")
    parser.add_argument("--new-args", default="", help="more options for the new program (--new-args=...)")
    parser.add_argument("--only", help="one series, or SERIES:INDEX")
    parser.add_argument("--keep", help="keep the records in this folder")
    parser.add_argument("--practice", action="store_true",
                        help="the practice board's roads instead of the growth roads (shots always)")
    args = parser.parse_args()
    args.old, args.new, args.content = (os.path.abspath(p) for p in (args.old, args.new, args.content))
    if args.practice:
        return compare_practice(args)

    plants = catalogue.PLANTS
    if args.only:
        series, _, index = args.only.partition(":")
        plants = [p for p in plants if p.series == series and (not index or p.index == int(index))]
    work = tempfile.mkdtemp(prefix="florimo-records-")
    keep = args.keep or os.path.join(work, "records")
    differing = 0
    for plant in plants:
        name = "%s_%d" % (plant.series, plant.index + 1)
        old_dir, new_dir = os.path.join(keep, name, "old"), os.path.join(keep, name, "new")
        run(args.old, shlex.split(args.old_args), args.content, plant, work, old_dir, args.shots, args.size)
        run(args.new, shlex.split(args.new_args), args.content, plant, work, new_dir, args.shots, args.size)
        found = compare(old_dir, new_dir, args.shots)
        print("%-14s %s" % (name, "same" if not found else "DIFFERENT"))
        for line in found:
            print("    " + line)
        differing += bool(found)
    print("%d of %d plants gave the same records%s" % (len(plants) - differing, len(plants),
                                                      " and screenshots" if args.shots else ""))
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if differing else 0


def compare_practice(args):
    work = tempfile.mkdtemp(prefix="florimo-records-")
    keep = args.keep or os.path.join(work, "records")
    roads = practice_roads().ROADS
    differing = 0
    for road in roads:
        name = road[5]
        old_dir, new_dir = os.path.join(keep, name, "old"), os.path.join(keep, name, "new")
        run_practice(args.old, shlex.split(args.old_args), args.content, road, work, old_dir, args.size)
        run_practice(args.new, shlex.split(args.new_args), args.content, road, work, new_dir, args.size)
        found = compare(old_dir, new_dir, True)
        print("%-14s %s" % (name, "same" if not found else "DIFFERENT"))
        for line in found:
            print("    " + line)
        differing += bool(found)
    print("%d of %d practice roads gave the same records and screenshots" % (len(roads) - differing, len(roads)))
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
