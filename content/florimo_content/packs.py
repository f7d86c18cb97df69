"""Deterministic zip packs: fixed timestamps, sorted entries, every folder before its files; and the
index beside them that names each pack's size and SHA-256."""
import hashlib
import json
import os
import zipfile

STAMP = (1980, 1, 1, 0, 0, 0)
STORED_EXT = (".png", ".mp3")


def entries_with_folders(files):
    """files: {arcname: source path}. Returns sorted (arcname, source or None) with folder entries."""
    folders = set()
    for name in files:
        parts = name.split("/")[:-1]
        for i in range(1, len(parts) + 1):
            folders.add("/".join(parts[:i]) + "/")
    out = [(f, None) for f in folders] + list(files.items())
    # a folder name is a prefix of its children's names, so plain sorting puts it first
    out.sort(key=lambda e: e[0])
    return out


def write_zip(path, files):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with zipfile.ZipFile(tmp, "w") as z:
        for name, src in entries_with_folders(files):
            info = zipfile.ZipInfo(name, date_time=STAMP)
            info.create_system = 3
            if src is None:
                info.external_attr = (0o40755 << 16) | 0x10
                info.compress_type = zipfile.ZIP_STORED
                z.writestr(info, b"")
                continue
            info.external_attr = 0o100644 << 16
            if name.lower().endswith(STORED_EXT):
                info.compress_type = zipfile.ZIP_STORED
                with open(src, "rb") as f:
                    z.writestr(info, f.read())
            else:
                info.compress_type = zipfile.ZIP_DEFLATED
                with open(src, "rb") as f:
                    z.writestr(info, f.read(), compress_type=zipfile.ZIP_DEFLATED, compresslevel=9)
    os.replace(tmp, path)
    return path


def write_index(root, zips):
    """root/index.json: {"packs": {path relative to root: {"size": bytes, "sha256": hex}}}."""
    packs = {}
    for path in sorted(zips):
        with open(path, "rb") as f:
            data = f.read()
        packs[os.path.relpath(path, root).replace(os.sep, "/")] = {
            "size": len(data), "sha256": hashlib.sha256(data).hexdigest()}
    out = os.path.join(root, "index.json")
    with open(out + ".tmp", "w", encoding="utf-8") as f:
        json.dump({"packs": packs}, f, indent=1, sort_keys=True)
        f.write("\n")
    os.replace(out + ".tmp", out)
    return out
