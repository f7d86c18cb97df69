#!/usr/bin/env bash
# Installs every Debian package the build, the content kit, the content server and the tests need.
# Idempotent: packages already present are skipped, so ./run and ./test may call it every time.
# --sources also makes Debian's source packages reachable (a deb-src twin of the machine's own
# archive entries), which scripts/web-deps needs when it builds the web libraries afresh.
set -euo pipefail

sources=no
[ "${1:-}" = --sources ] && sources=yes

packages=(
  build-essential cmake ninja-build pkg-config clang-format
  libsdl2-dev libx11-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libfontconfig1-dev fontconfig
  libcurl4-openssl-dev libssl-dev libminizip-dev zlib1g-dev libpugixml-dev libpng-dev libspng-dev libdeflate-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  clang libfuzzer-14-dev libclang-rt-14-dev
  python3 python3-pil espeak-ng lame sox libsox-fmt-mp3
  nginx-light curl xvfb xauth libxtst6 unzip heaptrack
  openjdk-17-jdk-headless
  emscripten chromium fonttools
  desktop-file-utils appstream lintian dpkg-dev fakeroot file
)
# The fonts the game draws with: the Debian packages of the font table (its last column).
here=$(cd "$(dirname "$0")/.." && pwd)
while IFS='|' read -r name _ _ package; do
  case "$name" in '#'* | '') continue ;; esac
  package=${package//[[:space:]]/}
  [ -n "$package" ] && packages+=("$package")
done < "$here/engine/src/font_faces.txt"
# Node.js and npm come with the machine; Debian's npm is only a fallback where they are missing.
command -v npm >/dev/null 2>&1 || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
# Several builds may set up at once: wait for another apt run instead of failing on its lock.
lock=(-o DPkg::Lock::Timeout=900)

if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  $SUDO apt-get "${lock[@]}" update -qq
  $SUDO apt-get "${lock[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi

# Source packages: the same archives, suites and components as the deb entries already in use.
src_list=/etc/apt/sources.list.d/florimo-deb-src.sources
if [ "$sources" = yes ] && [ ! -f "$src_list" ]; then
  echo "install-deps: adding deb-src entries ($src_list)"
  tmp=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$src_list" ] || continue
    # One stanza at a time; only stanzas of Debian's own archives, as deb-src.
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:[^\n]*deb/ && /debian/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >>"$tmp"
  done
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*debian.*\)$/deb-src \1/p' /etc/apt/sources.list >"$tmp.list"
    [ -s "$tmp.list" ] && $SUDO install -m 644 "$tmp.list" /etc/apt/sources.list.d/florimo-deb-src.list
    rm -f "$tmp.list"
  fi
  $SUDO install -m 644 "$tmp" "$src_list"
  rm -f "$tmp"
  $SUDO apt-get "${lock[@]}" update -qq
fi

# The web tests drive Chromium through puppeteer-core (no browser of its own: Debian's chromium).
if [ ! -f "$here/tests/web/node_modules/puppeteer-core/package.json" ]; then
  echo "install-deps: fetching puppeteer-core for the web tests"
  (cd "$here/tests/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --silent)
fi

# Stroke order data for the character writing frames (npm, kept under the content kit's own folder).
if [ ! -f "$here/content/node_modules/hanzi-writer-data/package.json" ]; then
  echo "install-deps: fetching hanzi-writer-data"
  (cd "$here/content" && npm install --no-audit --no-fund --silent)
fi
