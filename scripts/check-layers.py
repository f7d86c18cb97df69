#!/usr/bin/env python3
"""Fails when a C++ file of the tree includes a file of a layer above its own, or lies in no layer.

The layers are folders, lowest first (LAYERS). A file belongs to the layer of the longest folder
that holds it, and may include files of its own layer and of those below. An include is found as
the compiler finds it: beside the including file, then below each include folder of the build
(INCLUDE_ROOTS); one found nowhere (a generated file, a system header) is not checked.

The engine's public headers are flat (engine/include/engine/NAME.h): each is in the layer of its
source, engine/src/.../NAME.cpp; one without a source (an interface, a template, the umbrella)
sits as low as its own includes let it.

Usage: check-layers.py [ROOT] (the repository, by default this script's parent).
"""
import os
import re
import sys

LAYERS = [
    # The engine. Its core lies in engine/src/ itself: counting, the log, geometry, values, files,
    # settings, property lists, zips, notifications, decoded pictures.
    ["engine/src"],
    # textures, sprite frames and animations, fonts, the sound engine, what a frame draws
    ["engine/src/media"],
    # the scene graph and what runs it: nodes, sprites, labels, layers, menus, the scroll view,
    # actions, the scheduler, touch and Back
    ["engine/src/nodes"],
    # SDL2 behind the renderer's, the sound device's, the fonts' and the input's interfaces
    ["engine/src/backends"],
    # the director's frame loop, the application, the runtime that brings the services up
    ["engine/src/runtime"],
    # The host bridge: the host interface, the desktop host, the JNI calls.
    ["host"],
    # The game. Fetching and unpacking packs: no screen, no game state.
    ["Classes/download"],
    # game state, the shared types, sprites and sound
    ["Classes/commonClasses"],
    # the pieces every screen is made of, and the practice board laid over the play screen
    ["Classes/screens", "Classes/practice"],
    # the download overlay, over any screen
    ["Classes/download/overlay"],
    # the screens themselves
    ["Classes/menu", "Classes/play"],
    # the scene classes and the launcher, which build every screen
    ["Classes/commonClasses/Common/SceneFlow"],
    # The programs: the desktop program with its native entry points, libflorimo.so's JNI exports
    # (app/jni/), the web page's program.
    ["app", "web"],
    # Tests and benchmarks, which may reach anything.
    ["tests", "bench"],
]
# Where the build looks for includes, after the including file's own folder.
INCLUDE_ROOTS = ["engine/include", "engine/src", "host/include", "host/jni", "Classes", "app", "tests"]
PUBLIC_HEADERS, PUBLIC_SOURCES = "engine/include/engine", "engine/src"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SOURCE_SUFFIXES = (".cpp", ".h")


def is_build_tree(folder, names):
    """A build folder, the programs' output (out/) or installed node packages: nothing of ours."""
    return "CMakeCache.txt" in names or os.path.basename(folder) in ("node_modules", "out")


def sources(root):
    """Every C++ file of the tree, relative to it, outside build trees and hidden folders."""
    for folder, dirs, names in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not d.startswith(".") and
                         not is_build_tree(os.path.join(folder, d), os.listdir(os.path.join(folder, d))))
        for name in sorted(names):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


class Tree:
    def __init__(self, root):
        self.root = root
        self.files = set(sources(root))
        self.source_of = {}  # public header's name -> its source file
        for path in self.files:
            if path.startswith(PUBLIC_SOURCES + "/") and path.endswith(".cpp"):
                self.source_of.setdefault(os.path.basename(path)[:-4], path)
        self.inferred = {}

    def includes(self, path):
        with open(os.path.join(self.root, path), encoding="utf-8") as f:
            text = f.read()
        for written in INCLUDE.findall(text):
            found = self.resolve(path, written)
            if found:
                yield written, found

    def resolve(self, path, written):
        for base in [os.path.dirname(path)] + INCLUDE_ROOTS:
            candidate = os.path.normpath(os.path.join(base, written)).replace(os.sep, "/")
            if candidate in self.files:
                return candidate
        return None

    def folder_layer(self, path):
        best, rank = -1, None
        for r, folders in enumerate(LAYERS):
            for folder in folders:
                if path.startswith(folder + "/") and len(folder) > best:
                    best, rank = len(folder), r
        return rank

    def layer(self, path, seen=()):
        if os.path.dirname(path) == PUBLIC_HEADERS and path.endswith(".h"):
            source = self.source_of.get(os.path.basename(path)[:-2])
            if source:
                return self.folder_layer(source)
            if path not in self.inferred:
                if path in seen:
                    return self.folder_layer(PUBLIC_SOURCES + "/")
                ranks = [self.layer(target, seen + (path,)) for _, target in self.includes(path)]
                self.inferred[path] = max([r for r in ranks if r is not None] +
                                          [self.folder_layer(PUBLIC_SOURCES + "/")])
            return self.inferred[path]
        return self.folder_layer(path)


def layer_name(rank):
    return " ".join(LAYERS[rank])


def check(root):
    """(problems, files checked): one line per file in no layer or upward include."""
    tree = Tree(root)
    problems = []
    for path in sorted(tree.files):
        own = tree.layer(path)
        if own is None:
            problems.append("%s is in no layer (add its folder to LAYERS in scripts/check-layers.py)" % path)
            continue
        for written, target in tree.includes(path):
            above = tree.layer(target)
            if above is not None and above > own:
                problems.append("%s includes %s, a layer above its own (%s over %s)" %
                                (path, written, layer_name(above), layer_name(own)))
    return problems, len(tree.files)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    problems, count = check(root)
    for line in problems:
        print(line)
    if problems:
        print("check-layers: %d problem(s) in %d files; the layers are in scripts/check-layers.py" %
              (len(problems), count))
        return 1
    print("check-layers: %d files, no upward include" % count)
    return 0


if __name__ == "__main__":
    sys.exit(main())
