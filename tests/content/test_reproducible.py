"""The generator is reproducible and incremental.

A fresh run of a subset of jobs (one plant with its characters and pack, one series' voices
and voice pack, its strings, a menu sheet, the home screen, the background music, the licence)
into an empty folder must give byte-identical files to the build's full run in
FLORIMO_CONTENT_DIR. A second run changes nothing; after an edit to one generator module only
the jobs that use it run again.
"""
import filecmp
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
CONTENT_SRC = os.path.join(ROOT, "content")
CONTENT = os.environ.get("FLORIMO_CONTENT_DIR", os.path.join(ROOT, "build", "content"))
PYTHON = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable

SUBSET = ",".join([
    "plant:crops1:corn_", "chars:crops1:*", "pack:images/crops1/corn", "voice:crops1:*", "pack:sound/crops1",
    "strings:crops1", "sheet:Images/common/MainMenu/menu.plist", "screens:home", "sfx:bg", "licence",
])


def generate(src, out, env=None):
    r = subprocess.run([PYTHON, os.path.join(src, "generate.py"), "--out", out, "--only", SUBSET, "--quiet",
                        "--jobs", str(max(2, os.cpu_count() or 2))], capture_output=True, text=True, env=env)
    if r.returncode != 0:
        raise AssertionError("generate.py failed:\n" + r.stdout + r.stderr)
    m = re.search(r"(\d+) jobs, (\d+) run", r.stdout)
    return int(m.group(1)), int(m.group(2))


def files_under(base):
    out = []
    for top in ("packaged", "server"):
        for dirpath, _, names in os.walk(os.path.join(base, top)):
            out += [os.path.relpath(os.path.join(dirpath, n), base) for n in names]
    return sorted(out)


class ReproducibleTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not os.path.isdir(os.path.join(CONTENT, "packaged")):
            raise AssertionError("no generated content in %s (build the content target; ./test does)" % CONTENT)
        cls.tmp = tempfile.mkdtemp(prefix="florimo-repro-")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def test_fresh_run_gives_the_same_bytes_then_reruns_only_what_changed(self):
        out = os.path.join(self.tmp, "out")
        jobs, ran = generate(CONTENT_SRC, out)
        self.assertEqual(ran, jobs)
        made = files_under(out)
        self.assertIn("server/tv/ploven/images/crops1/corn.zip", made)
        self.assertIn("server/tv/ploven/sound/crops1.zip", made)
        differ = [f for f in made if not filecmp.cmp(os.path.join(out, f), os.path.join(CONTENT, f), shallow=False)]
        self.assertEqual(differ, [], "files differ from the build's run")

        self.assertEqual(generate(CONTENT_SRC, out)[1], 0, "a run with nothing changed redid jobs")

        # a copy of the generator with one module edited: only the strings job uses it
        src = os.path.join(self.tmp, "src")
        shutil.copytree(CONTENT_SRC, src, ignore=shutil.ignore_patterns("node_modules", "__pycache__", "docs"))
        with open(os.path.join(src, "florimo_content", "texts.py"), "a", encoding="utf-8") as f:
            f.write("\n# edited\n")
        env = dict(os.environ, FLORIMO_HANZI_DATA=os.path.join(CONTENT_SRC, "node_modules", "hanzi-writer-data"))
        self.assertEqual(generate(src, out, env)[1], 1)


if __name__ == "__main__":
    unittest.main()
