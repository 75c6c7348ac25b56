#!/usr/bin/env bash
# The first minutes of a new user in a real X server, mouse and keyboard, in
# German and English: "..." clicked first thing after start-up, Start pressed
# with the cursor still in the source field, pages switched and Tab pressed,
# a preset chosen, a split by keyboard alone (Enter, Tab to Start, Esc). Usage: focus_xvfb.sh PARZELLO_BINARY SCREENSHOT_DIR
set -euo pipefail
BIN="$1"
SHOTS="$2"
source "$(dirname "$0")/xvfb-lib.sh"

# The sizes of the parts of $1, in order, on one line.
part_sizes() { find "$(dirname "$1")" -name "$(basename "$1").dd*" -printf '%f %s\n' | sort | cut -d' ' -f2 | xargs; }

# The analysis of $1 by leaving the field with Tab, then 500 kB typed and chosen.
analyse_and_choose_500_kB() {
  xdotool type --delay 10 "$1"
  xdotool key Tab Tab Tab Tab ctrl+a
  xdotool type 500
  xdotool key Tab Up
}

run_locale() {
  LANG_NOW="$1"
  local dialog="$2"
  local dir="$WORK/${LANG_NOW%%.*}"
  mkdir -p "$dir"
  head -c 2500000 /dev/urandom >"$dir/a.bin"
  local five="512000 512000 512000 512000 452000"

  # "..." clicked first thing: the empty field names no file, so the dialog
  # opens at once, with no notice.
  start_program
  click_at 459 91
  choose_in_dialog "$dialog" "$dir/a.bin"
  close_program

  # Start with the cursor in the source field splits with the figures shown,
  # and leaves them as they are: a second Start writes the same parts.
  start_program
  analyse_and_choose_500_kB "$dir/a.bin"
  xdotool key shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
  xdotool key alt+s
  confirm_notice
  [ "$(part_sizes "$dir/a.bin")" = "$five" ] || fail "Start from the source field wrote $(part_sizes "$dir/a.bin")"
  focus_window "Parzello V2.0"
  xdotool key alt+s
  replace_old_set
  confirm_notice
  [ "$(part_sizes "$dir/a.bin")" = "$five" ] || fail "the second Start wrote $(part_sizes "$dir/a.bin")"

  # Pages switched by keyboard and by mouse, then Tab through the source
  # field: the size the user chose stays.
  focus_window "Parzello V2.0"
  xdotool key ctrl+Tab ctrl+shift+Tab Tab Tab
  click_at "$3" 58
  click_at 40 58
  xdotool key Tab Tab Tab
  xdotool key alt+s
  replace_old_set
  confirm_notice
  [ "$(part_sizes "$dir/a.bin")" = "$five" ] || fail "after switching pages Start wrote $(part_sizes "$dir/a.bin")"
  close_program

  # A preset chosen from its menu (mouse on the button, keys in the menu):
  # 17 MB for an e-mail cuts 50 MiB into 17, 17 and 16 MiB.
  truncate -s 50M "$dir/mail.bin"
  start_program
  xdotool type --delay 10 "$dir/mail.bin"
  xdotool key Tab
  click_at 317 187
  sleep 0.5
  xdotool key Down Down Down Down Return
  sleep 0.3
  xdotool key alt+s
  confirm_notice
  [ "$(part_sizes "$dir/mail.bin")" = "17825792 17825792 16777216" ] \
    || fail "the e-mail preset wrote $(part_sizes "$dir/mail.bin")"
  close_program

  # Keyboard only: Enter in the source field reads the file; shift+Tab goes
  # from the field over the page tabs, the flags and Info to Start; Space
  # there splits, and Esc closes the finish notice.
  rm -f "$dir"/a.bin.dd*
  start_program
  xdotool type --delay 10 "$dir/a.bin"
  xdotool key Return
  sleep 0.3
  xdotool key shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab space
  confirm_notice Escape
  [ "$(part_sizes "$dir/a.bin")" = "2500000" ] || fail "Start reached by Tab wrote $(part_sizes "$dir/a.bin")"
  close_program

  # Closing the window with a name of no file in the source field: no notice.
  start_program
  xdotool type --delay 10 "$dir/no such file"
  close_program
  echo "first click, Start from the field, page switches and a preset work as the user expects ($LANG_NOW)"
}

run_locale de_DE.UTF-8 "Datei ausw.*hlen" 112
run_locale en_US.UTF-8 "Select file" 70
