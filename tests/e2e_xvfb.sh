#!/usr/bin/env bash
# Drives the real program in a real X server with keyboard input only, as a
# user would: split a file, join it again, and a join with a missing part.
# Usage: e2e_xvfb.sh PARZELLO_BINARY SCREENSHOT_DIR
set -euo pipefail
BIN="$1"
SHOTS="$2"
source "$(dirname "$0")/xvfb-lib.sh"

run_locale() {
  LANG_NOW="$1"
  # Titles are regular expressions; xdotool matches bytes, so "ä" is ".*".
  local dialog="$2" exists="$3" created="$4" yes="$5"
  local dir="$WORK/${LANG_NOW%%.*}"
  mkdir -p "$dir"
  head -c 2500000 /dev/urandom >"$dir/a.bin"
  cp "$dir/a.bin" "$dir/original"

  start_program

  # Split page: the source field has the cursor; Tab runs the analysis.
  xdotool type --delay 10 "$dir/a.bin"
  xdotool key Tab Tab Tab Tab ctrl+a
  xdotool type 1
  xdotool key alt+s
  confirm_notice
  split -b 1048576 -a 4 --numeric-suffixes=1 "$dir/original" "$dir/gnu.dd"
  for n in 0001 0002 0003; do
    cmp -s "$dir/a.bin.dd$n" "$dir/gnu.dd$n" || fail "part $n differs from split's"
  done
  [ ! -e "$dir/a.bin.dd0004" ] || fail "a fourth part was written"

  # Join page (the cursor stays on the page tabs): choose the first part in
  # the dialog, Start, allow the overwrite (Return would answer No).
  focus_window "Parzello V2.0"
  xdotool key ctrl+Tab Tab Tab space
  choose_in_dialog "$dialog" "$dir/a.bin.dd0001"
  focus_window "Parzello V2.0"
  xdotool key alt+s
  answer "$exists" "$yes"
  answer "$created"
  cmp -s "$dir/a.bin" "$dir/original" || fail "the joined file differs from the source"

  # A part removed after the survey: Start shows the new figures, with the
  # gap, and a notice, and writes nothing; Start is disabled then, so the
  # next Start asks nothing and no result is left.
  rm "$dir/a.bin" "$dir/a.bin.dd0002"
  focus_window "Parzello V2.0"
  xdotool key alt+s
  confirm_notice
  [ ! -e "$dir/a.bin" ] || fail "Start joined a set that changed after the survey"
  focus_window "Parzello V2.0"
  xdotool key alt+s
  sleep 1
  [ "$(visible_windows)" -eq 1 ] || fail "Start on a set with a gap opened a window"
  [ ! -e "$dir/a.bin" ] || fail "a result was left after the failed join"
  [ -z "$(find "$dir" -name '.a.bin.*')" ] || fail "a temporary file was left"

  close_program
  echo "split, join and a missing part work through the real window ($LANG_NOW)"
}

run_locale de_DE.UTF-8 "Datei ausw.*hlen" "Zieldatei existiert bereits" "Kleben beendet" alt+j
run_locale en_US.UTF-8 "Select file" "Target file already exists" "Paste finished" alt+y
