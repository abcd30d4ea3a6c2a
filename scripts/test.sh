#!/usr/bin/env bash
# Builds everything and runs every test with CTest, headless.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
export BRISKO_BUILD_DIR="${BRISKO_BUILD_DIR:-$here/build}"
bash "$here/scripts/build.sh"
ctest --test-dir "$BRISKO_BUILD_DIR" --output-on-failure -j "${BRISKO_JOBS:-$(nproc)}" "$@"
