#!/usr/bin/env bash
# Installs into a scratch prefix and checks the desktop entry, the icon and
# the AppStream file with Debian's validators.
set -euo pipefail
BUILD="$1"
PREFIX="$(mktemp -d)"
trap 'rm -rf "$PREFIX"' EXIT
cmake --install "$BUILD" --prefix "$PREFIX" >/dev/null

ID=org.parzello.Parzello
for f in bin/parzello share/applications/$ID.desktop share/metainfo/$ID.metainfo.xml \
         share/icons/hicolor/scalable/apps/$ID.svg; do
  [ -f "$PREFIX/$f" ] || { echo "missing after install: $f"; exit 1; }
done
[ -x "$PREFIX/bin/parzello" ] || { echo "bin/parzello is not executable"; exit 1; }
desktop-file-validate "$PREFIX/share/applications/$ID.desktop"
appstreamcli validate --no-net "$PREFIX/share/metainfo/$ID.metainfo.xml"
echo "installed files are in place and valid"
