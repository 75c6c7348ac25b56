#!/usr/bin/env bash
# The real program's command line. Without any display: --version, --help
# and wrong arguments, in German and English. In a real X server: a file
# and a part named on the command line are split and joined with nothing but
# Start (also when started through the desktop entry, as a file manager
# does), a missing file or a pipe gets its message, and the window's class
# is the one the desktop entry names. A file: URL opens its file; another
# address and a name whose bytes are not UTF-8 get a message, not the window.
# Usage: command_line_xvfb.sh PARZELLO_BINARY DESKTOP_ENTRY
set -euo pipefail
BIN="$1"
ENTRY="$(realpath "$2")"
LANG_NOW=none
fail() {
  echo "FAILED ($LANG_NOW): $*"
  [ -s "${WORK:-/nonexistent}/app.log" ] && { echo "--- parzello:"; cat "$WORK/app.log"; }
  exit 1
}

# No window system at all: nothing may need one.
bare() { timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LC_ALL= LANG="$1" "${@:2}"; }
OUT="$(mktemp)"; ERR="$(mktemp)"
trap 'rm -f "$OUT" "$ERR"' EXIT
expect() { # expect EXIT_CODE LANG ARGS... ; leaves stdout in OUT, stderr in ERR
  local code=0 want="$1"
  bare "$2" "$BIN" "${@:3}" >"$OUT" 2>"$ERR" || code=$?
  [ "$code" = "$want" ] || fail "parzello ${*:3} exited with $code, not $want: $(cat "$ERR")"
}
expect 0 de_DE.UTF-8 --version
[ "$(cat "$OUT")" = "Parzello 2.0.0.0" ] || fail "--version printed '$(cat "$OUT")'"
expect 0 en_US.UTF-8 -v
[ "$(cat "$OUT")" = "Parzello 2.0.0.0" ] || fail "-v printed '$(cat "$OUT")'"
expect 0 de_DE.UTF-8 --help
grep -q '^Aufruf: .*parzello \[Optionen\] \[Datei\]' "$OUT" && grep -q 'Zeigt Versionsinformation an' "$OUT" \
  || fail "German help: $(cat "$OUT")"
expect 0 en_GB.UTF-8 --help
grep -q '^Usage: .*parzello \[options\] \[file\]' "$OUT" && grep -q 'Displays version information' "$OUT" \
  || fail "English help: $(cat "$OUT")"
expect 2 de_DE.UTF-8 --foo
grep -q "Unbekannte Option 'foo'" "$ERR" || fail "unknown option: $(cat "$ERR")"
expect 2 en_US.UTF-8 one two
grep -q 'give at most one file' "$ERR" || fail "two files: $(cat "$ERR")"
[ ! -s "$OUT" ] || fail "an error went to standard output"
# Addresses and names the program cannot open: a message in the user's
# language, exit code 1, no window (there is no display to show one).
expect 1 en_US.UTF-8 sftp://server/a.bin
grep -q 'only files on this computer can be opened, not an address: sftp://server/a.bin' "$ERR" \
  || fail "sftp address: $(cat "$ERR")"
LATIN1="$(mktemp -d)"
trap 'rm -f "$OUT" "$ERR"; rm -rf "$LATIN1"' EXIT
printf 'x' >"$LATIN1/$(printf 'caf\xe4.bin')"   # "café" in Latin-1: not UTF-8
expect 1 de_DE.UTF-8 "$LATIN1/$(printf 'caf\xe4.bin')"
grep -q 'in der Zeichenkodierung dieses Systems nicht gültig' "$ERR" || fail "Latin-1 name: $(cat "$ERR")"
grep -q 'existiert nicht\|does not exist' "$ERR" && fail "a Latin-1 name was called missing: $(cat "$ERR")"
expect 1 en_US.UTF-8 "file://$LATIN1/caf%E4.bin"
grep -q "not valid in this system's character encoding" "$ERR" || fail "Latin-1 URL: $(cat "$ERR")"
echo "addresses and names the system cannot read get their own message"

# The window asked for with no display: a message that says so, exit code
# 1, not Qt's abort that tells the user to reinstall.
printf 'x' >"$LATIN1/plain.bin"
expect 1 de_DE.UTF-8 "$LATIN1/plain.bin"
grep -q '^Parzello: Kein Bildschirm für das Fenster' "$ERR" || fail "no display, German: $(cat "$ERR")"
expect 1 en_US.UTF-8
grep -q '^Parzello: No display to show the window on' "$ERR" || fail "no display, English: $(cat "$ERR")"
! grep -qi 'reinstall' "$ERR" || fail "no display: Qt's advice to reinstall is shown: $(cat "$ERR")"
echo "the window without a display: a message, exit code 1"

# Qt's own options still work: the program's QApplication takes them out.
expect 0 en_US.UTF-8 -platform offscreen --version
[ "$(cat "$OUT")" = "Parzello 2.0.0.0" ] || fail "-platform offscreen --version printed '$(cat "$OUT")'"
echo "--version, --help and wrong arguments work without a display"

source "$(dirname "$0")/xvfb-lib.sh"
trap 'rm -f "$OUT" "$ERR"; rm -rf "$LATIN1"; cleanup' EXIT

# Starts the program in folder $1 with the arguments after it.
start_in() {
  echo "parzello ${*:2}"
  APP_DIR="$1" start_program "${@:2}"
}

run_locale() {
  LANG_NOW="$1"
  local created="$2" error="$3" dir="$WORK/${1%%.*}"
  mkdir -p "$dir"
  head -c 300000 /dev/urandom >"$dir/v.bin"
  split -b 100000 -a 4 --numeric-suffixes=1 "$dir/v.bin" "$dir/set.bin.dd"
  cp "$dir/v.bin" "$dir/-odd name"

  # A relative file: the split page has it measured, Start cuts it.
  start_in "$dir" v.bin
  if [ "$LANG_NOW" = de_DE.UTF-8 ]; then
    local class
    class=$(xprop -id "$(window_titled "Parzello V2.0")" WM_CLASS | sed 's/.*, "\(.*\)"$/\1/')
    grep -qx "StartupWMClass=$class" "$ENTRY" || fail "window class '$class' is not the desktop entry's"
  fi
  xdotool key alt+s
  confirm_notice
  cmp -s "$dir/v.bin" "$dir/v.bin.dd0001" || fail "parzello v.bin did not give the source to Start"
  close_program

  # A relative part, not the first: the join page has its set, Start joins it.
  start_in "$dir" set.bin.dd0002
  xdotool key alt+s
  answer "$created"
  cmp -s "$dir/v.bin" "$dir/set.bin" || fail "parzello set.bin.dd0002 did not join the set"
  close_program

  # A file: URL with an escaped blank, as a file manager passes it for %u.
  if [ "$LANG_NOW" = en_US.UTF-8 ]; then
    cp "$dir/v.bin" "$dir/v b.bin"
    start_in / "file://$dir/v%20b.bin"
    xdotool key alt+s
    confirm_notice
    cmp -s "$dir/v.bin" "$dir/v b.bin.dd0001" || fail "the file: URL did not open /…/v b.bin"
    close_program
  fi

  # A name like an option, after "--".
  start_in "$dir" -- "-odd name"
  xdotool key alt+s
  confirm_notice
  cmp -s "$dir/v.bin" "$dir/-odd name.dd0001" || fail "parzello -- '-odd name' did not cut that file"
  close_program

  # As a file manager opens a part: through the desktop entry's Exec line
  # (%u: gio passes a file: URL).
  if [ "$LANG_NOW" = en_US.UTF-8 ]; then
    rm "$dir/set.bin"
    echo "gio launch $(basename "$ENTRY") set.bin.dd0003"
    (cd / && PATH="$(dirname "$BIN"):$PATH" LANG=$LANG_NOW LC_ALL=$LANG_NOW GIO_USE_VFS=local \
       timeout 20 gio launch "$ENTRY" "$dir/set.bin.dd0003") >"$WORK/app.log" 2>&1
    local id
    wait_for 'id=$(xdotool search --onlyvisible --name "^Parzello V2.0\$" 2>/dev/null | head -n1); [ -n "$id" ]' 30 \
      || fail "the desktop entry did not start Parzello"
    APP=$(xdotool getwindowpid "$id")
    focus_window "Parzello V2.0"
    xdotool key alt+s
    answer "$created"
    cmp -s "$dir/v.bin" "$dir/set.bin" || fail "the part opened through the desktop entry was not joined"
    # Not this shell's child: its exit code is gio's to see.
    focus_window "Parzello V2.0"
    xdotool key alt+c
    wait_for '! kill -0 "$APP" 2>/dev/null' 10 || fail "Close did not end the program"
    APP=
  fi

  # A missing file, and a named pipe nothing writes to: a message each, and
  # the window stays usable.
  start_in "$dir" missing.bin
  confirm_notice
  close_program
  mkfifo "$dir/pipe"
  start_in "$dir" pipe
  answer "$error"
  close_program
  echo "a file, a part, an option-like name, a missing file and a pipe from the command line ($LANG_NOW)"
}

run_locale de_DE.UTF-8 "Kleben beendet" "Fehler"
run_locale en_US.UTF-8 "Paste finished" "Error"
