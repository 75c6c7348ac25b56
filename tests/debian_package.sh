#!/usr/bin/env bash
# Builds the Debian package from the build folder, checks it with lintian and
# looks inside. As root it installs it with apt-get, runs parzello from PATH
# and purges it again; a normal user runs the unpacked binary, and the
# install is listed as a skipped case (the test passes).
# Usage: debian_package.sh BUILD_DIR VERSION
set -euo pipefail
source "$(dirname "$0")/skip-lib.sh"
BUILD="$1"
VERSION="$2"
OUT="$(mktemp -d)"
INSTALLED=
# lintian leaves files in TMPDIR (mldbm-elf-*): it gets a folder of its own here.
mkdir "$OUT/tmp"
export DEBIAN_FRONTEND=noninteractive

# Whatever happens after the install began, the package does not stay.
cleanup() {
  if [ -n "$INSTALLED" ]; then
    echo "removing the package again"
    timeout 120 apt-get purge -y -o DPkg::Lock::Timeout=60 parzello >/dev/null 2>&1 || dpkg --purge parzello || true
  fi
  rm -rf "$OUT"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
fail() { echo "FAILED: $*"; exit 1; }

# --version must answer without any window system.
version_of() { (cd / && timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" --version); }

for tool in cpack dpkg-shlibdeps lintian dpkg-deb file; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done

# As scripts/package.sh builds it: what the package holds, then cpack, which
# builds nothing itself.
timeout 400 cmake --build "$BUILD" --target package_contents >"$OUT/build.log" 2>&1 \
  || { cat "$OUT/build.log"; fail "what the package holds did not build"; }
timeout 400 cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$OUT" >"$OUT/cpack.log" 2>&1 \
  || { cat "$OUT/cpack.log"; fail "cpack did not build the package"; }
DEB="$OUT/parzello_${VERSION}_$(dpkg --print-architecture).deb"
[ -f "$DEB" ] || { ls "$OUT"; fail "no $(basename "$DEB")"; }
echo "built $(basename "$DEB")"

# lintian: errors fail, anything else is shown.
TMPDIR="$OUT/tmp" timeout 120 lintian --fail-on error --pedantic --display-info "$DEB" 2>&1 \
  | grep -v 'root privileges' | sed 's/^/lintian: /' || true
TMPDIR="$OUT/tmp" timeout 120 lintian --fail-on error "$DEB" >/dev/null 2>&1 || fail "lintian reports errors"

FIELDS="$(dpkg-deb -f "$DEB" Package Version Maintainer Depends)"
grep -qx "Version: $VERSION" <<<"$FIELDS" || fail "wrong version: $FIELDS"
grep -q 'libqt6widgets6 (>= ' <<<"$FIELDS" || fail "the library dependencies were not computed: $FIELDS"
grep -q 'libqt6svg6' <<<"$FIELDS" || fail "the SVG plugins are not a dependency"
grep -q 'libssl3' <<<"$FIELDS" || fail "libcrypto, which hashes the checksum files, is not a dependency"

dpkg-deb -x "$DEB" "$OUT/root"
ID=org.parzello.Parzello
for f in usr/bin/parzello usr/share/applications/$ID.desktop usr/share/metainfo/$ID.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/$ID.svg usr/share/mime/packages/$ID.xml \
         usr/share/doc/parzello/copyright usr/share/doc/parzello/changelog.gz usr/share/man/man1/parzello.1.gz \
         usr/share/kio/servicemenus/$ID.cut.desktop usr/share/kio/servicemenus/$ID.paste.desktop \
         usr/share/nemo/actions/$ID.cut.nemo_action usr/share/nemo/actions/$ID.paste.nemo_action; do
  [ -f "$OUT/root/$f" ] || fail "the package lacks /$f"
done
# One program, linked to what it uses: nothing beside it to load.
[ ! -e "$OUT/root/usr/lib" ] || fail "the package holds libraries: $(cd "$OUT/root" && find usr/lib -type f)"
file "$OUT/root/usr/bin/parzello" | grep -q ', stripped' || fail "the binary is not stripped"
[ "$(version_of "$OUT/root/usr/bin/parzello")" = "Parzello $VERSION" ] || fail "the unpacked binary's --version"

if [ "$(id -u)" -ne 0 ]; then
  echo "built, checked by lintian, unpacked; the unpacked binary runs"
  skip_case "installing the package with apt-get needs root"
  exit 0
fi
# Someone's own installed copy is not replaced, nor is the test passed
# without the install it is there to check.
if dpkg-query -W -f='${Status}' parzello 2>/dev/null | grep -q "install ok installed"; then
  fail "parzello is installed on this machine already; remove it (apt-get purge parzello) to test the package"
fi
# apt's download user reads the package from here.
chmod 755 "$OUT"
INSTALLED=1
timeout 300 apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=120 "$DEB" >"$OUT/apt.log" 2>&1 \
  || { cat "$OUT/apt.log"; fail "apt-get could not install the package"; }
[ "$(command -v parzello)" = /usr/bin/parzello ] || fail "parzello is not on PATH after the install"
[ "$(version_of parzello)" = "Parzello $VERSION" ] || fail "the installed parzello's --version"
# The installed program opens its window, which stays up until the timeout
# ends it (124).
rc=0
(cd / && HOME="$OUT" XDG_CONFIG_HOME="$OUT/config" QT_QPA_PLATFORM=offscreen timeout 5 parzello >"$OUT/window.log" 2>&1) || rc=$?
[ "$rc" -eq 124 ] || { cat "$OUT/window.log"; fail "the installed parzello did not open its window (exit $rc)"; }
grep -q 'application/x-parzello-part' /usr/share/mime/globs2 || fail "the MIME database did not take the part type"
timeout 120 apt-get purge -y -o DPkg::Lock::Timeout=120 parzello >"$OUT/apt.log" 2>&1 \
  || { cat "$OUT/apt.log"; fail "apt-get could not remove the package"; }
INSTALLED=
[ ! -e /usr/bin/parzello ] || fail "/usr/bin/parzello is left after the purge"
! grep -q 'application/x-parzello-part' /usr/share/mime/globs2 || fail "the part type is left in the MIME database"
echo "installed with apt-get, ran parzello --version and the window from PATH, purged"
