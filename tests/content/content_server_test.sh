#!/usr/bin/env bash
# The content server serves the packs over HTTP on 127.0.0.1: a fetched pack unpacks to its
# probe file; start is idempotent, status follows the server, stop ends it by its pid.
#
#   tests/content/content_server_test.sh CONTENT_DIR
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
content=${1:-${FLORIMO_CONTENT_DIR:-$root/build/content}}
server=$root/scripts/content-server
work=$(mktemp -d)
state=$work/state
passed=0
failed=0

cleanup() {
  "$server" --state "$state" --content "$content" stop >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

check() {  # check NAME COMMAND...
  local name=$1; shift
  if "$@" >"$work/out" 2>&1; then
    passed=$((passed + 1)); echo "ok   $name"
  else
    failed=$((failed + 1)); echo "FAIL $name"; sed 's/^/     /' "$work/out"
  fi
}

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')
srv() { "$server" --state "$state" --content "$content" "$@"; }
base=http://127.0.0.1:$port/tv/ploven

check "status says not running before start" bash -c "! '$server' --state '$state' status"
check "start" srv start "$port"
check "status after start" srv status
check "second start says it already runs" bash -c "'$server' --state '$state' --content '$content' start $port | grep -q 'already running'"

fetch_and_probe() {  # URL PROBE
  local dir=$work/unpack.$RANDOM
  mkdir -p "$dir"
  curl -fsS --max-time 20 -o "$dir/pack.zip" "$1" && unzip -q "$dir/pack.zip" -d "$dir/out" && test -f "$dir/out/$2"
}
check "picture pack unpacks to its probe" fetch_and_probe "$base/images/crops1/corn.zip" corn/corn_1.png
check "voice pack unpacks to its probe" fetch_and_probe "$base/sound/fruit2.zip" guo.mp3
check "served with the zip type and length" bash -c \
  "curl -fsSI --max-time 10 '$base/images/quelite/Matrimonyvine.zip' | tr -d '\r' | grep -qi '^content-type: application/zip' && \
   curl -fsSI --max-time 10 '$base/images/quelite/Matrimonyvine.zip' | tr -d '\r' | grep -qi '^content-length: [1-9]'"
check "a pack that does not exist is a 404" bash -c \
  "test \"\$(curl -s -o /dev/null -w '%{http_code}' --max-time 10 '$base/images/vegetable1/tomato.zip')\" = 404"
check "logs and pid file stay in the state folder" bash -c "test -f '$state/nginx.pid' && test -f '$state/access.log'"
pid=$(cat "$state/nginx.pid" 2>/dev/null)
check "stop" srv stop
check "the nginx process is gone" bash -c "! kill -0 ${pid:-999999} 2>/dev/null"
check "status after stop" bash -c "! '$server' --state '$state' status"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
