#!/usr/bin/env bash
# Cross-builds the Windows code with mingw-w64 and runs its tests under Wine, headless.
# Usage: run_windows_tests.sh <source folder> <build folder>
set -euo pipefail
source_dir=$1
build_dir=$2

for tool in x86_64-w64-mingw32-g++ wine wineboot xvfb-run; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/install-deps.sh" >&2; exit 1; }
done

if [ "${3:-}" != inside ]; then
cmake -S "$source_dir/windows" -B "$build_dir" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/toolchain-mingw64.cmake" -DBRISKO_WINDOWS_TESTS=ON >"$build_dir.configure.log" 2>&1 \
  || { cat "$build_dir.configure.log" >&2; exit 1; }
cmake --build "$build_dir" -j2
fi

# A Wine of our own inside the build folder: no Mono or Gecko installers, no debug chatter.
export WINEPREFIX="$build_dir/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64

if [ "${3:-}" != inside ]; then
  # A virtual X server of its own, large enough for a 1280x720 window at 150 %.
  unset DISPLAY
  exec xvfb-run -a -s "-screen 0 2560x1600x24" bash "$0" "$source_dir" "$build_dir" inside
fi

# One Wine session for all tests instead of one per test program, ended however the tests end.
# Its background processes start here with their output in a log: CTest would otherwise wait for
# them to close its output pipe.
mkdir -p "$WINEPREFIX"
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i >"$build_dir/wineboot.log" 2>&1
else
  wineboot >"$build_dir/wineboot.log" 2>&1 || true
fi
# The spooler test's printer writes its jobs to this file.
export BRISKO_TEST_PRINTER_OUTPUT="$build_dir/printer-output.bin"
ctest --test-dir "$build_dir" --output-on-failure --timeout 120
