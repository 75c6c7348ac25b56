#!/usr/bin/env bash
# Starts the real program in a real X server, waits for its main window,
# and closes it with its Close button.
set -euo pipefail
BIN="$1"
source "$(dirname "$0")/xvfb-lib.sh"

for lang in de_DE.UTF-8 en_US.UTF-8; do
  LANG=$lang LC_ALL=$lang "$BIN" >"$WORK/app.log" 2>&1 &
  APP=$!
  WIN=$(timeout 20 xdotool search --sync --onlyvisible --name '^Parzello V2.0$' | head -n1)
  [ -n "$WIN" ] || { echo "main window did not appear ($lang)"; exit 1; }
  # Close sits at the tool bar's left end; the window is at its designed place.
  eval "$(xdotool getwindowgeometry --shell "$WIN")"
  xdotool mousemove $((X + 40)) $((Y + 14)) click 1
  wait_for '! kill -0 "$APP" 2>/dev/null' 10 || { echo "Close did not end the program ($lang)"; exit 1; }
  wait "$APP" || { echo "program exited with an error ($lang)"; cat "$WORK/app.log"; exit 1; }
  APP=
  echo "main window appeared and closed ($lang)"
done
