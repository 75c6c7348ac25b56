#!/usr/bin/env bash
# Starts the real program in a real X server, waits for its main window,
# and closes it with its Close button.
set -euo pipefail
BIN="$1"
source "$(dirname "$0")/xvfb-lib.sh"

for LANG_NOW in de_DE.UTF-8 en_US.UTF-8; do
  start_program
  # Close sits at the tool bar's left end; the window is at its designed place.
  click_at 40 14
  wait_for '! kill -0 "$APP" 2>/dev/null' 10 || fail "Close did not end the program"
  wait "$APP" || { cat "$WORK/app.log"; fail "the program exited with an error"; }
  APP=
  echo "main window appeared and closed ($LANG_NOW)"
done
