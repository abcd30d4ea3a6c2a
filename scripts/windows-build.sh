#!/usr/bin/env bash
# Builds the whole program for 64-bit Windows on this Linux machine: Qt's modules and the
# libraries the program links are cross-built from source with mingw-w64 (POSIX thread model)
# against Debian's own host Qt tools of the same version, then the program itself, and the
# install folder is laid out as docs/WINDOWS.md describes. Not part of CI: from an empty cache it
# takes hours on two cores.
#
#   scripts/windows-build.sh            every stage that has not finished yet, then the program
#   scripts/windows-build.sh STAGE...   only these stages (sources, libjpeg-turbo, libpng, qrencode,
#                                       libdeflate, libexif, qtbase, qtdeclarative, qtsvg,
#                                       qtwebsockets, qtconnectivity, qcoro, bare-window, program,
#                                       install); two runs may build different stages at once
#
# Everything it downloads, unpacks and builds stays in a cache folder outside the repository,
# BRISKO_WINDOWS_CACHE (default: $XDG_CACHE_HOME/brisko-windows, or ~/.cache/brisko-windows).
# A later run reuses every finished stage and resumes an unfinished one where its build stopped.
#
# Sources. Debian serves most of them to `apt-get source` (a "deb-src" entry for the same suites
# is added when missing). Four of them it does not serve here; each is taken from a git
# repository of the project, at the tag of the version Debian ships, given by a variable
# (a clone or bare git directory; nothing is downloaded for these):
#
#   BRISKO_GIT_QTDECLARATIVE   qtdeclarative, tag v6.4.2
#   BRISKO_GIT_QTSVG           qtsvg, tag v6.4.2
#   BRISKO_GIT_QTWEBSOCKETS    qtwebsockets, tag v6.4.2
#   BRISKO_GIT_QCORO           QCoro, tag v0.8.0
#
# Instead of a git directory, an unpacked source folder may already be at
# $BRISKO_WINDOWS_CACHE/src/<name> (qtdeclarative, qtsvg, qtwebsockets, qcoro): it is used as it is.
#
# Other settings: BRISKO_JOBS (parallel build jobs, default: the number of cores), and
# BRISKO_WINDOWS_INSTALL (the install folder, default: $BRISKO_WINDOWS_CACHE/install).
# Builds run at the lowest priority (nice 19): the machine stays usable meanwhile.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cache="${BRISKO_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brisko-windows}"
jobs="${BRISKO_JOBS:-$(nproc)}"
prefix="$cache/prefix"
install="${BRISKO_WINDOWS_INSTALL:-$cache/install}"
qt_version=6.4.2
qcoro_version=0.8.0
mingw=x86_64-w64-mingw32
host_cmake_dir=/usr/lib/x86_64-linux-gnu/cmake
renice -n 19 $$ >/dev/null

mkdir -p "$cache/src" "$cache/build" "$cache/stamps" "$cache/logs" "$prefix"
bash "$here/scripts/install-deps.sh"

# Each stage prints its time; a finished stage leaves a stamp and is skipped next time.
stage_started=0
begin_stage() {
  stage=$1
  # One run at a time builds a stage.
  exec {stage_lock}>"$cache/stamps/$stage.lock"
  if ! flock -n "$stage_lock"; then
    echo "== $stage: another run is building it; waiting"
    flock "$stage_lock"
  fi
  stage_started=$(date +%s)
  echo "== $stage: started $(date -u +%H:%M:%S) UTC"
}
end_stage() {
  touch "$cache/stamps/$stage.done"
  exec {stage_lock}>&-
  echo "== $stage: done in $(( $(date +%s) - stage_started )) s"
}
selected=("$@")
done_already() {
  if [ ${#selected[@]} -gt 0 ] && [[ " ${selected[*]} " != *" $1 "* ]]; then
    return 0
  fi
  if [ -f "$cache/stamps/$1.done" ]; then
    echo "== $1: built already (remove $cache/stamps/$1.done to build it again)"
    return 0
  fi
  return 1
}
# Runs a command with its output in the stage's log; on failure shows the log's end.
logged() {
  local log="$cache/logs/$stage.log"
  if ! "$@" >>"$log" 2>&1; then
    echo "-- failed: $* (log: $log)" >&2
    tail -n 40 "$log" >&2
    exit 1
  fi
}

# The cross toolchain every stage uses: the POSIX thread model, since Qt and the program use
# std::thread, std::mutex and std::future; the prefix of what is built here is searched like
# the system's mingw-w64 folder.
toolchain="$cache/toolchain-mingw64.cmake"
cat >"$toolchain.new" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $mingw-gcc-posix)
set(CMAKE_CXX_COMPILER $mingw-g++-posix)
set(CMAKE_RC_COMPILER $mingw-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$mingw $prefix)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF
cmp -s "$toolchain.new" "$toolchain" || mv "$toolchain.new" "$toolchain"
rm -f "$toolchain.new"
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
export PKG_CONFIG_SYSROOT_DIR=

# ---- Sources ---------------------------------------------------------------------------------

ensure_deb_src() {
  if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    echo "Adding a deb-src entry for Debian's suites (apt-get source needs it)"
    local sudo=
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    sed -e 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
      | $sudo tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
    $sudo apt-get -o DPkg::Lock::Timeout=900 update >/dev/null
  fi
}

# debian_source PACKAGE NAME: the Debian source package, unpacked with Debian's patches into
# src/NAME. When only the upstream tarball is served (the packaging part answers 404), that
# tarball is unpacked as it is.
debian_source() {
  local package=$1 name=$2 dir="$cache/src/$2"
  [ -d "$dir" ] && return 0
  ensure_deb_src
  mkdir -p "$cache/src/debian"
  (cd "$cache/src/debian" && apt-get source --download-only "$package" >/dev/null 2>&1) || true
  local dsc
  dsc=$(ls "$cache/src/debian/${package}_"*.dsc 2>/dev/null | tail -n 1 || true)
  local debian_tar
  debian_tar=$(ls "$cache/src/debian/${package}_"*.debian.tar.* 2>/dev/null | tail -n 1 || true)
  if [ -n "$dsc" ] && [ -n "$debian_tar" ]; then
    (cd "$cache/src/debian" && dpkg-source --no-check -x "$dsc" "$dir.tmp" >/dev/null)
  else
    local orig
    orig=$(ls "$cache/src/debian/${package}_"*.orig.tar.* 2>/dev/null | tail -n 1 || true)
    if [ -z "$orig" ]; then
      echo "apt-get source $package gave no sources: see $cache/src/debian" >&2
      exit 1
    fi
    echo "$package: only the upstream tarball is served; unpacking it without Debian's patches"
    mkdir -p "$dir.tmp"
    tar -xf "$orig" -C "$dir.tmp" --strip-components=1
  fi
  mv "$dir.tmp" "$dir"
}

# git_source NAME VARIABLE TAG: src/NAME from the git directory in VARIABLE at TAG.
git_source() {
  local name=$1 variable=$2 tag=$3 dir="$cache/src/$1"
  [ -d "$dir" ] && return 0
  local git_dir="${!variable:-}"
  if [ -z "$git_dir" ]; then
    echo "Missing the sources of $name $tag: Debian does not serve them to apt-get source here." >&2
    echo "Set $variable to a git clone (or bare git directory) of $name that has the tag $tag," >&2
    echo "or unpack that version's sources into $dir." >&2
    exit 1
  fi
  mkdir -p "$dir.tmp"
  git --git-dir="$(git -C "$git_dir" rev-parse --absolute-git-dir)" archive --format=tar "$tag" \
    | tar -x -C "$dir.tmp"
  mv "$dir.tmp" "$dir"
}

stage=sources
begin_stage sources
debian_source qt6-base qtbase
debian_source qt6-connectivity qtconnectivity
debian_source libjpeg-turbo libjpeg-turbo
debian_source libpng1.6 libpng
debian_source libdeflate libdeflate
debian_source libexif libexif
debian_source qrencode qrencode
git_source qtdeclarative BRISKO_GIT_QTDECLARATIVE v$qt_version
git_source qtsvg BRISKO_GIT_QTSVG v$qt_version
git_source qtwebsockets BRISKO_GIT_QTWEBSOCKETS v$qt_version
git_source qcoro BRISKO_GIT_QCORO v$qcoro_version
echo "== sources: ready in $(( $(date +%s) - stage_started )) s"

# ---- Building ----------------------------------------------------------------------------------

# cmake_stage NAME SOURCE [cmake options]: configures (once) and builds SOURCE into build/NAME,
# Release, installed into the prefix. Ninja resumes an interrupted build where it stopped.
cmake_stage() {
  local name=$1 source=$2
  shift 2
  done_already "$name" && return 0
  begin_stage "$name"
  local build="$cache/build/$name"
  if [ ! -f "$build/build.ninja" ]; then
    logged cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" "$@"
  fi
  logged cmake --build "$build" -j "$jobs"
  logged cmake --install "$build"
  end_stage
}

# Qt's base: Core, Gui, Widgets (file dialog, tray icon), Network, Concurrent. Left out: what
# the program does not use (SQL, test library, printing, D-Bus, Vulkan), and the tablet events,
# whose header Debian's repack of the sources removed. TLS through the system's Schannel.
cmake_stage qtbase "$cache/src/qtbase" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
  -DFEATURE_tabletevent=OFF -DFEATURE_sql=OFF -DFEATURE_testlib=OFF -DFEATURE_printsupport=OFF \
  -DFEATURE_dbus=OFF -DFEATURE_vulkan=OFF -DFEATURE_openssl=OFF -DFEATURE_schannel=ON \
  -DFEATURE_system_zlib=OFF

# ---- The libraries the program links that have no mingw-w64 package -------------------------
# zlib comes from Debian's libz-mingw-w64-dev.

cmake_stage libjpeg-turbo "$cache/src/libjpeg-turbo" \
  -DENABLE_STATIC=OFF -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON -DCMAKE_ASM_NASM_COMPILER=nasm
cmake_stage libpng "$cache/src/libpng" -DPNG_STATIC=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DPNG_FRAMEWORK=OFF
cmake_stage qrencode "$cache/src/qrencode" -DWITH_TOOLS=NO -DWITH_TESTS=NO -DWITHOUT_PNG=YES \
  -DBUILD_SHARED_LIBS=NO

if ! done_already libdeflate; then
  begin_stage libdeflate
  # Its own makefile; the static library only, linked into the application library.
  logged make -C "$cache/src/libdeflate" -j "$jobs" CC=$mingw-gcc-posix AR=$mingw-ar libdeflatestatic.lib
  install -d "$prefix/lib/pkgconfig" "$prefix/include"
  install -m644 "$cache/src/libdeflate/libdeflatestatic.lib" "$prefix/lib/libdeflate.a"
  install -m644 "$cache/src/libdeflate/libdeflate.h" "$prefix/include/"
  version=$(sed -n 's/^#define LIBDEFLATE_VERSION_STRING[^"]*"\(.*\)"/\1/p' "$cache/src/libdeflate/libdeflate.h")
  sed -e "s|@PREFIX@|$prefix|; s|@INCDIR@|$prefix/include|; s|@LIBDIR@|$prefix/lib|; s|@VERSION@|$version|" \
    "$cache/src/libdeflate/libdeflate.pc.in" >"$prefix/lib/pkgconfig/libdeflate.pc"
  end_stage
fi

if ! done_already libexif; then
  begin_stage libexif
  build="$cache/build/libexif"
  if [ ! -f "$cache/src/libexif/configure" ]; then
    (cd "$cache/src/libexif" && logged autoreconf -fi)
  fi
  mkdir -p "$build"
  if [ ! -f "$build/Makefile" ]; then
    (cd "$build" && logged "$cache/src/libexif/configure" --host=$mingw CC=$mingw-gcc-posix \
      --prefix="$prefix" --disable-static --enable-shared --disable-docs --disable-nls)
  fi
  logged make -C "$build" -j "$jobs"
  logged make -C "$build" install
  end_stage
fi
