#!/usr/bin/env bash
# Installs into a scratch prefix and checks the desktop entry, the icon and
# the AppStream file with Debian's validators; then builds a MIME database
# and a desktop database there, as a file manager sees them, and asks them
# what parts are and what opens them.
set -euo pipefail
BUILD="$1"
PREFIX="$(mktemp -d)"
trap 'rm -rf "$PREFIX"' EXIT
fail() { echo "FAILED: $*"; exit 1; }
cmake --install "$BUILD" --prefix "$PREFIX" >/dev/null

ID=org.parzello.Parzello
for f in bin/parzello share/applications/$ID.desktop share/metainfo/$ID.metainfo.xml \
         share/icons/hicolor/scalable/apps/$ID.svg share/mime/packages/$ID.xml; do
  [ -f "$PREFIX/$f" ] || fail "missing after install: $f"
done
[ -x "$PREFIX/bin/parzello" ] || fail "bin/parzello is not executable"
# File manager actions: KDE Frameworks 6 runs a service menu only when it is executable.
for f in kio/servicemenus/$ID.cut.desktop kio/servicemenus/$ID.paste.desktop; do
  [ -x "$PREFIX/share/$f" ] || fail "missing or not executable after install: $f"
done
for f in nemo/actions/$ID.cut.nemo_action nemo/actions/$ID.paste.nemo_action; do
  [ -f "$PREFIX/share/$f" ] || fail "missing after install: $f"
done
desktop-file-validate "$PREFIX/share/applications/$ID.desktop"
appstreamcli validate --no-net "$PREFIX/share/metainfo/$ID.metainfo.xml"
# Debian ships no schema for shared-mime-info's files: xmllint checks the
# form, update-mime-database (strict about the content) the rest.
xmllint --noout "$PREFIX/share/mime/packages/$ID.xml"
XDG_DATA_DIRS="$PREFIX/share" update-mime-database "$PREFIX/share/mime" 2>&1 | { grep . && fail "update-mime-database complained"; true; }
update-desktop-database "$PREFIX/share/applications"
grep -qx "application/x-parzello-part:$ID" "$PREFIX/share/mime/icons" || fail "parts do not show Parzello's icon"
TYPE="$PREFIX/share/mime/application/x-parzello-part.xml"
grep -q '<comment>Part of a cut file</comment>' "$TYPE" && grep -q '<comment xml:lang="de">Teil' "$TYPE" \
  || fail "the part type lacks its English or German name"

# What GIO (and so xdg-mime in GNOME, Xfce, Cinnamon, MATE) makes of names,
# from the scratch databases first and the system's after them.
ASK="$PREFIX/files"
mkdir -p "$ASK" "$PREFIX/home"
mime() {
  XDG_DATA_HOME="$PREFIX/home" XDG_DATA_DIRS="$PREFIX/share:/usr/share" XDG_CURRENT_DESKTOP=GNOME \
    GIO_USE_VFS=local xdg-mime query "$@"
}
mp4_start() { printf '\0\0\0\040ftypisom\0\0\002\0isomiso2avc1mp41'; }
mp4_start >"$ASK/holiday.mp4.dd0001"
mp4_start >"$ASK/holiday.mp4"
echo text >"$ASK/notes.txt.dd0042"
echo text >"$ASK/x.dd9999"
echo text >"$ASK/OLD.DD0003"
printf '\211PNG\r\n\032\n' >"$ASK/picture.png.dd0002"
for name in holiday.mp4.dd0001 notes.txt.dd0042 x.dd9999 OLD.DD0003 picture.png.dd0002; do
  [ "$(mime filetype "$ASK/$name")" = application/x-parzello-part ] \
    || fail "$name is $(mime filetype "$ASK/$name"), not a part"
done
# Not four digits after ".dd": not a part, whatever the content.
for name in a.dd001 a.dd00012 a.ddabcd a.dd000x; do
  mp4_start >"$ASK/$name"
  [ "$(mime filetype "$ASK/$name")" != application/x-parzello-part ] || fail "$name taken for a part"
done
[ "$(mime filetype "$ASK/holiday.mp4")" = video/mp4 ] || fail "the whole video is no longer video/mp4"
[ "$(mime default application/x-parzello-part)" = "$ID.desktop" ] || fail "parts do not open with Parzello"
echo "installed files are in place and valid; parts have their type and open with Parzello"
