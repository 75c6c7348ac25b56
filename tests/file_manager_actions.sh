#!/usr/bin/env bash
# The right-click actions for Dolphin (service menus) and Nemo (action
# files). Neither file manager is installed here: the files are parsed for
# the keys, MIME types and texts those file managers read, and their Exec
# lines are run as the file manager would, on real files, in a real X server:
# the cut action opens the window with the FAT32 preset (a 5 GiB sparse file
# gives a part of 4095 MB and the rest), the paste action its set's join page.
# Usage: file_manager_actions.sh PARZELLO_BINARY DESKTOP_FOLDER
set -euo pipefail
BIN="$1"
FILES="$(realpath "$2")"
fail() {
  echo "FAILED: $*"
  [ -s "${WORK:-/nonexistent}/app.log" ] && { echo "--- parzello:"; cat "$WORK/app.log"; }
  exit 1
}
ID=org.parzello.Parzello

# Prints "KEY=VALUE" lines of one group of a key file, failing on a file
# that is not one (a duplicate key or group, a line outside a group).
group() {
  python3 - "$1" "$2" <<'PY'
import configparser, sys
parser = configparser.RawConfigParser(strict=True, interpolation=None, delimiters=("=",))
parser.optionxform = str
with open(sys.argv[1], encoding="utf-8") as f:
    parser.read_file(f)
for key, value in parser.items(sys.argv[2]):
    print(f"{key}={value}")
PY
}
key() { awk -v k="$2=" 'index($0, k) == 1 { print substr($0, length(k) + 1); exit }' <<<"$1"; }
need() { # need GROUP_TEXT KEY VALUE WHAT
  [ "$(key "$1" "$2")" = "$3" ] || fail "$4: $2 is '$(key "$1" "$2")', not '$3'"
}

# Dolphin: KDE's service menu format, with the action in a group of its own.
dolphin() { # dolphin FILE MIME ACTION NAME NAME_DE EXEC
  local file="$FILES/$1" entry action
  entry="$(group "$file" "Desktop Entry")" || fail "$1 is no key file"
  need "$entry" Type Service "$1"
  grep -q '^X-KDE-ServiceTypes=.*KonqPopupMenu/Plugin' <<<"$entry" || fail "$1 is not a context-menu plugin"
  need "$entry" MimeType "$2" "$1"
  need "$entry" Actions "$3;" "$1"
  action="$(group "$file" "Desktop Action $3")" || fail "$1 has no group for $3"
  need "$action" Name "$4" "$1"
  need "$action" "Name[de]" "$5" "$1"
  need "$action" Exec "$6" "$1"
}
dolphin $ID.cut.desktop "all/allfiles;" cutForFat32 "Cut into parts for a FAT32 stick…" \
  "In Teile für einen FAT32-Stick schneiden…" "parzello --preset fat32 %f"
dolphin $ID.paste.desktop "application/x-parzello-part;" pasteParts "Paste parts together" \
  "Teile zusammenkleben" "parzello %f"

nemo() { # nemo FILE NAME NAME_DE EXEC SELECTOR
  local file="$FILES/$1" action
  action="$(group "$file" "Nemo Action")" || fail "$1 is no key file"
  need "$action" Active true "$1"
  need "$action" Name "$2" "$1"
  need "$action" "Name[de]" "$3" "$1"
  need "$action" Exec "$4" "$1"
  need "$action" Selection s "$1"
  need "$action" Dependencies "parzello;" "$1"
  grep -qx "$5" <<<"$action" || fail "$1 does not select with $5"
}
nemo $ID.cut.nemo_action "Cut into parts for a FAT32 stick…" "In Teile für einen FAT32-Stick schneiden…" \
  "parzello --preset fat32 %F" "Extensions=nodirs;"
nemo $ID.paste.nemo_action "Paste parts together" "Teile zusammenkleben" "parzello %F" \
  "Mimetypes=application/x-parzello-part;"
grep -q 'type="application/x-parzello-part"' "$FILES/$ID.mime.xml" || fail "the part type is not defined"
echo "service menus and Nemo actions: keys, MIME types, names and Exec lines"

source "$(dirname "$0")/xvfb-lib.sh"
trap 'cleanup' EXIT
LANG_NOW=en_US.UTF-8

# Runs an Exec line as a file manager does: the field code replaced by the
# quoted path, the command found in PATH.
run_exec() { # run_exec EXEC PATH
  local exec_line="${1//%f/\"$2\"}"
  exec_line="${exec_line//%F/\"$2\"}"
  mkdir -p "$WORK/bin"
  ln -sf "$BIN" "$WORK/bin/parzello"
  echo "$exec_line"
  (PATH="$WORK/bin:$PATH" LANG=$LANG_NOW LC_ALL=$LANG_NOW XDG_CONFIG_HOME="$WORK/config" \
     exec bash -c "exec $exec_line") >"$WORK/app.log" 2>&1 &
  APP=$!
  focus_window "Parzello V2.0"
}

for exec_of in "$ID.cut.desktop:Desktop Action cutForFat32" "$ID.cut.nemo_action:Nemo Action"; do
  DIR="$WORK/cut-${exec_of%%.*}-$RANDOM"
  mkdir -p "$DIR"
  truncate -s 5G "$DIR/holiday film.mkv"
  printf 'start' | dd of="$DIR/holiday film.mkv" conv=notrunc status=none
  run_exec "$(key "$(group "$FILES/${exec_of%%:*}" "${exec_of#*:}")" Exec)" "$DIR/holiday film.mkv"
  xdotool key alt+s
  confirm_notice
  [ "$(stat -c %s "$DIR/holiday film.mkv.dd0001")" = $((4095 * 1048576)) ] \
    && [ "$(stat -c %s "$DIR/holiday film.mkv.dd0002")" = $((5 * 1073741824 - 4095 * 1048576)) ] \
    || fail "${exec_of%%:*}: not cut at the FAT32 preset: $(ls -l "$DIR")"
  close_program
  rm -rf "$DIR"
done
echo "the cut actions open the window with the FAT32 preset"

for exec_of in "$ID.paste.desktop:Desktop Action pasteParts" "$ID.paste.nemo_action:Nemo Action"; do
  DIR="$WORK/paste-$RANDOM"
  mkdir -p "$DIR"
  head -c 300000 /dev/urandom >"$DIR/keep"
  split -b 100000 -a 4 --numeric-suffixes=1 "$DIR/keep" "$DIR/my notes.txt.dd"
  run_exec "$(key "$(group "$FILES/${exec_of%%:*}" "${exec_of#*:}")" Exec)" "$DIR/my notes.txt.dd0002"
  xdotool key alt+s
  answer "Paste finished"
  cmp -s "$DIR/keep" "$DIR/my notes.txt" || fail "${exec_of%%:*}: the set was not pasted together"
  close_program
done
echo "the paste actions open the part's set, ready to paste"
echo "PASSED"
