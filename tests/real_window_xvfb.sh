#!/usr/bin/env bash
# Starts the real program in a real X server, waits for its main window,
# and closes it with its Close button.
set -euo pipefail
BIN="$1"
WORK="$(mktemp -d)"
trap 'kill "${APP:-0}" "${XVFB:-0}" 2>/dev/null || true; rm -rf "$WORK"' EXIT

for n in $(seq 20 60); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { DISPLAY_NUM=$n; break; }
done
Xvfb ":$DISPLAY_NUM" -screen 0 1024x768x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
XVFB=$!
export DISPLAY=":$DISPLAY_NUM" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$WORK"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

for lang in de_DE.UTF-8 en_US.UTF-8; do
  LANG=$lang LC_ALL=$lang "$BIN" >"$WORK/app.log" 2>&1 &
  APP=$!
  WIN=$(timeout 20 xdotool search --sync --onlyvisible --name '^Parzello V2.0$' | head -n1)
  [ -n "$WIN" ] || { echo "main window did not appear ($lang)"; exit 1; }
  # Close sits at the tool bar's left end; the window is at its designed place.
  eval "$(xdotool getwindowgeometry --shell "$WIN")"
  xdotool mousemove $((X + 40)) $((Y + 14)) click 1
  for _ in $(seq 100); do kill -0 "$APP" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$APP" 2>/dev/null; then echo "Close did not end the program ($lang)"; exit 1; fi
  wait "$APP" || { echo "program exited with an error ($lang)"; cat "$WORK/app.log"; exit 1; }
  echo "main window appeared and closed ($lang)"
done
