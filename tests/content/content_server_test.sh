#!/usr/bin/env bash
# The content server serves the packs over HTTP on 127.0.0.1: a fetched pack unpacks to its
# probe file; start is idempotent, status follows the server, stop ends it by its pid. With its
# port taken, start names what holds it; ensure uses another server that serves the packs there,
# or serves them on a free port when what holds it does not.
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

other_pid=""
cleanup() {
  "$server" --state "$state" --content "$content" stop >/dev/null 2>&1
  [ -n "$other_pid" ] && kill "$other_pid" 2>/dev/null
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

# Another program on the port: a plain web server of an empty folder, then one of the packs.
other_server() {  # DIR: serves DIR on $port until the next call or the end
  [ -n "$other_pid" ] && kill "$other_pid" 2>/dev/null && wait "$other_pid" 2>/dev/null
  python3 -m http.server --bind 127.0.0.1 --directory "$1" "$port" >/dev/null 2>&1 &
  other_pid=$!
  for _ in $(seq 50); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}
mkdir -p "$work/empty"
check "another program takes the port" other_server "$work/empty"
check "start on a taken port names what holds it" bash -c \
  "! '$server' --state '$state' --content '$content' start $port > '$work/taken' 2>&1; grep -q '127.0.0.1:$port is taken by' '$work/taken'"
ensure_elsewhere() {
  local answer base
  answer=$(srv ensure "$port" 2>"$work/notes") || return 1
  grep -q "127.0.0.1:$port is taken by .*, which does not serve the packs; serving them on 127.0.0.1:" "$work/notes" || return 1
  read -r how base <<<"$answer"
  [ "$how" = started ] && [ "$base" != "http://127.0.0.1:$port" ] || return 1
  fetch_and_probe "$base/tv/ploven/images/crops1/corn.zip" corn/corn_1.png
}
check "ensure serves the packs on another port when the port's program does not" ensure_elsewhere
check "stop the one ensure started" srv stop
check "another server of the packs takes the port" other_server "$content/server"
check "ensure uses it and starts none of its own" bash -c \
  "test \"\$('$server' --state '$state' --content '$content' ensure $port 2>/dev/null)\" = 'other http://127.0.0.1:$port' && \
   ! '$server' --state '$state' status"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
