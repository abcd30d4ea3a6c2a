#!/usr/bin/env bash
# Builds everything, checks the layouts with qmllint, and runs every test with CTest, headless.
#
#   scripts/test.sh [ctest options]                      the ordinary build, in build/
#   scripts/test.sh --sanitize [ctest options]           every test on a build with AddressSanitizer,
#                                                        LeakSanitizer and UndefinedBehaviorSanitizer,
#                                                        in build-asan/
#   scripts/test.sh --sanitize=thread [ctest options]    the tests that run threads (label "threads")
#                                                        on a ThreadSanitizer build, in build-tsan/
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"

sanitize=
case "${1:-}" in
  --sanitize|--sanitize=address) sanitize=address; shift ;;
  --sanitize=thread) sanitize=thread; shift ;;
  --sanitize=*) echo "unknown ${1}: --sanitize (address and undefined) or --sanitize=thread" >&2; exit 2 ;;
esac

if [ -z "$sanitize" ]; then
  export BRISKO_BUILD_DIR="${BRISKO_BUILD_DIR:-$here/build}"
  bash "$here/scripts/build.sh"
  # Every layout against the classes behind it: an unknown property or type fails here.
  cmake --build "$BRISKO_BUILD_DIR" --target app_qmllint
  ctest --test-dir "$BRISKO_BUILD_DIR" --output-on-failure -j "${BRISKO_JOBS:-$(nproc)}" "$@"
  exit
fi

bash "$here/scripts/install-deps.sh"
if [ "$sanitize" = address ]; then
  build="${BRISKO_BUILD_DIR:-$here/build-asan}"
  sanitizers="address;undefined"
  target=all
  selection=()
else
  build="${BRISKO_BUILD_DIR:-$here/build-tsan}"
  sanitizers="thread"
  target=threaded_tests
  selection=(-L threads)
fi
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DBRISKO_SANITIZE=$sanitizers"
fi
cmake --build "$build" --target "$target" -j "${BRISKO_JOBS:-$(nproc)}"
# The sanitizers' options and suppressions come with each test (tests/CMakeLists.txt).
ctest --test-dir "$build" --output-on-failure -j "${BRISKO_JOBS:-$(nproc)}" "${selection[@]}" "$@"
