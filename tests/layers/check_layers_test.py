"""The layer check on small trees: what it must reject, and what it must let through.

Usage: python3 check_layers_test.py (CTest runs it as include_layers_cases).
"""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layers.py")

# A few files of each layer, as the real tree has them; each case adds or replaces some.
BASE = {
    "engine/include/engine/ref.h": "",
    "engine/src/ref.cpp": '#include "engine/ref.h"\n',
    "engine/include/engine/texture.h": '#include "engine/ref.h"\n',
    "engine/src/media/texture.cpp": '#include "engine/texture.h"\n#include "media/font_renderer.h"\n',
    "engine/src/media/font_renderer.h": "",
    "engine/include/engine/node.h": '#include "engine/ref.h"\n',
    "engine/src/nodes/node.cpp": '#include "engine/node.h"\n#include "nodes/stage.h"\n',
    "engine/src/nodes/stage.h": "",
    "engine/include/engine/director.h": '#include "engine/node.h"\n',
    "engine/src/runtime/director.cpp": '#include "engine/director.h"\n',
    "engine/include/engine/renderer.h": '#include "engine/ref.h"\n',  # no source of its own
    "engine/src/backends/sdl_renderer.cpp": '#include "engine/renderer.h"\n#include "engine/texture.h"\n',
    "host/include/host/bridge.h": "",
    "host/src/desktop_host.cpp": '#include "host/bridge.h"\n#include "engine/director.h"\n',
    "Classes/download/ImgZipGetter.h": "",
    "Classes/download/ImgZipGetter.cpp": '#include "download/ImgZipGetter.h"\n',
    "Classes/download/overlay/DownloadLayer.h": '#include "screens/ButtonItem.h"\n',
    "Classes/commonClasses/Common/DataCenter.cpp": '#include "download/ImgZipGetter.h"\n#include "host/bridge.h"\n',
    "Classes/commonClasses/Common/AppManager.h": "",
    "Classes/screens/ButtonItem.h": '#include "commonClasses/Common/AppManager.h"\n',
    "Classes/menu/MenuLayer.h": '#include "download/overlay/DownloadLayer.h"\n',
    "Classes/play/PlayLayer.h": "",
    "Classes/play/PlayLayer.cpp": '#include "play/PlayLayer.h"\n#include "menu/MenuLayer.h"\n',
    "Classes/commonClasses/Common/SceneFlow/Scenes.cpp": '#include "menu/MenuLayer.h"\n#include "play/PlayLayer.h"\n',
    "app/program.cpp": '#include "program.h"\n#include "commonClasses/Common/SceneFlow/Scenes.h"\n',
    "app/program.h": "",
    "app/jni/jni_entry.cpp": '#include "program.h"\n#include "PlantRows.inc"\n',  # generated: not checked
    "tests/support/fixture.h": '#include "engine/director.h"\n',
    "tests/unit/game/menu_test.cpp": '#include "support/fixture.h"\n#include "menu/MenuLayer.h"\n',
    "bench/bench_world.h": '#include "program.h"\n',
}

CASES = [
    # (what, files added or replaced, the lines the check must print; none: it passes)
    ("the tree as it is", {}, []),
    ("a shell file reaching up to a screen",
     {"Classes/commonClasses/Common/Reaching.cpp": '#include "menu/MenuLayer.h"\n'},
     ["Classes/commonClasses/Common/Reaching.cpp includes menu/MenuLayer.h, a layer above its own "
      "(Classes/menu Classes/play over Classes/commonClasses)"]),
    ("a node reaching the director through the public header of a source in runtime/",
     {"engine/src/nodes/node.cpp": '#include "engine/node.h"\n#include "engine/director.h"\n'},
     ["engine/src/nodes/node.cpp includes engine/director.h, a layer above its own "
      "(engine/src/runtime over engine/src/nodes)"]),
    ("a public header of the nodes including the director",
     {"engine/include/engine/node.h": '#include "engine/director.h"\n'},
     ["engine/include/engine/node.h includes engine/director.h, a layer above its own "
      "(engine/src/runtime over engine/src/nodes)"]),
    ("a header without a source sits where its includes put it: the core cannot reach it",
     {"engine/include/engine/renderer.h": '#include "engine/texture.h"\n',
      "engine/src/image.cpp": '#include "engine/renderer.h"\n'},
     ["engine/src/image.cpp includes engine/renderer.h, a layer above its own "
      "(engine/src/media over engine/src)"]),
    ("the sound engine reaching the scene graph's own private header",
     {"engine/src/media/sound_engine.cpp": '#include "nodes/stage.h"\n'},
     ["engine/src/media/sound_engine.cpp includes nodes/stage.h, a layer above its own "
      "(engine/src/nodes over engine/src/media)"]),
    ("the bridge reaching the game",
     {"host/src/desktop_host.cpp": '#include "commonClasses/Common/AppManager.h"\n'},
     ["host/src/desktop_host.cpp includes commonClasses/Common/AppManager.h, a layer above its own "
      "(Classes/commonClasses over host)"]),
    ("the bridge reaching a program",
     {"host/src/jni_entry.cpp": '#include "program.h"\n'},
     ["host/src/jni_entry.cpp includes program.h, a layer above its own (app web over host)"]),
    ("the fetcher reaching the overlay in its own subfolder",
     {"Classes/download/ImgZipGetter.cpp": '#include "download/overlay/DownloadLayer.h"\n'},
     ["Classes/download/ImgZipGetter.cpp includes download/overlay/DownloadLayer.h, a layer above its own "
      "(Classes/download/overlay over Classes/download)"]),
    ("a screen reaching the scene classes",
     {"Classes/menu/MenuLayer.cpp": '#include "commonClasses/Common/SceneFlow/Scenes.h"\n',
      "Classes/commonClasses/Common/SceneFlow/Scenes.h": ""},
     ["Classes/menu/MenuLayer.cpp includes commonClasses/Common/SceneFlow/Scenes.h, a layer above its own "
      "(Classes/commonClasses/Common/SceneFlow over Classes/menu Classes/play)"]),
    ("an include beside the file is found there first, as the compiler finds it",
     {"Classes/commonClasses/Common/play/PlayLayer.h": "",
      "Classes/commonClasses/Common/Reach.cpp": '#include "play/PlayLayer.h"\n'}, []),
    ("... and below the include folders next",
     {"Classes/commonClasses/Common/Reach.cpp": '#include "play/PlayLayer.h"\n'},
     ["Classes/commonClasses/Common/Reach.cpp includes play/PlayLayer.h, a layer above its own "
      "(Classes/menu Classes/play over Classes/commonClasses)"]),
    ("a C++ file outside every layer", {"tools/convert.cpp": ""},
     ["tools/convert.cpp is in no layer (add its folder to LAYERS in scripts/check-layers.py)"]),
    ("build trees and hidden folders are not the tree's",
     {"build/CMakeCache.txt": "", "build/generated/x.cpp": '#include "menu/MenuLayer.h"\n',
      ".git/x.cpp": "", "content/node_modules/a/b.cpp": ""}, []),
]


def run(files):
    with tempfile.TemporaryDirectory(prefix="florimo-layers-") as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
    return done.returncode, done.stdout.splitlines()


class CheckLayersTest(unittest.TestCase):
    def test_cases(self):
        for what, changes, expected in CASES:
            with self.subTest(what):
                code, lines = run({**BASE, **changes})
                self.assertEqual(code, 1 if expected else 0, lines)
                self.assertEqual(lines[:-1], expected)


if __name__ == "__main__":
    unittest.main()
