#!/usr/bin/env bash
# Installs what is missing from Debian's packages and builds Parzello in
# Release. Sourced by run.sh and test.sh. Run it as yourself: only the
# package install runs as root (through sudo when you are not root), so the
# build folder stays yours.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build"

# To build and run (qt6-wayland: native in a Wayland session).
BUILD_PACKAGES=(cmake g++ make qt6-base-dev libssl-dev libqt6svg6 qt6-translations-l10n qt6-wayland
                fonts-dejavu-core fonts-liberation2)
# To build the Debian package: dpkg-shlibdeps, and file, which cpack asks
# which files are programs.
PACKAGE_PACKAGES=(dpkg-dev file)
# To test: a real X server and its tools, AT-SPI for the screen-reader
# checks, the desktop files' validators and databases, a headless Wayland
# compositor, the Debian package's tools, file systems to make faults on,
# and strace, which slows a run down where no cgroup can (tests/slow-lib.sh).
TEST_PACKAGES=(xvfb xauth xdotool x11-utils imagemagick desktop-file-utils appstream
               shared-mime-info xdg-utils libglib2.0-bin libxml2-utils sway
               dpkg-dev lintian file dbus at-spi2-core python3-pyatspi
               xfsprogs dosfstools e2fsprogs strace)

install_missing() {
  local missing=() as_root=()
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ "${#missing[@]}" -gt 0 ] || return 0
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "Installing packages needs root, and sudo is not installed. As root, run" >&2
      echo "  apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
      exit 1
    fi
    as_root=(sudo)
  fi
  "${as_root[@]}" apt-get update
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# build_release [TARGET...]: configures once and builds the targets named
# (the program alone for run.sh), or everything.
build_release() {
  if [ -e "$BUILD" ] && [ ! -w "$BUILD" ]; then
    echo "$BUILD belongs to another user (an earlier run with sudo?); remove it first:" >&2
    echo "  sudo rm -rf '$BUILD'" >&2
    exit 1
  fi
  cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release
  local targets=()
  [ "$#" -eq 0 ] || targets=(--target "$@")
  cmake --build "$BUILD" -j"$(nproc)" "${targets[@]}"
}
