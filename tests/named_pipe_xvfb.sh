#!/usr/bin/env bash
# The real program in a real X server, in German and English: a named pipe
# typed into the source field is refused at once with its message, Start
# then does nothing, and the window still closes.
# Usage: named_pipe_xvfb.sh PARZELLO_BINARY
set -euo pipefail
BIN="$1"
source "$(dirname "$0")/xvfb-lib.sh"

run_locale() {
  LANG_NOW="$1"
  local caption="$2" dir="$WORK/${1%%.*}"
  mkdir -p "$dir"
  mkfifo "$dir/pipe.bin"
  start_program
  xdotool type --delay 10 "$dir/pipe.bin"
  xdotool key Tab
  wait_for '[ -n "$(window_titled "$caption")" ]' 3 || fail "no '$caption' message for the pipe"
  answer "$caption"
  focus_window "Parzello V2.0"
  xdotool key alt+s
  sleep 0.5
  [ "$(visible_windows)" -eq 1 ] || fail "Start reacted to the pipe"
  [ -z "$(find "$dir" -name 'pipe.bin.dd*')" ] || fail "a part was written"
  close_program
  echo "a named pipe as the source is refused in the real window ($LANG_NOW)"
}

run_locale de_DE.UTF-8 "Fehler"
run_locale en_US.UTF-8 "Error"
