"""The generator's jobs: what each makes, what it depends on, and an incremental parallel runner.

A job is redone only when the hash of its inputs changed (the source files of the modules it
uses, its parameters, the outside data and tools it reads) or one of its outputs is missing.
Each finished job leaves a stamp with that hash and the list of its outputs.
"""
import concurrent.futures as cf
import fnmatch
import hashlib
import json
import os
import shutil
import sys
import time

from . import catalogue as C

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT_DIR = os.path.dirname(HERE)

PICTURE_SOURCES = ["draw.py", "parts.py", "plants.py", "plantbook.py", "catalogue.py"]
UI_SOURCES = PICTURE_SOURCES + ["sprites.py", "screens.py", "resources.py", "sheets.py", "catalogue.py"]
LICENCE = "ARPHICPL.TXT"
COMMON_SOUNDS = ["bg", "big_brand", "boji", "chengzhang", "hand", "huafei", "shachongji", "shuihu", "treasure",
                 "stroke_right", "stroke_wrong"]


class Job:
    def __init__(self, key, kind, params, sources, deps=(), cost=1.0, extra=None):
        self.key, self.kind, self.params = key, kind, params
        self.sources = list(sources) + ["jobs.py"]
        self.deps = list(deps)
        self.cost = cost
        self.extra = extra or []
        self.hash = None


# ---------------------------------------------------------------- where things go

def images_root(out, series, packaged):
    return os.path.join(out, "packaged" if packaged else os.path.join("work", "stage"), "Images", series)


def sound_root(out, series):
    if series == C.PACKAGED_VOICE_SERIES:
        return os.path.join(out, "packaged", "Sound", series)
    return os.path.join(out, "work", "stage", "Sound", series)


def server_path(out, key):
    """The file of a pack (by its key below tv/ploven/) in the content server's folder."""
    return os.path.join(out, "server", "tv", "ploven", *key.split("/"))


def char_uses(series):
    """stem -> (hanzi, frame count, needed packaged, needed in a pack)."""
    uses = {}
    for p in C.plants_of(series):
        for stem, ch, frames, _ in C.characters(p):
            ch0, f0, pk, pa = uses.get(stem, (ch, frames, False, False))
            uses[stem] = (ch, frames, pk or C.is_packaged(p), pa or not C.is_packaged(p))
    return uses


# ---------------------------------------------------------------- the job table

def build_jobs():
    from . import resources as R
    jobs = []
    for group in R.screen_files():
        sources = UI_SOURCES + (["practice.py", "characters.py"] if group in ("practice", "garden") else [])
        sources += ["garden.py"] if group == "garden" else []
        jobs.append(Job("screens:" + group, "screens", {"group": group}, sources, extra=["fonts"], cost=3))
    for plist in sorted(R.sheets()):
        sources = UI_SOURCES + (["garden.py"] if plist.startswith("Images/common/garden/") else [])
        jobs.append(Job("sheet:" + plist, "sheet", {"plist": plist}, sources, extra=["fonts"], cost=2))
    for series in C.SERIES:
        if series != "quelite":
            jobs.append(Job("icons:" + series, "icons", {"series": series}, UI_SOURCES, cost=1))
    jobs.append(Job("licence", "licence", {}, [], extra=["licence"], cost=0.1))
    jobs.append(Job("desktop:icons", "desktop_icons", {}, PICTURE_SOURCES + ["sprites.py", "desktop.py"], cost=1))
    for p in C.PLANTS:
        jobs.append(Job("plant:%s:%s" % (p.series, p.picture), "plant",
                        {"series": p.series, "index": p.index}, PICTURE_SOURCES, cost=8))
    for series in C.SERIES:
        for stem, (ch, frames, pk, pa) in sorted(char_uses(series).items()):
            jobs.append(Job("chars:%s:%s" % (series, stem), "chars",
                            {"series": series, "stem": stem, "hanzi": ch, "frames": frames, "packaged": pk, "pack": pa},
                            ["characters.py"], extra=["hanzi:" + ch], cost=1))
        jobs.append(Job("strings:" + series, "strings", {"series": series},
                        ["texts.py", "texts_data.py", "catalogue.py"], cost=0.2))
    for name in COMMON_SOUNDS:
        jobs.append(Job("sfx:" + name, "sfx", {"name": name}, ["sounds.py"], extra=["tools"], cost=2 if name == "bg" else 0.5))
    for series in C.SERIES:
        vk = "voice:%s:" % series
        jobs.append(Job(vk + "words", "words", {"series": series}, ["sounds.py", "catalogue.py"], extra=["tools"], cost=3))
        jobs.append(Job(vk + "grow", "grow", {"series": series, "variants": C.variants_of(series)},
                        ["sounds.py", "prompts.py", "catalogue.py"], extra=["tools"], cost=4))
        jobs.append(Job(vk + "guo", "guo", {"series": series}, ["sounds.py"], extra=["tools"], cost=0.5))
        for p in C.plants_of(series):
            jobs.append(Job(vk + "wiki:%d" % C.number(p), "wiki", {"series": series, "index": p.index},
                            ["sounds.py", "texts_data.py", "catalogue.py"], extra=["tools"], cost=2))
            jobs.append(Job(vk + "song:%d" % C.number(p), "song", {"series": series, "index": p.index},
                            ["sounds.py", "texts_data.py", "catalogue.py"], extra=["tools"], cost=2))
    # packs
    for p in C.PLANTS:
        if C.is_packaged(p):
            continue
        deps = ["plant:%s:%s" % (p.series, p.picture)] + ["chars:%s:%s" % (p.series, s) for s, _, _, _ in C.characters(p)]
        jobs.append(Job("pack:" + C.picture_pack(p).key[:-len(".zip")], "image_pack",
                        {"series": p.series, "index": p.index}, ["packs.py"], deps=deps, extra=["licence"], cost=1))
    for series in C.SERIES:
        if series == C.PACKAGED_VOICE_SERIES:
            continue
        deps = [j.key for j in jobs if j.key.startswith("voice:%s:" % series)]
        jobs.append(Job("pack:" + C.voice_pack(series).key[:-len(".zip")], "sound_pack", {"series": series},
                        ["packs.py"], deps=deps, cost=1))
    packs = [j.key for j in jobs if j.key.startswith("pack:")]
    jobs.append(Job("pack_index", "pack_index", {}, ["packs.py"], deps=packs, cost=0.5))
    return jobs


# ---------------------------------------------------------------- hashing

_file_hash_cache = {}


def file_hash(path):
    if path not in _file_hash_cache:
        h = hashlib.sha256()
        with open(path, "rb") as f:
            h.update(f.read())
        _file_hash_cache[path] = h.hexdigest()
    return _file_hash_cache[path]


def extra_identity(name, memo):
    if name in memo:
        return memo[name]
    if name == "fonts":
        from .draw import font_identity
        v = font_identity()
    elif name == "tools":
        from .sounds import tool_versions
        v = tool_versions()
    elif name == "licence":
        from .characters import licence_path
        v = file_hash(licence_path(CONTENT_DIR))
    elif name.startswith("hanzi:"):
        from .characters import data_dir
        v = file_hash(os.path.join(data_dir(CONTENT_DIR), name[6:] + ".json"))
    else:
        raise ValueError(name)
    memo[name] = v
    return v


def compute_hashes(jobs):
    memo = {}
    by_key = {j.key: j for j in jobs}
    for j in jobs:  # dependencies come earlier in the table
        h = hashlib.sha256()
        h.update(j.kind.encode())
        h.update(json.dumps(j.params, sort_keys=True, ensure_ascii=False).encode("utf-8"))
        for s in sorted(set(j.sources)):
            h.update(s.encode())
            h.update(file_hash(os.path.join(HERE, s)).encode())
        for e in j.extra:
            h.update(json.dumps(extra_identity(e, memo)).encode())
        for d in j.deps:
            h.update(by_key[d].hash.encode())
        j.hash = h.hexdigest()


# ---------------------------------------------------------------- running one job (in a worker)

def _series_plant(series, index):
    return [p for p in C.PLANTS if p.series == series and p.index == index][0]


def execute(kind, params, out, dep_outputs=()):
    """Make one job's files; returns their paths relative to `out`. `dep_outputs` are the
    files made by the job's dependencies (relative to `out`)."""
    from .draw import save_png
    made = []
    tmp = os.path.join(out, "work", "tmp", "%s_%d" % (kind, os.getpid()))
    os.makedirs(tmp, exist_ok=True)
    try:
        if kind == "screens":
            from . import resources as R
            for rel, maker, opaque in R.screen_files()[params["group"]]:
                path = os.path.join(out, "packaged", rel)
                save_png(maker(), path, "RGB" if opaque else None)
                made.append(path)
        elif kind == "sheet":
            from . import resources as R
            from .sheets import write_sheet
            frames = [(name, maker()) for name, maker in R.sheets()[params["plist"]]]
            made += write_sheet(os.path.join(out, "packaged", params["plist"]), frames)
        elif kind == "icons":
            from . import resources as R
            for rel, maker in R.icon_files(params["series"]):
                path = os.path.join(out, "packaged", rel)
                save_png(maker(), path)
                made.append(path)
        elif kind == "desktop_icons":
            from .desktop import icons
            for rel, im in icons():
                path = os.path.join(out, "desktop", rel)
                save_png(im, path)
                made.append(path)
        elif kind == "licence":
            from .characters import licence_path
            path = os.path.join(out, "packaged", "Images", C.PACKAGED_VOICE_SERIES, LICENCE)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            shutil.copyfile(licence_path(CONTENT_DIR), path)
            made.append(path)
        elif kind == "plant":
            from .plantbook import render_all
            p = _series_plant(params["series"], params["index"])
            folder = os.path.join(images_root(out, p.series, C.is_packaged(p)), C.picture_folder(p))
            for k, im in enumerate(render_all(p), start=1):
                path = os.path.join(folder, C.picture_name(p, k))
                save_png(im, path, "RGB")
                made.append(path)
        elif kind == "chars":
            from . import characters as H
            data = H.load(CONTENT_DIR, params["hanzi"])
            frames = H.render_frames(data, params["frames"])
            stem = params["stem"]
            roots = []
            if params["packaged"]:
                roots.append(images_root(out, params["series"], True))
            if params["pack"]:
                roots.append(images_root(out, params["series"], False))
            for root in roots:
                for k, im in enumerate(frames, start=1):
                    path = os.path.join(root, C.folder_of_stem(stem), "%s%d.png" % (stem, k))
                    save_png(im, path)
                    made.append(path)
                path = os.path.join(root, C.folder_of_stem(stem), H.strokes_name(stem))
                with open(path, "w", encoding="utf-8", newline="\n") as f:
                    f.write(H.strokes_text(data, params["hanzi"]))
                made.append(path)
        elif kind == "strings":
            from .texts import write_strings
            made += write_strings(os.path.join(out, "packaged", "language", params["series"] + "XML"), params["series"])
        elif kind == "sfx":
            from . import sounds as S
            path = os.path.join(out, "packaged", "Sound", "common", params["name"] + ".mp3")
            if params["name"] == "bg":
                S.background_music(path, tmp)
            else:
                S.effect(params["name"], path, tmp)
            made.append(path)
        elif kind == "words":
            from . import sounds as S
            root = sound_root(out, params["series"])
            for p in C.plants_of(params["series"]):
                n = C.number(p)
                chars = C.characters(p)
                whole = " ".join(S.pinyin_numbered(py) for _, _, _, py in chars)
                path = os.path.join(root, "word_zh", "w_%d.mp3" % n)
                S.voice_mp3(whole, path, "zh", tmp)
                made.append(path)
                for k, (_, _, _, py) in enumerate(chars, start=1):
                    path = os.path.join(root, "word_zh", "w_%d_%d.mp3" % (n, k))
                    S.voice_mp3(S.pinyin_numbered(py), path, "zh", tmp, speed=110)
                    made.append(path)
                path = os.path.join(root, "word_en", "word_%d_en.mp3" % n)
                S.voice_mp3(p.en, path, "en", tmp, speed=120)
                made.append(path)
        elif kind == "grow":
            from . import sounds as S
            from .prompts import prompt_text
            root = sound_root(out, params["series"])
            for v in params["variants"]:
                for k in range(1, 8):
                    for lang in ("zh", "en"):
                        path = os.path.join(root, "grow", "p_%d_%d_%s.mp3" % (k, v, lang))
                        S.voice_mp3(prompt_text(params["series"], k, v, lang), path, lang, tmp)
                        made.append(path)
        elif kind == "guo":
            from . import sounds as S
            root = sound_root(out, params["series"])
            path = os.path.join(root, "guo.mp3")
            S.effect("guo", path, tmp)
            made.append(path)
            if params["series"] == "crops2":
                path = os.path.join(root, "zhayouji.mp3")
                S.effect("zhayouji", path, tmp)
                made.append(path)
        elif kind == "wiki":
            from . import sounds as S
            from .texts_data import TEXTS
            p = _series_plant(params["series"], params["index"])
            path = os.path.join(sound_root(out, p.series), "wiki", "wiki_%d.mp3" % C.number(p))
            S.voice_mp3(TEXTS[p.picture][1], path, "zh", tmp)
            made.append(path)
        elif kind == "song":
            from . import sounds as S
            from .texts_data import TEXTS
            p = _series_plant(params["series"], params["index"])
            path = os.path.join(sound_root(out, p.series), "plantSong", C.song_name(p))
            S.song(TEXTS[p.picture][2], path, tmp, seed_shift=p.index * 3)
            made.append(path)
        elif kind == "image_pack":
            from .characters import licence_path, strokes_name
            from .packs import write_zip
            p = _series_plant(params["series"], params["index"])
            root = images_root(out, p.series, False)
            files = {}
            folder = C.picture_folder(p)
            for k in range(1, 16):
                files["%s/%s" % (folder, C.picture_name(p, k))] = os.path.join(root, folder, C.picture_name(p, k))
            for stem, _, frames, _ in C.characters(p):
                cf_ = C.folder_of_stem(stem)
                for k in range(1, frames + 1):
                    files["%s/%s%d.png" % (cf_, stem, k)] = os.path.join(root, cf_, "%s%d.png" % (stem, k))
                files["%s/%s" % (cf_, strokes_name(stem))] = os.path.join(root, cf_, strokes_name(stem))
            files[LICENCE] = licence_path(CONTENT_DIR)
            made.append(write_zip(server_path(out, C.picture_pack(p).key), files))
        elif kind == "sound_pack":
            from .packs import write_zip
            root = sound_root(out, params["series"])
            files = {}
            for rel in dep_outputs:
                full = os.path.join(out, rel)
                files[os.path.relpath(full, root).replace(os.sep, "/")] = full
            made.append(write_zip(server_path(out, C.voice_pack(params["series"]).key), files))
        elif kind == "pack_index":
            from .packs import write_index
            made.append(write_index(os.path.join(out, "server", "tv", "ploven"),
                                    [os.path.join(out, rel) for rel in dep_outputs]))
        else:
            raise ValueError("unknown job kind " + kind)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    return sorted(os.path.relpath(m, out) for m in made)


def _worker(args):
    kind, params, out, dep_outputs = args
    t = time.time()
    return execute(kind, params, out, dep_outputs), time.time() - t


# ---------------------------------------------------------------- the runner

def stamp_path(out, key):
    safe = key.replace("/", "_").replace(":", "__")
    return os.path.join(out, "work", "stamps", safe + ".json")


def read_stamp(out, key):
    try:
        with open(stamp_path(out, key), encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


def write_stamp(out, job, outputs):
    path = stamp_path(out, job.key)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".tmp", "w", encoding="utf-8") as f:
        json.dump({"hash": job.hash, "outputs": outputs}, f)
    os.replace(path + ".tmp", path)


def up_to_date(out, job):
    st = read_stamp(out, job.key)
    if not st or st.get("hash") != job.hash:
        return False
    return all(os.path.exists(os.path.join(out, o)) for o in st["outputs"])


def select(jobs, only):
    if not only:
        return jobs
    pats = [p.strip() for p in only.split(",") if p.strip()]
    return [j for j in jobs if any(fnmatch.fnmatchcase(j.key, p) for p in pats)]


def prune(out, jobs):
    """Remove files of the generated trees that no job made (renamed or dropped resources)."""
    keep = set()
    for j in jobs:
        st = read_stamp(out, j.key)
        if st:
            keep.update(st["outputs"])
    removed = 0
    for top in ("packaged", "server", "desktop", os.path.join("work", "stage")):
        base = os.path.join(out, top)
        for dirpath, dirnames, names in os.walk(base, topdown=False):
            for name in names:
                rel = os.path.relpath(os.path.join(dirpath, name), out)
                if rel not in keep:
                    os.remove(os.path.join(dirpath, name))
                    removed += 1
            if dirpath != base and not os.listdir(dirpath):
                os.rmdir(dirpath)
    for stamp in os.listdir(os.path.join(out, "work", "stamps")) if os.path.isdir(os.path.join(out, "work", "stamps")) else []:
        if stamp not in {os.path.basename(stamp_path(out, j.key)) for j in jobs}:
            os.remove(os.path.join(out, "work", "stamps", stamp))
    return removed


def run(out, n_jobs, only=None, verbose=True, log=print):
    t0 = time.time()
    out = os.path.abspath(out)
    all_jobs = build_jobs()
    compute_hashes(all_jobs)
    jobs = select(all_jobs, only)
    by_key = {j.key: j for j in all_jobs}
    todo = {j.key for j in jobs if not up_to_date(out, j)}
    selected = {j.key for j in jobs}
    for key in sorted(todo):
        for d in by_key[key].deps:
            if d not in selected and not up_to_date(out, by_key[d]):
                raise SystemExit("job %s needs %s, which is neither selected nor up to date" % (key, d))
    done = {j.key for j in all_jobs if j.key not in todo}
    stats = {"jobs": len(jobs), "run": len(todo), "skipped": len(jobs) - len(todo)}
    times = {}
    if todo:
        ready_order = sorted(todo, key=lambda k: -by_key[k].cost)
        with cf.ProcessPoolExecutor(max_workers=max(1, n_jobs)) as pool:
            running = {}
            pending = list(ready_order)
            while pending or running:
                for key in list(pending):
                    job = by_key[key]
                    if all(d in done for d in job.deps):
                        pending.remove(key)
                        st = read_stamp(out, key)
                        dep_out = []
                        for d in job.deps:
                            dep_out += (read_stamp(out, d) or {}).get("outputs", [])
                        running[pool.submit(_worker, (job.kind, job.params, out, dep_out))] = (key, st)
                if not running:
                    raise SystemExit("jobs waiting on each other: %s" % pending)
                finished, _ = cf.wait(running, return_when=cf.FIRST_COMPLETED)
                for fut in finished:
                    key, old = running.pop(fut)
                    outputs, secs = fut.result()
                    times[key] = secs
                    if old:
                        for stale in set(old.get("outputs", [])) - set(outputs):
                            p = os.path.join(out, stale)
                            if os.path.exists(p):
                                os.remove(p)
                    write_stamp(out, by_key[key], outputs)
                    done.add(key)
                    if verbose:
                        log("  %-48s %6.2fs" % (key, secs))
    if not only:
        stats["pruned"] = prune(out, all_jobs)
    stats["seconds"] = round(time.time() - t0, 2)
    return stats
