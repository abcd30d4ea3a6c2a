#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (ASan and UBSan, into build-fuzz/) and runs
# each on its seed inputs.
#
#   scripts/fuzz.sh [SECONDS]   fuzzes each target for SECONDS (60 by default); new inputs go to
#                               build-fuzz/fuzz/found/<target>/, never into the committed seeds
#   scripts/fuzz.sh --runs N    a short fixed run of N inputs per target (what CI runs)
#
# A crash, a hang, undefined behaviour, a leak or a broken expectation stops that target's run;
# the input is saved as build-fuzz/fuzz/artifacts/<target>-crash-... and the script fails after
# the others have run. Set BRISKO_FUZZ_TARGETS to a subset ("fuzz_qr_code fuzz_esc_pos"), and
# BRISKO_FUZZ_BUILD_DIR to build elsewhere.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BRISKO_FUZZ_BUILD_DIR:-$here/build-fuzz}"
jobs="${BRISKO_JOBS:-$(nproc)}"

mode=time
seconds=60
runs=0
if [ "${1:-}" = "--runs" ]; then
  mode=runs
  runs="${2:?--runs needs a number}"
elif [ -n "${1:-}" ]; then
  seconds="$1"
fi

all_targets=(fuzz_client_records fuzz_client_answers fuzz_server_input fuzz_server_routes
             fuzz_watermark_decode fuzz_picture_store fuzz_esc_pos fuzz_qr_code)
read -r -a targets <<< "${BRISKO_FUZZ_TARGETS:-${all_targets[*]}}"

bash "$here/scripts/install-deps.sh"
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRISKO_FUZZ=ON
fi
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
artifacts="$build/fuzz/artifacts"
mkdir -p "$artifacts"
passed=0
failed=0
for target in "${targets[@]}"; do
  seeds="$here/fuzz/corpus/$target"
  found="$build/fuzz/found/$target"
  mkdir -p "$found"
  options=(-timeout=25 -rss_limit_mb=2048 -print_final_stats=1 "-artifact_prefix=$artifacts/$target-")
  if [ "$mode" = runs ]; then
    options+=("-runs=$runs")
  else
    options+=("-max_total_time=$seconds")
  fi
  log="$build/fuzz/$target.log"
  echo "== $target"
  start=$(date +%s)
  if "$build/fuzz/$target" "${options[@]}" "$found" "$seeds" > "$log" 2>&1; then
    passed=$((passed + 1))
    echo "   ok in $(( $(date +%s) - start )) s, $(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$') inputs"
  else
    failed=$((failed + 1))
    echo "   FAILED after $(( $(date +%s) - start )) s; the end of $log:"
    tail -40 "$log" | sed 's/^/   /'
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
