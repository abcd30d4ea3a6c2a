#!/usr/bin/env bash
# Starts the local shop server with the demo shop on 127.0.0.1:8750 unless a server already
# answers there, then runs the program given as arguments (if any) against it. The program's
# compiled-in default server address is this one, so it needs no option to find it.
#   server/run-demo.sh                      # server only, until Ctrl+C
#   server/run-demo.sh build/bin/velmora    # server, then the program; the server stops with it
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BRISKO_BUILD_DIR:-$here/build}"
server="$build/bin/brisko-server"
port="${BRISKO_SERVER_PORT:-8750}"

answering() { (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; }

started=""
if answering; then
  echo "A server already answers on 127.0.0.1:$port; using it."
else
  if [ ! -x "$server" ]; then
    cmake --build "$build" --target brisko-server -j2
  fi
  "$server" --address 127.0.0.1 --port "$port" --demo &
  started=$!
  trap '[ -n "$started" ] && kill -TERM "$started" 2>/dev/null; wait "$started" 2>/dev/null || true' EXIT
  for _ in $(seq 1 100); do answering && break; sleep 0.1; done
  echo "Demo shop: sign in with demo@brisko.la (or 02055550101) and the password demo1234."
fi

if [ $# -gt 0 ]; then
  "$@"
elif [ -n "$started" ]; then
  wait "$started"
fi
