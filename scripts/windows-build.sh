#!/usr/bin/env bash
# Builds the whole program for 64-bit Windows on this Linux machine: Qt's modules and the
# libraries the program links are cross-built from source with mingw-w64 (POSIX thread model)
# against Debian's own host Qt tools of the same version, then the program itself, and the
# install folder is laid out as docs/WINDOWS.md describes. Not part of CI: from an empty cache it
# takes about 27 minutes with 8 jobs, and hours on two cores.
#
#   scripts/windows-build.sh            every stage that has not finished yet, then the program
#   scripts/windows-build.sh STAGE...   only these stages (sources, sqlite, libjpeg-turbo, libpng,
#                                       qrencode, libdeflate, libexif, libxlsxwriter, qtbase,
#                                       qtdeclarative, qtsvg, qtwebsockets, qtconnectivity,
#                                       qcoro, host-tools, program, install); two runs
#                                       may build different stages at once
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
# $BRISKO_WINDOWS_CACHE/src/<name> (qtdeclarative, qtsvg, qtwebsockets, qcoro): it is
# used as it is.
#
# Other settings: BRISKO_JOBS (parallel build jobs, default: the number of cores), and
# BRISKO_WINDOWS_INSTALL (the install folder, default: $BRISKO_WINDOWS_CACHE/install).
# Builds run at the lowest priority (nice 19): the machine stays usable meanwhile.
set -euo pipefail
# The whole script is read before it runs (one block): editing it meanwhile does not change a run.
{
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
# end_stage: the stage is done for good (stamped); end_run: done for this run only.
end_run() {
  exec {stage_lock}>&-
  echo "== $stage: done in $(( $(date +%s) - stage_started )) s"
}
end_stage() {
  touch "$cache/stamps/$stage.done"
  end_run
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
  rm -rf "$dir.tmp"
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
  rm -rf "$dir.tmp"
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
debian_source sqlite3 sqlite
debian_source libxlsxwriter libxlsxwriter
git_source qtdeclarative BRISKO_GIT_QTDECLARATIVE v$qt_version
git_source qtsvg BRISKO_GIT_QTSVG v$qt_version
git_source qtwebsockets BRISKO_GIT_QTWEBSOCKETS v$qt_version
git_source qcoro BRISKO_GIT_QCORO v$qcoro_version
end_run

# ---- Building ----------------------------------------------------------------------------------

# cmake_stage NAME SOURCE [cmake options]: configures and builds SOURCE into build/NAME, Release,
# installed into the prefix. Ninja resumes an interrupted build where it stopped. The build
# folder is configured again when the options differ from those it was configured with (in
# place: what the new options leave unchanged is not built again).
# Built against the Qt of the prefix (qt_stage), the toolchain is Qt's own, which chains to ours.
stage_toolchain=$toolchain
qt_stage() {
  stage_toolchain="$prefix/lib/cmake/Qt6/qt.toolchain.cmake" cmake_stage "$@"
}
cmake_stage() {
  local name=$1 source=$2
  shift 2
  done_already "$name" && return 0
  begin_stage "$name"
  local build="$cache/build/$name"
  local options
  options=$(printf '%s\n' "$stage_toolchain" "$@")
  if [ ! -f "$build/build.ninja" ] || [ "$(cat "$build/brisko-options" 2>/dev/null)" != "$options" ]; then
    rm -f "$build/brisko-options"
    # A failed configuration starts afresh next time, with the options of that run.
    [ -f "$build/build.ninja" ] || rm -f "$build/CMakeCache.txt"
    logged cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$stage_toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" "$@"
    printf '%s\n' "$options" >"$build/brisko-options"
  fi
  logged cmake --build "$build" -j "$jobs"
  logged cmake --install "$build"
  end_stage
}

# SQLite, for Qt SQL's driver: Debian's repack of Qt's sources removed the copy Qt bundles. The
# amalgamation (one sqlite3.c) is generated from Debian's sources on this machine (it needs
# tclsh), then cross-compiled into a static library that the driver plug-in takes in.
if ! done_already sqlite; then
  begin_stage sqlite
  build="$cache/build/sqlite"
  mkdir -p "$build"
  if [ ! -f "$build/sqlite3.c" ]; then
    (cd "$build" && logged "$cache/src/sqlite/configure" --disable-tcl && logged make sqlite3.c sqlite3.h)
  fi
  logged $mingw-gcc-posix -O2 -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_COLUMN_METADATA \
    -DSQLITE_ENABLE_FTS5 -DSQLITE_ENABLE_RTREE -DSQLITE_OMIT_LOAD_EXTENSION \
    -c "$build/sqlite3.c" -o "$build/sqlite3.o"
  rm -f "$build/libsqlite3.a"
  logged $mingw-ar rcs "$build/libsqlite3.a" "$build/sqlite3.o"
  install -d "$prefix/lib/pkgconfig" "$prefix/include"
  install -m644 "$build/libsqlite3.a" "$prefix/lib/"
  install -m644 "$build/sqlite3.h" "$cache/src/sqlite/src/sqlite3ext.h" "$prefix/include/"
  version=$(cat "$cache/src/sqlite/VERSION")
  printf '%s\n' "prefix=$prefix" 'libdir=${prefix}/lib' 'includedir=${prefix}/include' '' \
    'Name: SQLite' 'Description: SQL database engine' "Version: $version" \
    'Libs: -L${libdir} -lsqlite3' 'Cflags: -I${includedir}' >"$prefix/lib/pkgconfig/sqlite3.pc"
  end_stage
fi

# Qt's base: Core, Gui, Widgets (file dialog, tray icon), Network, Concurrent, SQL with the
# SQLite driver over the SQLite above. Left out: what the program does not use (the other SQL
# drivers, test library, printing, D-Bus, Vulkan), and the tablet events, whose header Debian's
# repack of the sources removed. TLS through the system's Schannel.
cmake_stage qtbase "$cache/src/qtbase" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
  -DFEATURE_tabletevent=OFF -DFEATURE_testlib=OFF -DFEATURE_printsupport=OFF \
  -DFEATURE_sql=ON -DFEATURE_sql_sqlite=ON -DFEATURE_system_sqlite=ON -DFEATURE_sql_odbc=OFF \
  -DFEATURE_sql_psql=OFF -DFEATURE_sql_mysql=OFF -DFEATURE_sql_ibase=OFF -DFEATURE_sql_oci=OFF \
  -DFEATURE_sql_db2=OFF \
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

# The reports' XLSX export. Its own copy of minizip; zlib from mingw-w64's package; numbers
# written the same whatever the C locale (its dtoa).
cmake_stage libxlsxwriter "$cache/src/libxlsxwriter" -DBUILD_SHARED_LIBS=ON -DBUILD_TESTS=OFF \
  -DBUILD_EXAMPLES=OFF -DUSE_SYSTEM_MINIZIP=OFF -DUSE_DTOA_LIBRARY=ON

# ---- Qt's other modules and QCoro, against the Qt built above -------------------------------
qt_options=(-DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF)

# QML and Qt Quick. Left out: QML debugging and profiling, particles, the XML list model. (Qt 6.4
# builds every style of the controls whatever its switch says, and the qmllint plug-ins, which
# need the development tools' libraries; the install folder takes only the styles in use.)
qt_stage qtdeclarative "$cache/src/qtdeclarative" "${qt_options[@]}" \
  -DFEATURE_qml_debug=OFF -DFEATURE_qml_profiler=OFF -DFEATURE_qml_preview=OFF \
  -DFEATURE_quick_designer=OFF -DFEATURE_qml_xmllistmodel=OFF -DFEATURE_quick_particles=OFF
qt_stage qtsvg "$cache/src/qtsvg" "${qt_options[@]}"
qt_stage qtwebsockets "$cache/src/qtwebsockets" "${qt_options[@]}"
# Qt Bluetooth (and its NFC neighbour, which the module builds along). With mingw-w64 there is
# no C++/WinRT, so Qt's Windows Bluetooth back end is left out and Qt Bluetooth finds no adapter.
qt_stage qtconnectivity "$cache/src/qtconnectivity" "${qt_options[@]}"
qt_stage qcoro "$cache/src/qcoro" -DUSE_QT_VERSION=6 -DBUILD_TESTING=OFF -DQCORO_BUILD_EXAMPLES=OFF \
  -DQCORO_WITH_QTDBUS=OFF -DQCORO_WITH_QTQUICK=ON -DQCORO_WITH_QML=ON -DQCORO_WITH_QTWEBSOCKETS=ON

# ---- The program --------------------------------------------------------------------------------

# A build folder configured from another checkout of the program is configured afresh (Ninja
# would look for the sources there).
configured_from_here() {
  local home
  home=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$1/CMakeCache.txt" 2>/dev/null || true)
  if [ -n "$home" ] && [ "$home" != "$here" ]; then
    rm -rf "$1/CMakeCache.txt" "$1/CMakeFiles" "$1/build.ninja"
  fi
}

# The build runs one program of its own (the watermark's corner previews); a cross-build takes
# it from a build of the program for this machine.
host_build="$cache/build/host-tools"
stage=host-tools
if ! done_already host-tools; then
  begin_stage host-tools
  configured_from_here "$host_build"
  if [ ! -f "$host_build/build.ninja" ]; then
    logged cmake -S "$here" -B "$host_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DBRISKO_WITH_TESTS=OFF -DBRISKO_WITH_SERVER=OFF
  fi
  logged cmake --build "$host_build" -j "$jobs" --target corner_previews
  end_run
fi

# The program is rebuilt on every run (incremental, with the compiler cache): its sources change.
program_build="$cache/build/program"
if ! done_already program; then
  begin_stage program
  configured_from_here "$program_build"
  if [ ! -f "$program_build/build.ninja" ]; then
    logged cmake -S "$here" -B "$program_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
      -DBRISKO_WITH_TESTS=OFF -DBRISKO_WITH_SERVER=OFF \
      -DBRISKO_HOST_CORNER_PREVIEWS="$host_build/tools/corner_previews"
  fi
  logged cmake --build "$program_build" -j "$jobs"
  end_run
fi

# ---- The install folder -------------------------------------------------------------------------
# velmora.exe and every DLL it and its plug-ins load beside it (Qt's, the libraries', mingw-w64's
# run-time), Qt's plug-ins in their folders beside it (Qt looks in the program's folder), and the
# data folder: Qt's QML modules as the engine's assets, and the application library as app.so.
if ! done_already install; then
  begin_stage install
  bin="$program_build/bin"
  rm -rf "$install.tmp"
  mkdir -p "$install.tmp/data/assets"
  cp "$program_build/host/win32/velmora.exe" "$bin/brisko_engine.dll" "$install.tmp/"
  cp "$bin/app.dll" "$install.tmp/data/app.so"
  : >"$install.tmp/data/icudtl.dat"
  for plugin in platforms/qwindows imageformats/qjpeg imageformats/qsvg imageformats/qico \
      imageformats/qgif iconengines/qsvgicon tls/qschannelbackend tls/qcertonlybackend \
      styles/qwindowsvistastyle sqldrivers/qsqlite; do
    mkdir -p "$install.tmp/$(dirname "$plugin")"
    cp "$prefix/plugins/$plugin.dll" "$install.tmp/$plugin.dll"
  done
  for module in QtQml QtQuick; do
    cp -r "$prefix/qml/$module" "$install.tmp/data/assets/"
  done
  # The controls in the Material style (over the Basic one) only.
  for style in Fusion Imagine Universal Windows macOS iOS NativeStyle; do
    rm -rf "$install.tmp/data/assets/QtQuick/Controls/$style" "$install.tmp/data/assets/QtQuick/NativeStyle"
  done
  find "$install.tmp/data/assets" -name '*.a' -delete
  # Every DLL a program or plug-in of the folder names, found among those built here or
  # mingw-w64's; any other is the system's.
  gcc_dir=$(dirname "$($mingw-gcc-posix -print-libgcc-file-name)")
  search=("$bin" "$prefix/bin" "/usr/$mingw/lib" "$gcc_dir")
  declare -A copied=()
  pending=("$install.tmp/velmora.exe" "$install.tmp/brisko_engine.dll" "$install.tmp/data/app.so")
  # The modules loaded by name on first use, beside the core library (core/module_loader), with
  # the DLLs they name.
  for module in report_xlsx bluetooth_printer_engine; do
    if [ -f "$bin/$module.dll" ]; then
      cp "$bin/$module.dll" "$install.tmp/"
      pending+=("$install.tmp/$module.dll")
    fi
  done
  while IFS= read -r -d '' file; do pending+=("$file"); done \
    < <(find "$install.tmp" -mindepth 2 -name '*.dll' -print0)
  while [ ${#pending[@]} -gt 0 ]; do
    file=${pending[0]}
    pending=("${pending[@]:1}")
    while read -r dll; do
      key=${dll,,}
      [ -n "${copied[$key]:-}" ] && continue
      copied[$key]=1
      for dir in "${search[@]}"; do
        if [ -f "$dir/$dll" ]; then
          cp "$dir/$dll" "$install.tmp/"
          pending+=("$install.tmp/$dll")
          break
        fi
      done
    done < <($mingw-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p')
  done
  # Without symbols (mingw-w64's own run-time DLLs come with them): a third of the size.
  find "$install.tmp" \( -name '*.dll' -o -name '*.exe' -o -name app.so \) -exec $mingw-strip --strip-unneeded {} +
  rm -rf "$install" "$cache/floor"
  mv "$install.tmp" "$install"
  # The bare Qt Quick window the start-up is compared with, beside the same DLLs (not installed).
  mkdir -p "$cache/floor"
  cp -al "$install/." "$cache/floor/"
  rm -rf "$cache/floor/data" "$cache/floor/velmora.exe"
  cp "$bin/startup_floor.exe" "$cache/floor/"
  echo "Install folder: $install ($(du -sh "$install" | cut -f1), $(find "$install" -type f | wc -l) files)"
  end_run
fi
exit
}
