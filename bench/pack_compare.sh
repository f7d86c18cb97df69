#!/usr/bin/env bash
# The pack downloader beside its yardsticks, in one run on this machine, against the real content
# server (nginx) on loopback:
#   throughput: pack_fetch fetch  vs  curl -s -o         (a 256 MB file, so start-up does not count)
#   unpacking:  pack_fetch unzip  vs  unzip -q -o        (one zip of every pack's entries, ~94 MB)
#   the worst main-thread frame while packs download and unpack, and a fresh install's time.
#
#   bench/pack_compare.sh [BUILD_DIR]      (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
kit=$build/content/server/tv/ploven
[ -d "$kit" ] || { echo "pack_compare: $kit is missing; build the content kit first" >&2; exit 1; }
work=$(mktemp -d /tmp/florimo-pack-compare-XXXXXX)
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')
server="$root/scripts/content-server --state $work/state --content $work/content"
cleanup() { $server stop >/dev/null 2>&1 || true; rm -rf "$work"; }
trap cleanup EXIT

# What nginx serves: the generated packs, and a large file for the throughput.
mkdir -p "$work/content/server/tv/ploven" "$work/a" "$work/b"
ln -s "$kit/images" "$work/content/server/tv/ploven/images"
ln -s "$kit/sound" "$work/content/server/tv/ploven/sound"
head -c $((256 << 20)) /dev/urandom > "$work/content/server/tv/ploven/big.zip"
$server start "$port" >/dev/null
base=http://127.0.0.1:$port
# Every pack's entries in one stored zip, as the packs are made.
python3 - "$kit" "$work/all.zip" <<'PY'
import pathlib, sys, zipfile
kit, out = pathlib.Path(sys.argv[1]), sys.argv[2]
with zipfile.ZipFile(out, "w", zipfile.ZIP_STORED) as dst:
    for pack in sorted(kit.rglob("*.zip")):
        prefix = str(pack.relative_to(kit).with_suffix("")) + "/"
        with zipfile.ZipFile(pack) as src:
            for info in src.infolist():
                dst.writestr(prefix + info.filename, src.read(info))
PY

echo "== $(date -u +%FT%TZ), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "== download throughput: pack_fetch (A) vs curl -o (B), 256 MB from nginx on loopback"
farm-bench -n 7 --timeout 300 --vs "curl -s -o $work/b/big.zip $base/tv/ploven/big.zip" -- \
  "$build/pack_fetch" fetch "$base/tv/ploven/big.zip" "$work/a/big.zip"
echo "== unpacking: pack_fetch (A) vs unzip -q -o (B), $(du -h "$work/all.zip" | cut -f1) into an empty folder"
farm-bench -n 7 --timeout 300 --vs "sh -c 'rm -rf $work/ub && exec unzip -q -o $work/all.zip -d $work/ub'" -- \
  sh -c "rm -rf $work/ua && exec $build/pack_fetch unzip $work/all.zip $work/ua"
echo "== main-thread frames while the 8 voice packs download and unpack"
"$build/pack_fetch" frames "$base"
"$build/pack_fetch" frames-system-toasts "$base"
echo "== a fresh install: entering the plant menu until every pack is on the device"
"$build/pack_fetch" install "$base"
