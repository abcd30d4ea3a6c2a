#!/usr/bin/env bash
# Builds the program and runs it against the local shop server (started with the demo shop
# when no server answers on 127.0.0.1:8750). Without a display it runs under a virtual X server.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
export BRISKO_BUILD_DIR="${BRISKO_BUILD_DIR:-$here/build}"
bash "$here/scripts/build.sh"
program=("$BRISKO_BUILD_DIR/bin/velmora" "$@")
# The web view's browser engine refuses to start its sandbox as root (containers, CI). Only
# then it runs without it; a normal user keeps the sandbox.
if [ "$(id -u)" -eq 0 ]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running under a virtual X server (Xvfb). The window cannot be seen;"
  echo "close it with Ctrl+C, or run this command on a desktop session to use the program."
  program=(xvfb-run -a -s "-screen 0 1920x1080x24" "${program[@]}")
fi
exec bash "$here/server/run-demo.sh" "${program[@]}"
