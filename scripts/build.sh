#!/usr/bin/env bash
# Installs what is missing, then configures and builds everything into build/ (incremental).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BRISKO_BUILD_DIR:-$here/build}"
bash "$here/scripts/install-deps.sh"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j "${BRISKO_JOBS:-$(nproc)}"
