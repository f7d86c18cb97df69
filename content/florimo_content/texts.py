"""The two strings files of a series: property lists of string keys to texts."""
import os
import plistlib

from . import catalogue as C
from .texts_data import TEXTS


def strings_of(series):
    out = {}
    for p in C.plants_of(series):
        n = C.number(p)
        title, wiki_zh, rhyme, wiki_en = TEXTS[p.picture]
        out["wiki_content%d" % n] = wiki_zh
        out["guid_content%d" % n] = rhyme
        out["en_wiki_content%d" % n] = wiki_en
        out["wiki_title%d" % n] = title
    return out


def write_strings(folder, series):
    """Both files hold every key, so a lookup in either language finds its text."""
    data = plistlib.dumps(strings_of(series), fmt=plistlib.FMT_XML, sort_keys=True)
    paths = []
    for name in ("Localizable_zh.xml", "Localizable_en.xml"):
        path = os.path.join(folder, name)
        os.makedirs(folder, exist_ok=True)
        with open(path + ".tmp", "wb") as f:
            f.write(data)
        os.replace(path + ".tmp", path)
        paths.append(path)
    return paths
