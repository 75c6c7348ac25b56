#!/usr/bin/env bash
# Real-window scripts run side by side (ctest -j, several work trees on one
# machine): each must get an X server of its own that lives as long as it
# does. Starts them in pairs at the same moment, a pair every 0.4 s, so
# some start together and some while others already listen; each then
# checks, once all have started, that a program would reach its own server
# (told apart by the resolution it was given), and no two share a display.
set -uo pipefail
LIB="$(cd "$(dirname "$0")" && pwd)/xvfb-lib.sh"
OUT="$(mktemp -d)"
trap 'rm -rf "$OUT"' EXIT

one() {
  fail() { echo "FAILED: $*"; exit 1; }
  local dpi=$1
  sleep "$2"
  XVFB_EXTRA="-dpi $dpi"
  source "$LIB"
  sleep 3
  kill -0 "$XVFB" 2>/dev/null || { echo "dead $DISPLAY"; exit 1; }
  [[ "$(xdpyinfo 2>&1)" == *"resolution:    ${dpi}x$dpi dots"* ]] || { echo "$DISPLAY: not its own server"; exit 1; }
  echo "$DISPLAY"
}

for i in 1 2 3 4 5 6; do one $((90 + i)) "0.$((i % 3 * 4))" >"$OUT/$i" 2>&1 & done
wait
status=0
for i in 1 2 3 4 5 6; do
  grep -qx ':[0-9]*' "$OUT/$i" || { echo "script $i: $(cat "$OUT/$i")"; status=1; }
done
dupes="$(cat "$OUT"/* | grep -x ':[0-9]*' | sort | uniq -d)"
[ -z "$dupes" ] || { echo "displays shared: $dupes"; status=1; }
[ $status -eq 0 ] && echo "six X servers at once, each its own"
exit $status
