#!/usr/bin/python3
"""The web page's fonts: every file of the font table (engine/src/font_faces.txt), under the same
name and face number below OUT, cut to the characters the game can show.

    scripts/web-fonts.py OUT CONTENT_PACKAGED SOURCE_FOLDER...

The characters are those of the game's code and texts (the source folders, the packaged strings
files and the plant table), printable ASCII and Latin-1 with Latin Extended A and B (pinyin's tone
marks). A face of a collection (.ttc) is written as a collection whose other faces are copies of
it, so the table's face numbers hold. The legacy kerning table is left out: the desktop draws these
faces unkerned, and so must the page. A file is made again only when its source or the characters
changed.
"""
import os
import pathlib
import subprocess
import sys

from fontTools.ttLib import TTCollection, TTFont

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLE = os.path.join(HERE, "engine/src/font_faces.txt")
SYSTEM_FONTS = "/usr/share/fonts"


def characters(roots):
    seen = set(chr(c) for c in range(0x20, 0x7F))
    seen |= set(chr(c) for c in range(0xA0, 0x250))
    seen |= set("ɑɡ·—–‘’“”…、。，！？：；（）《》「」【】～％")
    for root in roots:
        for path in pathlib.Path(root).rglob("*"):
            if path.suffix.lower() in {".xml", ".plist", ".txt", ".cpp", ".h", ".inc"} and path.is_file():
                seen |= set(path.read_text(encoding="utf-8", errors="ignore"))
    return "".join(sorted(c for c in seen if c.isprintable() and c != "\ufffd"))


def table_faces():
    faces = set()
    for line in open(TABLE, encoding="utf-8"):
        cells = [c.strip() for c in line.split("|")]
        if line.lstrip().startswith("#") or len(cells) != 4:
            continue
        faces.add((cells[1], int(cells[2])))
    return sorted(faces)


def main():
    out, roots = sys.argv[1], sys.argv[2:]
    os.makedirs(out, exist_ok=True)
    chars = out.rstrip("/") + "-characters.txt"  # beside the folder: not one of the page's files
    text = characters(roots)
    if not os.path.exists(chars) or open(chars, encoding="utf-8").read() != text:
        with open(chars, "w", encoding="utf-8") as f:
            f.write(text)
    for file, index in table_faces():
        source, target = os.path.join(SYSTEM_FONTS, file), os.path.join(out, file)
        if os.path.exists(target) and os.path.getmtime(target) >= max(os.path.getmtime(chars),
                                                                          os.path.getmtime(source)):
            continue
        os.makedirs(os.path.dirname(target), exist_ok=True)
        cut = target + ".face%d" % index
        subprocess.run(["pyftsubset", source, "--font-number=%d" % index, "--text-file=" + chars,
                        "--output-file=" + cut, "--layout-features=*", "--name-IDs=*", "--notdef-outline",
                        "--glyph-names"], check=True)
        if file.endswith(".ttc"):
            collection = TTCollection()
            collection.fonts = [TTFont(cut) for _ in range(index + 1)]
            collection.save(target, shareTables=True)
            os.remove(cut)
        else:
            os.replace(cut, target)
    return 0


if __name__ == "__main__":
    sys.exit(main())
