#!/usr/bin/env bash
# Peak memory of the demo road (the program's own headless road: welcome, home, the vegetables with
# every pack fetched, the cucumber grown to harvest, home again), another build's program beside
# this one's, in one run:
#   peak RSS   the kernel's high-water mark of the whole process (its heap, its mappings and the
#              pages of its shared libraries), the median of RUNS runs of each, taken in turn
#   heap peak  the most the heap held at once, from heaptrack (one run of each)
# at 1280 x 720 and 1920 x 1080. Each program plays against its own build's content kit, served by
# nginx on loopback started here, into a fresh storage folder every run.
#
#   bench/memory_compare.sh OLD_PROGRAM [BUILD_DIR] [RUNS]     (default: build, 5)
#
# OLD_PROGRAM's content kit is the one beside it (OLD_BUILD/content), as a build leaves it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] || { echo "usage: $0 OLD_PROGRAM [BUILD_DIR] [RUNS]" >&2; exit 2; }
old=$(readlink -f "$1")
build=$(cd "${2:-$root/build}" && pwd)
runs=${3:-5}
new=$build/florimo
for program in "$old" "$new"; do
  [ -x "$program" ] || { echo "memory_compare: no program at $program" >&2; exit 1; }
  [ -d "$(dirname "$program")/content/server/tv/ploven" ] ||
    { echo "memory_compare: no content kit beside $program" >&2; exit 1; }
done
command -v heaptrack >/dev/null || { echo "memory_compare: heaptrack is missing (scripts/install-deps.sh)" >&2; exit 1; }

work=$(mktemp -d /tmp/florimo-memory-compare-XXXXXX)
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()'; }
server() { "$root/scripts/content-server" --state "$work/$1" --content "$(dirname "$2")/content" "${@:3}"; }
cleanup() {
  server old-server "$old" stop >/dev/null 2>&1 || true
  server new-server "$new" stop >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
old_port=$(free_port)
server old-server "$old" start "$old_port" >/dev/null
new_port=$(free_port)
server new-server "$new" start "$new_port" >/dev/null

echo "== $(date -u +%FT%TZ), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "== old: $old"
echo "== new: $new"
python3 - "$work" "$runs" "$old" "$old_port" "$new" "$new_port" <<'PY'
import os, shutil, statistics, subprocess, sys
work, runs = sys.argv[1], int(sys.argv[2])
programs = {"old": (sys.argv[3], sys.argv[4]), "new": (sys.argv[5], sys.argv[6])}
env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")

def command(which, size, storage):
    program, port = programs[which]
    return [program, "--headless", "--size", size, "--resources",
            os.path.join(os.path.dirname(program), "content", "packaged"), "--storage", storage,
            "--server", "http://127.0.0.1:" + port, "--record", os.path.join(work, "record")]

def fresh_storage():
    storage = os.path.join(work, "storage")
    shutil.rmtree(storage, ignore_errors=True)
    os.makedirs(storage)
    return storage

def peak_rss_mb(which, size):
    child = subprocess.Popen(command(which, size, fresh_storage()), env=env, cwd=work,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("memory_compare: the %s program failed at %s" % (which, size))
    return usage.ru_maxrss / 1024  # kB

def heap_peak_mb(which, size):
    out = os.path.join(work, "heap-%s-%s" % (which, size))
    subprocess.run(["heaptrack", "-o", out] + command(which, size, fresh_storage()), env=env, cwd=work,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    data = [f for f in os.listdir(work) if f.startswith(os.path.basename(out) + ".")][0]
    text = subprocess.run(["heaptrack_print", "-f", os.path.join(work, data), "--print-peaks", "0",
                           "--print-allocators", "0", "--print-temporary", "0", "--print-leaks", "0"],
                          capture_output=True, text=True, check=True).stdout
    line = next(l for l in text.splitlines() if l.startswith("peak heap memory consumption:"))
    value = line.split(":")[1].strip()
    scale = {"K": 1 / 1024, "M": 1, "G": 1024}[value[-1]] if value[-1] in "KMG" else 1 / (1 << 20)
    return float(value.rstrip("KMGB")) * scale

print("%-10s %-22s %12s %12s %8s" % ("size", "figure", "old", "new", "new/old"))
for size, goal in (("1280x720", 64), ("1920x1080", 100)):
    rss = {"old": [], "new": []}
    for _ in range(runs):
        for which in ("old", "new"):
            rss[which].append(peak_rss_mb(which, size))
    old_rss, new_rss = statistics.median(rss["old"]), statistics.median(rss["new"])
    print("%-10s %-22s %9.1f MB %9.1f MB %7.2fx   (goal < %d MB; runs: old %s, new %s)" % (
        size, "peak RSS (median)", old_rss, new_rss, new_rss / old_rss, goal,
        " ".join("%.1f" % v for v in rss["old"]), " ".join("%.1f" % v for v in rss["new"])))
    old_heap, new_heap = heap_peak_mb("old", size), heap_peak_mb("new", size)
    print("%-10s %-22s %9.1f MB %9.1f MB %7.2fx" % (size, "heap peak (heaptrack)", old_heap, new_heap,
                                                     new_heap / old_heap))
PY
