#!/usr/bin/env bash
# Takes the screenshots in docs/ (the README's and the manual's) from the
# real window under Xvfb: both pages and the information window, in German
# and English.
# Usage: scripts/screenshots.sh [PARZELLO_BINARY] [OUTPUT_DIR]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BIN="${1:-$ROOT/build/app/parzello}"
OUT="${2:-$ROOT/docs}"
source "$ROOT/tests/xvfb-lib.sh"
fail() { echo "screenshots failed: $*"; exit 1; }

# The window (and anything over it) as it stands.
shoot() {
  local win geometry
  sleep 0.4
  win=$(window_titled "Parzello V2.0")
  eval "$(xdotool getwindowgeometry --shell "$win")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$1"
}

mkdir -p "$OUT" "$WORK/Videos"
VIDEO="$WORK/Videos/holiday-2026.mp4"
truncate -s 21474836480 "$VIDEO"   # 20 GiB, sparse
for n in 1 2 3 4 5 6; do truncate -s 4194304000 "$VIDEO.dd000$n"; done
truncate -s 503316480 "$VIDEO.dd0006"

for lang in de en; do
  locale=de_DE.UTF-8; [ $lang = en ] && locale=en_US.UTF-8
  LANG=$locale LC_ALL=$locale "$BIN" >/dev/null 2>&1 &
  APP=$!
  focus_window "Parzello V2.0"
  xdotool type --delay 5 "$VIDEO"
  xdotool key Tab Tab Tab Tab ctrl+a
  xdotool type 4000
  shoot "$OUT/split-$lang.png"

  xdotool key ctrl+Tab Tab Tab space
  dialog="Datei ausw.*hlen"; [ $lang = en ] && dialog="Select file"
  choose_in_dialog "$dialog" "$VIDEO.dd0001"
  focus_window "Parzello V2.0"
  shoot "$OUT/join-$lang.png"

  xdotool key alt+i
  info="Programm-Informationen"; [ $lang = en ] && info="Program Information"
  focus_window "$info"
  sleep 0.4
  eval "$(xdotool getwindowgeometry --shell "$(window_titled "$info")")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$OUT/info-$lang.png"
  xdotool key alt+F4 2>/dev/null || true
  kill "$APP"; wait "$APP" 2>/dev/null || true
  APP=
done
echo "screenshots written to $OUT"
