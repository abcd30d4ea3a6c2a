#!/usr/bin/env bash
# Runs the Windows build of the program (scripts/windows-build.sh) under Wine against the local
# shop server with the demo shop, headless, and checks it as a shop owner would see it:
#
#   1. the window titled "velmora" shows the sign-in screen, like the Linux render of that screen;
#   2. signing in to the demo shop reaches Home (the server's log shows the start-up requests);
#   3. a receipt of a sale, printed to a printer of Wine's spooler whose port is a file, is a
#      whole ESC/POS job (its picture is saved beside the log), and the local store (Qt SQL over
#      SQLite) keeps the catalogue;
#   4. closing the window ends the program with exit code 0;
#   5. the token is kept by Windows data protection: the next start opens on Home without a
#      sign-in, and the preferences file holds the token only protected.
#
# Then it measures the start-up under Wine (to the window's first frame) of velmora.exe and of a
# bare Qt Quick window built the same way, alternately, and reports the medians.
#
#   scripts/windows-smoke.sh [RUNS]      RUNS: start-up measurements of each (default 5)
#
# Screenshots, the program's and the server's logs go to BRISKO_WINDOWS_SMOKE (default: the cache's
# smoke folder). Run as root it runs in a network namespace of its own, so that the server's port
# (the program's built-in 127.0.0.1:8750) is its own; otherwise no other server may answer there.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cache="${BRISKO_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brisko-windows}"
install="${BRISKO_WINDOWS_INSTALL:-$cache/install}"
out="${BRISKO_WINDOWS_SMOKE:-$cache/smoke}"
runs="${1:-5}"
build="${BRISKO_BUILD_DIR:-$here/build}"
port=8750

case "${BRISKO_SMOKE_PHASE:-}" in
  "")
    if [ ! -f "$install/velmora.exe" ]; then
      echo "No Windows build in $install: run scripts/windows-build.sh first" >&2
      exit 1
    fi
    bash "$here/scripts/install-deps.sh"
    # The Linux side: the shop server and the screen renderer.
    if [ ! -f "$build/build.ninja" ]; then
      cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    fi
    cmake --build "$build" -j "${BRISKO_JOBS:-$(nproc)}" --target brisko-server render_screens esc_pos_picture
    # The Windows side's own tool: a printer in Wine's spooler whose port is a file (the Windows
    # tests' build folder, cross-built).
    cross="$build/tests/windows/cross"
    if [ ! -f "$cross/build.ninja" ]; then
      cmake -S "$here/windows" -B "$cross" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/cmake/toolchain-mingw64.cmake" \
        -DBRISKO_WINDOWS_TESTS=ON >/dev/null
    fi
    cmake --build "$cross" -j "${BRISKO_JOBS:-$(nproc)}" --target file_printer_tool
    rm -rf "$out/run"
    mkdir -p "$out/run"
    export BRISKO_SMOKE_PHASE=namespace
    if [ "$(id -u)" -eq 0 ]; then
      exec unshare --net bash "$0" "$@"
    fi
    exec bash "$0" "$@"
    ;;
  namespace)
    if [ "$(id -u)" -eq 0 ]; then
      ip link set lo up
    fi
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "Another server answers on 127.0.0.1:$port: the program would talk to it" >&2
      exit 1
    fi
    export BRISKO_SMOKE_PHASE=display
    unset DISPLAY
    exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
    ;;
esac

# ---- Inside the namespace, on a virtual X server ----------------------------------------------
failures=0
pass() { echo "PASS: $*"; }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

export WINEPREFIX="$out/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
# Wine hands a Unix variable named QT_... to the program only when it is given as WINEQT_...
# (it keeps the QT_ ones for itself): QT_QUICK_BACKEND set here as such never reaches Qt.
# The scene graph: BRISKO_SMOKE_SCENE_GRAPH "software" (default: Qt's software scene graph, drawn
# through GDI into the host's window) or "opengl" (Qt Quick over OpenGL, which Wine passes to the
# X server's Mesa: under Wine 8 an OpenGL window that is a child window, as the engine's view is
# in the host's window, is drawn off-screen and never reaches the screen, so the client area
# stays black). Wine's Direct3D 11 is not tried.
case "${BRISKO_SMOKE_SCENE_GRAPH:-software}" in
  opengl) export WINEQT_QUICK_BACKEND=rhi QSG_RHI_BACKEND=opengl ;;
  *) export WINEQT_QUICK_BACKEND=software ;;
esac
mkdir -p "$WINEPREFIX"
wineserver -p
server_pid=
trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; wineserver -k 2>/dev/null || true' EXIT
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i >"$out/run/wineboot.log" 2>&1
else
  wineboot >"$out/run/wineboot.log" 2>&1 || true
fi
# A fresh user profile for the program each run: no preferences, no stored token.
wine_user_dir="$WINEPREFIX/drive_c/users/$(id -un)"
rm -rf "$wine_user_dir/AppData/Local/Brisko" "$wine_user_dir/AppData/Roaming/Brisko"

"$build/bin/brisko-server" --address 127.0.0.1 --port "$port" --database "$out/run/server.sqlite" --demo \
  >"$out/run/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 1 100); do (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break; sleep 0.1; done

# The Linux render of the sign-in screen, the picture the Windows one is compared with.
QT_QPA_PLATFORM=offscreen "$build/bin/render_screens" "$out/run/linux" login >"$out/run/render.log" 2>&1

# velmora_start LOG: starts velmora.exe under Wine; sets velmora_pid and velmora_window.
velmora_start() {
  wine "$install/velmora.exe" >"$out/run/$1" 2>&1 &
  velmora_pid=$!
  velmora_window=$(timeout 120 xdotool search --sync --onlyvisible --name '^velmora$' 2>/dev/null | head -n 1 || true)
}
# shot NAME: the window's client area to NAME.png.
shot() {
  import -window "$velmora_window" "$out/run/$1.png" 2>/dev/null
}
# differing FILE REFERENCE WIDTH HEIGHT: the share of pixels (in per mille) that differ clearly.
differing() {
  local pixels
  pixels=$(compare -metric AE -fuzz 12% "$1" "$2" null: 2>&1 || true)
  pixels=${pixels%% *}
  echo $(( ${pixels%.*} * 1000 / ($3 * $4) ))
}
# wait_for_log FILE PATTERN SECONDS
wait_for_log() {
  for _ in $(seq 1 $(( $3 * 10 ))); do
    grep -qE "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}
# close_velmora: asks the window to close (WM_CLOSE, as the title bar's button does), waits, and
# sets velmora_code to the exit code.
close_velmora() {
  wine taskkill /im velmora.exe >/dev/null 2>&1 || true
  velmora_code=0
  if ! timeout 60 tail --pid="$velmora_pid" -f /dev/null; then
    velmora_code="none: still running 60 s after the close, ended by force"
    wine taskkill /f /im velmora.exe >/dev/null 2>&1 || true
    kill "$velmora_pid" 2>/dev/null || true
  fi
  local code=0
  wait "$velmora_pid" || code=$?
  [ "$velmora_code" = 0 ] && velmora_code=$code
  return 0
}

# The receipt printer: a printer of Wine's spooler whose port is a file. Wine's spooler writes a
# RAW job to a port that is a Unix path as it is, so the file holds what a USB printer would get.
printer_output="$out/run/printer-output.bin"
if ! wine "$build/tests/windows/cross/tests/file_printer.exe" add Counter "$printer_output" >"$out/run/printer.log" 2>&1; then
  fail "the file-port printer could not be added to Wine's spooler ($out/run/printer.log)"
fi

# 1. The sign-in screen.
velmora_start velmora-1.log
if [ -z "$velmora_window" ]; then
  fail "no window titled velmora appeared (log: $out/run/velmora-1.log)"
  tail -n 30 "$out/run/velmora-1.log"
  exit 1
fi
# The client area: 1280 x 720 at 96 DPI is the window's outer size, less Wine's frame.
geometry=$(xdotool getwindowgeometry "$velmora_window" | sed -n 's/.*Geometry: //p')
width=${geometry%x*}
height=${geometry#*x}
# The first frames come after the window shows; the screen is drawn when it stops changing.
previous=
for _ in $(seq 1 60); do
  sleep 1
  shot login-wine
  sum=$(md5sum <"$out/run/login-wine.png")
  [ "$sum" = "$previous" ] && break
  previous=$sum
done
# The sign-in screen is laid out around the middle: the Linux render's middle of the same size.
convert "$out/run/linux/login.png" -gravity center -crop "${width}x${height}+0+0" +repage "$out/run/linux-login-middle.png"
difference=$(differing "$out/run/login-wine.png" "$out/run/linux-login-middle.png" "$width" "$height")
if [ "$width" -gt 1200 ] && [ "$height" -gt 640 ] && [ "$difference" -le 20 ]; then
  pass "sign-in screen in the window velmora (client area $geometry), $difference per mille of pixels differ from the Linux render"
else
  fail "sign-in screen: client area $geometry, $difference per mille of pixels differ from the Linux render (login-wine.png, linux-login-middle.png)"
fi

# 2. Signing in to the demo shop.
# The fields and the button where the Linux render has them, moved with the middle.
dx=$(( (width - 1280) / 2 ))
dy=$(( (height - 720) / 2 ))
xdotool mousemove --window "$velmora_window" $((640 + dx)) $((279 + dy)) click 1
sleep 0.5
xdotool type --delay 50 "demo@brisko.la"
xdotool mousemove --window "$velmora_window" $((620 + dx)) $((351 + dy)) click 1
sleep 0.5
xdotool type --delay 50 "demo1234"
xdotool mousemove --window "$velmora_window" $((640 + dx)) $((478 + dy)) click 1
if wait_for_log "$out/run/server.log" '/user/login.* 200' 30; then
  pass "sign-in answered: $(grep -E '/user/login' "$out/run/server.log" | tail -n 1)"
else
  fail "no successful /user/login in the server's log"
fi
sleep 5
shot home-wine
startup_requests=$(sed -n '/\/user\/login/,$p' "$out/run/server.log" | grep -vc '/user/login' || true)
if [ "$startup_requests" -gt 0 ]; then
  pass "Home's start-up requests after the sign-in: $startup_requests ($(sed -n '/\/user\/login/,$p' "$out/run/server.log" | grep -v '/user/login' | awk '{print $0}' | head -n 5 | tr '\n' ';'))"
else
  fail "no request after the sign-in in the server's log"
fi

# 3. A receipt through the spooler. The places are those of the Wine window's client area
# (1272 x 693): Home's "sell" tile, the first product of the demo shop, "pay", the payment's
# confirmation; on the receipt, "print" opens the printer choice, where "Counter" is chosen;
# with the choice closed, "print" again sends the job.
click_at() {
  xdotool mousemove --window "$velmora_window" "$1" "$2" click 1
  sleep "${3:-2}"
}
click_at 636 197 4
click_at 600 220 1.5
click_at 63 579 3
click_at 636 497 0
wait_for_log "$out/run/server.log" '/payment/create.* 200' 20 || true
sleep 3
shot receipt-wine
click_at 212 660 3
click_at 87 225 3
click_at 636 80 2
rm -f "$printer_output"
click_at 212 660 0
for _ in $(seq 1 100); do [ -s "$printer_output" ] && break; sleep 0.2; done
sleep 1
if [ ! -s "$printer_output" ]; then
  fail "no receipt reached the printer's port (receipt-wine.png; $(grep -c . "$out/run/server.log") server log lines)"
elif decoded=$(QT_QPA_PLATFORM=offscreen "$build/tests/support/esc_pos_picture" "$printer_output" "$out/run/receipt-printed.png") \
    && grep -q '^commands: reset, .*raster.*, cut$' <<<"$decoded"; then
  pass "a receipt through the spooler to the file port: $(stat -c %s "$printer_output") bytes; $(tr '\n' ';' <<<"$decoded") (receipt-printed.png)"
else
  fail "the printer's port got $(stat -c %s "$printer_output") bytes that are not a receipt: $(tr '\n' ';' <<<"${decoded:-}")"
fi

# The local store (Qt SQL's SQLite driver): the sale's catalogue is kept, the outbox empty.
store=$(find "$wine_user_dir/AppData" -name local-store.sqlite 2>/dev/null | head -n 1)
kept=$( [ -n "$store" ] && sqlite3 "$store" 'SELECT count(*) FROM catalogue' 2>&1 || echo "no local store")
if [[ "$kept" =~ ^[1-9][0-9]*$ ]]; then
  pass "the local store ($store) keeps the catalogue: $kept row(s), $(sqlite3 "$store" 'SELECT count(*) FROM outbox') waiting to be sent"
else
  fail "the local store: $kept"
fi

# 4. Closing.
close_velmora
if [ "$velmora_code" = 0 ]; then pass "closed with exit code 0"; else fail "exit code $velmora_code after close"; fi

# 5. The token, protected, opens the next start on Home.
preferences=$(find "$wine_user_dir/AppData" -name preferences.ini 2>/dev/null | head -n 1)
if [ -n "$preferences" ] && grep -q '^\[protected\]' "$preferences"; then
  pass "the preferences ($preferences) hold protected secrets: $(grep -cE '=' "$preferences") entries"
else
  fail "no protected secret in the preferences (${preferences:-none found})"
fi
if [ -n "$preferences" ] && grep -qiE 'bearer|access_token|demo1234' "$preferences"; then
  fail "the preferences hold a secret in the clear"
fi
logins_before=$(grep -c '/user/login' "$out/run/server.log" || true)
lines_before=$(wc -l <"$out/run/server.log")
velmora_start velmora-2.log
sleep 8
shot home-restart-wine
logins_after=$(grep -c '/user/login' "$out/run/server.log" || true)
# Requests the server let through (200) other than the open ones: only a kept token gets them.
signed_in=$(tail -n +"$((lines_before + 1))" "$out/run/server.log" | grep -E ' 200$' | grep -vcE '^/user/(login|check-version) ' || true)
if [ "$logins_before" -gt 0 ] && [ "$logins_after" = "$logins_before" ] && [ "$signed_in" -gt 0 ]; then
  pass "the next start used the kept token: $signed_in signed-in requests, no sign-in"
else
  fail "the next start: $((logins_after - logins_before)) sign-ins, $signed_in signed-in requests (no kept token)"
fi
close_velmora
if [ "$velmora_code" = 0 ]; then pass "closed again with exit code 0"; else fail "exit code $velmora_code after the second close"; fi

# ---- Start-up under Wine: velmora.exe against a bare Qt Quick window ------------------------
# Time from the start of the Wine process to the first frame, as each reports it on its output
# (the program's start-up stages, BRISKO_STARTUP_STAGES=1; the bare window's own line), both
# watched the same way. (Waiting for the window instead would count xdotool's half-second polls.)
floor="$cache/floor"
if [ -f "$floor/startup_floor.exe" ]; then
  program_times=()
  floor_times=()
  assets_path=$(winepath -w "$install/data/assets")
  for run in $(seq 1 "$runs"); do
    rm -rf "$wine_user_dir/AppData/Local/Brisko" "$wine_user_dir/AppData/Roaming/Brisko"
    start=$(date +%s%N)
    BRISKO_STARTUP_STAGES=1 wine "$install/velmora.exe" >"$out/run/startup-$run.log" 2>&1 &
    velmora_pid=$!
    wait_for_log "$out/run/startup-$run.log" '^stage first frame ' 120 || true
    program_times+=($(( ($(date +%s%N) - start) / 1000000 )))
    velmora_window=$(timeout 60 xdotool search --sync --onlyvisible --name '^velmora$' 2>/dev/null | head -n 1 || true)
    close_velmora
    start=$(date +%s%N)
    QML_IMPORT_PATH="$assets_path" wine "$floor/startup_floor.exe" >"$out/run/floor-$run.log" 2>&1 &
    floor_pid=$!
    wait_for_log "$out/run/floor-$run.log" '^first-frame' 120 || true
    floor_times+=($(( ($(date +%s%N) - start) / 1000000 )))
    # It ends itself after its first frame, but under Wine its process may stay.
    wine taskkill /f /im startup_floor.exe >/dev/null 2>&1 || true
    timeout 30 tail --pid="$floor_pid" -f /dev/null || true
    wait "$floor_pid" || true
  done
  median() { printf '%s\n' "$@" | sort -n | sed -n "$(( ($# + 1) / 2 ))p"; }
  program_median=$(median "${program_times[@]}")
  floor_median=$(median "${floor_times[@]}")
  echo "start-up under Wine, median of $runs: velmora.exe ${program_median} ms, bare Qt Quick window ${floor_median} ms," \
    "ratio $(awk "BEGIN { printf \"%.2f\", $program_median / $floor_median }")"
  echo "  velmora.exe: ${program_times[*]} ms; bare window: ${floor_times[*]} ms"
fi

echo "Screenshots and logs: $out/run"
if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "every check passed"
