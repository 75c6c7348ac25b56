#!/usr/bin/env bash
# What a screen reader finds in the real window: every button and text field
# that is showing has a name, in German and English; and Start pressed with
# the cursor in the source field stays disabled until the run has ended (the
# Stop button hidden again). Runs the program under
# a private session bus with the accessibility bus. A missing tool skips it
# for a normal user and fails it as root (skip-lib.sh).
# Usage: atspi_xvfb.sh PARZELLO_BINARY
set -euo pipefail
BIN="$1"
HERE="$(cd "$(dirname "$0")" && pwd)"
XVFB_ATSPI=1
source "$HERE/xvfb-lib.sh"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

for LANG_NOW in de_DE.UTF-8 en_US.UTF-8; do
  stop=Stopp; [ "$LANG_NOW" = en_US.UTF-8 ] && stop=Stop
  head -c 2500000 /dev/urandom >"$WORK/a.bin"
  start_program
  echo "$LANG_NOW:"
  timeout 60 "$PYTHON" "$HERE/atspi_names.py" "$APP" || fail "a control without a name, or no tree"

  # The cursor goes back into the analysed source field, then Start.
  xdotool type --delay 10 "$WORK/a.bin"
  xdotool key Tab shift+Tab
  timeout 60 "$PYTHON" "$HERE/atspi_events.py" "$APP" >"$WORK/events" 2>/dev/null &
  LISTENER=$!
  wait_for 'grep -q listening "$WORK/events"' 20 || fail "the event listener did not start"
  sleep 0.5
  xdotool key alt+s
  confirm_notice
  sleep 0.5
  kill "$LISTENER"; wait "$LISTENER" 2>/dev/null || true
  seen=$(grep -E "^(sensitive Start|showing $stop) " "$WORK/events" | xargs)
  [ "$seen" = "sensitive Start 0 showing $stop 1 showing $stop 0 sensitive Start 1" ] \
    || fail "Start and Stop changed as: $seen"
  [ -e "$WORK/a.bin.dd0001" ] && [ ! -e "$WORK/a.bin.dd0002" ] || fail "the run did not write one part"
  echo "  Start stayed disabled while $stop was showing"
  rm -f "$WORK"/a.bin*
  kill "$APP"; wait "$APP" 2>/dev/null || true
  APP=
done
echo "every button and text field has a name"
