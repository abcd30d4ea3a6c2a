#!/usr/bin/env bash
# Builds everything, checks the layouts with qmllint, and runs every test with CTest, headless.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
export BRISKO_BUILD_DIR="${BRISKO_BUILD_DIR:-$here/build}"
bash "$here/scripts/build.sh"
# Every layout against the classes behind it: an unknown property or type fails here.
cmake --build "$BRISKO_BUILD_DIR" --target app_qmllint
ctest --test-dir "$BRISKO_BUILD_DIR" --output-on-failure -j "${BRISKO_JOBS:-$(nproc)}" "$@"
