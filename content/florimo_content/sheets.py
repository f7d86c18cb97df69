"""Sprite sheets: frames packed into one texture, described by a plist beside it."""
import os
from xml.sax.saxutils import escape

from PIL import Image

from .draw import save_png

PAD = 2
MAX_W = 2048


def pack(frames):
    """Shelf packing of (name, image) pairs: tallest first, then by name; returns size and rects."""
    order = sorted(frames, key=lambda f: (-f[1].height, -f[1].width, f[0]))
    x = y = shelf_h = 0
    area = sum((im.width + PAD) * (im.height + PAD) for _, im in frames)
    width = 64
    while width < min(MAX_W, (area * 1.15) ** 0.5):
        width *= 2
    width = min(MAX_W, max(width, max(im.width for _, im in frames) + 2 * PAD))
    rects = {}
    for name, im in order:
        if x + im.width + PAD > width:
            x, y = 0, y + shelf_h + PAD
            shelf_h = 0
        rects[name] = (x + PAD, y + PAD, im.width, im.height)
        x += im.width + PAD
        shelf_h = max(shelf_h, im.height + PAD)
    height = y + shelf_h + PAD
    return (width, height), rects


def plist_text(rects, texture, size):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
           '<plist version="1.0">', "<dict>", "    <key>frames</key>", "    <dict>"]
    for name in sorted(rects):
        x, y, w, h = rects[name]
        out += ["        <key>%s</key>" % escape(name), "        <dict>",
                "            <key>frame</key>", "            <string>{{%d,%d},{%d,%d}}</string>" % (x, y, w, h),
                "            <key>offset</key>", "            <string>{0,0}</string>",
                "            <key>rotated</key>", "            <false/>",
                "            <key>sourceColorRect</key>", "            <string>{{0,0},{%d,%d}}</string>" % (w, h),
                "            <key>sourceSize</key>", "            <string>{%d,%d}</string>" % (w, h),
                "        </dict>"]
    out += ["    </dict>", "    <key>metadata</key>", "    <dict>",
            "        <key>format</key>", "        <integer>2</integer>",
            "        <key>realTextureFileName</key>", "        <string>%s</string>" % escape(texture),
            "        <key>size</key>", "        <string>{%d,%d}</string>" % size,
            "        <key>textureFileName</key>", "        <string>%s</string>" % escape(texture),
            "    </dict>", "</dict>", "</plist>", ""]
    return "\n".join(out)


def write_sheet(plist_path, frames):
    """Write the texture PNG (same name as the plist) and the plist; returns both paths."""
    (w, h), rects = pack(frames)
    atlas = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    for name, im in frames:
        x, y, _, _ = rects[name]
        atlas.paste(im.convert("RGBA"), (x, y))
    png = os.path.splitext(plist_path)[0] + ".png"
    save_png(atlas, png)
    with open(plist_path + ".tmp", "w", encoding="utf-8", newline="\n") as f:
        f.write(plist_text(rects, os.path.basename(png), (w, h)))
    os.replace(plist_path + ".tmp", plist_path)
    return [plist_path, png]
