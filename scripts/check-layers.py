#!/usr/bin/env python3
"""Fails when a file of the game library includes a layer above its own.

The layers, lowest first. A file belongs to the longest prefix that matches its path; a file may
include its own layer and those below. The scene switchboard builds every screen, so it alone may
include upwards. Usage: check-layers.py [ROOT] (the repository, by default this script's parent).
"""
import os
import re
import sys

LAYERS = [
    # fetching and unpacking packs: no screen, no game state
    ["download/LoadDelegateProtocol.h", "download/ImgZipGetter", "download/PackRecord", "download/PackRequest"],
    # game state, the shared types, sprites and sound
    ["commonClasses"],
    # the pieces every screen is made of, and the practice board laid over the play screen
    ["screens", "practice"],
    # the download overlay, over any screen
    ["download"],
    # the screens themselves
    ["menu", "play"],
]
SWITCHBOARD = {"commonClasses/Common/Scenes.cpp", "commonClasses/Common/AppManager.cpp",
               "commonClasses/Common/GameLauncher.cpp"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def layer_of(path):
    best, rank = -1, None
    for r, prefixes in enumerate(LAYERS):
        for prefix in prefixes:
            if path.startswith(prefix) and len(prefix) > best:
                best, rank = len(prefix), r
    return rank


def upward_includes(classes):
    for folder, _, names in os.walk(classes):
        for name in sorted(names):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.relpath(os.path.join(folder, name), classes).replace(os.sep, "/")
            if path in SWITCHBOARD:
                continue
            own = layer_of(path)
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                text = f.read()
            for included in INCLUDE.findall(text):
                target = layer_of(included)
                if own is not None and target is not None and target > own:
                    yield path, included


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    found = sorted(upward_includes(os.path.join(root, "Classes")))
    for path, included in found:
        print("Classes/%s includes %s, a layer above its own" % (path, included))
    if found:
        print("check-layers: %d upward include(s); see the layers in scripts/check-layers.py" % len(found))
        return 1
    print("check-layers: no upward include")
    return 0


if __name__ == "__main__":
    sys.exit(main())
