#!/usr/bin/env bash
# Installs everything the project needs to build, run and test, from Debian's packages.
# Safe to run again: apt-get skips what is already installed.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config git
  # The fuzz build (scripts/fuzz.sh): clang with libFuzzer and the sanitizers' run-time.
  clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-svg-dev qt6-httpserver-dev qt6-websockets-dev qt6-connectivity-dev
  qt6-l10n-tools qt6-tools-dev qt6-image-formats-plugins
  # The tests press keys as the windowing system delivers them, each with its own time stamp.
  qt6-base-private-dev
  libqt6sql6-sqlite libqt6svg6 qt6-qpa-plugins libgl1-mesa-dri
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtqml
  qml6-module-qtqml-models qml6-module-qtqml-workerscript qml6-module-qtquick-shapes
  qml6-module-qt5compat-graphicaleffects
  # The carrier web view: Qt WebEngine, loaded by the web view plug-in on first use.
  qt6-webengine-dev qml6-module-qtwebengine qml6-module-qtwebchannel
  qcoro-qt6-dev
  libsecret-1-dev libsodium-dev libqrencode-dev libpng-dev zlib1g-dev libzxing-dev
  libjpeg-dev libdeflate-dev libexif-dev
  # The shop server adds its own SQL function to the SQLite library that Qt's driver uses.
  libsqlite3-dev
  # The shop server on PostgreSQL: Qt's driver, and the server the tests start for themselves.
  libqt6sql6-psql postgresql
  # USB printers through CUPS (libcups); the tests start a scheduler of their own (cupsd, and
  # the pass-through filter of the cups package) and read QR codes back with zbar.
  libcups2-dev cups-daemon cups libzbar-dev
  # Reports for the accountant: XLSX written by libxlsxwriter; the tests read the files back with
  # openpyxl and poppler's pdftotext.
  libxlsxwriter-dev python3-openpyxl poppler-utils
  fonts-noto-core fonts-material-design-icons-iconfont
  # The fonts as Qt lists them on Linux (fontconfig): the system's copies of the built-in faces
  # are left out.
  libfontconfig-dev
  xvfb xauth dbus-x11 gnome-keyring
  # The embedding tests: a host window of their own (xcb), keys typed through the X server (XTest),
  # and a private network for the shop server (unshare, ip).
  libxcb1-dev libxcb-xtest0-dev util-linux iproute2
  # The Windows build (cross-compiled) and its tests under Wine, 64-bit only.
  g++-mingw-w64-x86-64-win32 wine wine64
  # The whole program for Windows (scripts/windows-build.sh): mingw-w64 with the POSIX thread
  # model that Qt needs, zlib for it, the shader tool of the host's Qt, nasm for libjpeg-turbo's
  # SIMD code, dpkg-source to unpack source packages, the autotools for libexif's and tclsh for
  # SQLite's (its one-file source is generated).
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev qt6-shadertools-dev
  nasm dpkg-dev autoconf automake libtool autopoint gettext tcl
  # The smoke test of that build under Wine (scripts/windows-smoke.sh): Wine's own fonts (without
  # them Qt for Windows has no system font), key presses and clicks, screenshots and comparison,
  # and a look into the program's local store.
  fonts-wine xdotool imagemagick sqlite3
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi
export DEBIAN_FRONTEND=noninteractive
# Another install under way (a second build, the desktop's updater) holds the package lock: wait
# for it rather than fail.
lock=(-o DPkg::Lock::Timeout=900)
$SUDO apt-get "${lock[@]}" update
$SUDO apt-get "${lock[@]}" install -y --no-install-recommends "${missing[@]}"
