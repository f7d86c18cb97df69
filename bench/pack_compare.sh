#!/usr/bin/env bash
# The pack downloader beside its yardsticks, in one run on this machine, against the real content
# server (nginx) on loopback:
#   throughput: pack_fetch fetch  vs  curl -s -o         (a 256 MB file, so start-up does not count)
#   unpacking:  pack_fetch unzip  vs  unzip -q -o        (one zip of every pack's entries, ~94 MB)
#   the worst main-thread frame while packs download and unpack;
#   a fresh install paced as in a window beside one with frames back to back (as headless), and
#               beside the floor (loopback transfer into files + the unpacking's CPU spread on the cores);
#   install:    pack_fetch install-headless  vs  curl --parallel + parallel unzip (the same 71 packs)
#   a fleet:    pack_fleet, DEVICES (default 200) fresh installs at once against the one nginx  vs
#               nginx's own time for the same bytes (as many curl clients into /dev/null)
#
#   bench/pack_compare.sh [BUILD_DIR] [DEVICES]      (default: build, 200)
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
ln -s "$kit/index.json" "$work/content/server/tv/ploven/index.json"
head -c $((256 << 20)) /dev/urandom > "$work/content/server/tv/ploven/big.zip"
$server start "$port" >/dev/null
base=http://127.0.0.1:$port
per_device=3  # transfers a device's getter runs at once (ImgZipGetter::kWorkers)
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
echo "== download throughput, the files removed before each run (untimed), 7 runs each in turn"
python3 - "$build/pack_fetch" "$base/tv/ploven/big.zip" "$work" <<'PY'
import os, statistics, subprocess, sys, time
program, url, work = sys.argv[1:]
runs = {k: [] for k in ("ours", "ours_transfer", "ours_result", "curl", "curl_transfer")}
def run(command):
    start = time.perf_counter()
    out = subprocess.run(command, check=True, capture_output=True, text=True).stdout.split()
    return [time.perf_counter() - start] + [float(v) for v in out]
for _ in range(7):
    for f in ("a/big.zip", "b/big.zip"):
        if os.path.exists(f"{work}/{f}"):
            os.remove(f"{work}/{f}")
    whole, transfer, result = run([program, "fetch", url, work + "/a/big.zip"])
    runs["ours"].append(whole); runs["ours_transfer"].append(transfer); runs["ours_result"].append(result)
    whole, transfer = run(["curl", "-s", "-o", work + "/b/big.zip", "-w", "%{time_total}", url])
    runs["curl"].append(whole); runs["curl_transfer"].append(transfer)
m = {k: statistics.median(v) for k, v in runs.items()}
mib = lambda s: 256 / s
print(f"transfer (request to its end; curl's time_total): pack_fetch {m['ours_transfer']:.3f} s "
      f"({mib(m['ours_transfer']):.0f} MiB/s), curl {m['curl_transfer']:.3f} s ({mib(m['curl_transfer']):.0f} MiB/s): "
      f"throughput {m['curl_transfer'] / m['ours_transfer']:.3f} x curl's")
print(f"to the result on the main thread: {m['ours_result']:.3f} s; whole processes: pack_fetch "
      f"{m['ours']:.3f} s, curl {m['curl']:.3f} s ({m['curl'] / m['ours']:.3f} x)")
PY
echo "== unpacking: pack_fetch (A) vs unzip -q -o (B), $(du -h "$work/all.zip" | cut -f1) into an empty folder"
farm-bench -n 7 --timeout 300 --vs "sh -c 'rm -rf $work/ub && exec unzip -q -o $work/all.zip -d $work/ub'" -- \
  sh -c "rm -rf $work/ua && exec $build/pack_fetch unzip $work/all.zip $work/ua"
echo "== main-thread frames while the 8 voice packs download and unpack"
"$build/pack_fetch" frames "$base"
"$build/pack_fetch" frames-system-toasts "$base"
echo "== a fresh install: entering the plant menu until every pack is on the device, window vs headless"
echo "   (10 of each in turn, the disk synced before each; then 5 of the floor: the same packs over loopback"
echo "   into files with curl --parallel,"
echo "   plus the CPU seconds of unpacking them with unzip spread on the $(nproc) cores)"
python3 - "$build/pack_fetch" "$base" "$kit/index.json" "$work/floor" <<'PY2'
import json, os, re, resource, statistics, subprocess, sys, time
program, base, index, out = sys.argv[1:]
keys = list(json.load(open(index))["packs"])
def place(key):
    return "Sound/%s/temp.zip" % key[6:-4] if key.startswith("sound/") else "Images/" + key[7:]
with open(out + ".urls", "w") as f:
    for key in keys:
        f.write('url = "%s/tv/ploven/%s"\noutput = "%s/%s"\n' % (base, key, out, place(key)))
def install(mode):
    # Each run from a disk with nothing left to write: what the last one wrote does not land in this
    # one's syncs.
    os.sync()
    text = subprocess.run([program, mode, base], check=True, capture_output=True, text=True).stdout
    return float(re.search(r"present after ([0-9.]+) s", text).group(1))
def children_cpu():
    r = resource.getrusage(resource.RUSAGE_CHILDREN)
    return r.ru_utime + r.ru_stime
def floor():
    subprocess.run(["rm", "-rf", out], check=True)
    os.sync()
    start = time.perf_counter()
    subprocess.run(["curl", "--parallel", "--parallel-max", "8", "-s", "--no-progress-meter", "--create-dirs",
                    "-K", out + ".urls"], check=True)
    transfer = time.perf_counter() - start
    before = children_cpu()
    for key in keys:
        zip = os.path.join(out, place(key))
        subprocess.run(["unzip", "-q", "-o", zip, "-d", os.path.dirname(zip)], check=True)
    return transfer, (children_cpu() - before) / os.cpu_count()
# The two installs in turn, each first in every other pair (a run after a large write is slower);
# then the floors, which write twice as much.
paced, headless, transfers, unpacks = [], [], [], []
for i in range(10):
    for mode in (("install", "install-headless") if i % 2 == 0 else ("install-headless", "install")):
        (paced if mode == "install" else headless).append(install(mode))
for _ in range(5):
    t, u = floor()
    transfers.append(t); unpacks.append(u)
m = statistics.median
floors = [t + u for t, u in zip(transfers, unpacks)]
print(f"install paced at 60 frames a second: median {m(paced):.3f} s (min {min(paced):.3f}, max {max(paced):.3f})")
print(f"install with frames back to back:    median {m(headless):.3f} s (min {min(headless):.3f}, max {max(headless):.3f})")
print(f"paced / headless: {m([p / h for p, h in zip(paced, headless)]):.2f} x (median of the pairs)")
print(f"the floor: {m(floors):.3f} s (transfer {m(transfers):.3f} s + unpacking CPU / cores {m(unpacks):.3f} s); "
      f"headless install / floor: {m(headless) / m(floors):.2f} x (of the medians)")
PY2
echo "== a fresh install, whole processes: pack_fetch install-headless (A) vs curl --parallel + parallel unzip (B)"
# The baseline fetches the same packs into the same places at once (8 at a time), then unpacks them
# 8 at a time, each into its zip's folder.
python3 - "$kit/index.json" "$base/tv/ploven/" "$work/sb" > "$work/urls.txt" <<'PY'
import json, sys
index, base, out = sys.argv[1:]
for key in json.load(open(index))["packs"]:
    path = "Sound/%s/temp.zip" % key[6:-4] if key.startswith("sound/") else "Images/" + key[7:]
    print('url = "%s%s"\noutput = "%s/%s"' % (base, key, out, path))
PY
cat > "$work/baseline.sh" <<SH
rm -rf "$work/sb"
curl --parallel --parallel-max 8 -s --create-dirs -K "$work/urls.txt"
find "$work/sb" -name '*.zip' | xargs -P 8 -I{} sh -c 'unzip -q -o "\$1" -d "\$(dirname "\$1")" && rm "\$1"' _ {}
SH
farm-bench -n 5 --timeout 600 --vs "bash $work/baseline.sh" -- "$build/pack_fetch" install-headless "$base"
echo "== a fleet: ${2:-200} fresh installs at once against this one nginx, beside nginx's own time for the"
echo "   same bytes: as many curl processes, each fetching every pack to /dev/null ($per_device at once, as a"
echo "   device's getter); 3 of each in turn, whole processes"
python3 - "$build/pack_fleet" "$base" "${2:-200}" "$kit/index.json" "$work/null-urls" "$per_device" <<'PY2'
import json, re, statistics, subprocess, sys, time
program, base, devices, index, urls, per_device = sys.argv[1:]
with open(urls, "w") as f:
    for key in json.load(open(index))["packs"]:
        f.write('url = "%s/tv/ploven/%s"\noutput = "/dev/null"\n' % (base, key))
def nginx():
    start = time.perf_counter()
    clients = [subprocess.Popen(["curl", "-s", "--no-progress-meter", "--parallel", "--parallel-max", per_device,
                                 "-K", urls]) for _ in range(int(devices))]
    failed = sum(1 for c in clients if c.wait() != 0)
    return time.perf_counter() - start, failed
fleet, installs, yardstick, report = [], [], [], ""
for _ in range(3):
    seconds, failed = nginx()
    yardstick.append(seconds)
    start = time.perf_counter()
    run = subprocess.run([program, base, devices], capture_output=True, text=True)
    fleet.append(time.perf_counter() - start)
    report = run.stdout
    # The installs alone: from the first device's start to the last one's end, without the bench's
    # own setting up and tearing down of 200 getters.
    span = re.search(r"GB in ([0-9.]+) s", report)
    installs.append(float(span.group(1)) if span else float("nan"))
    if failed or run.returncode:
        print(f"(a run failed: {failed} curl clients, pack_fleet exit {run.returncode})")
m = statistics.median
print(report, end="")
print(f"fleet: median {m(fleet):.2f} s (min {min(fleet):.2f}, max {max(fleet):.2f}); nginx alone: median "
      f"{m(yardstick):.2f} s (min {min(yardstick):.2f}, max {max(yardstick):.2f}); "
      f"fleet / nginx: {m([a / b for a, b in zip(fleet, yardstick)]):.2f} x (median of the pairs)")
print(f"the installs alone (first start to last end, as pack_fleet times them): median {m(installs):.2f} s; "
      f"installs / nginx: {m([a / b for a, b in zip(installs, yardstick)]):.2f} x (median of the pairs)")
PY2
