#!/usr/bin/env bash
# The split page's readings, the first click on "...", a language switch,
# settings kept over a restart, N equal parts, the finish notice and its
# "Open folder", and a doubled scale on a small screen, through the real
# window in German and English. Labels are read as a screen reader reads
# them (AT-SPI). Usage: window_choices_xvfb.sh PARZELLO_BINARY
set -euo pipefail
BIN="$1"
HERE="$(cd "$(dirname "$0")" && pwd)"
XVFB_ATSPI=1 XVFB_SCREEN=1280x800x24
source "$HERE/xvfb-lib.sh"
fail() { echo "FAILED ($LANG_NOW): $*"; [ -f "$WORK/labels" ] && cat "$WORK/labels"; exit 1; }
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# "Open folder" starts the file manager through xdg-open: a stub records it.
mkdir -p "$WORK/bin"
printf '#!/bin/sh\necho "$1" >>"%s/opened"\n' "$WORK" >"$WORK/bin/xdg-open"
chmod +x "$WORK/bin/xdg-open"
export PATH="$WORK/bin:$PATH"

labels() { sleep 0.4; timeout 60 "$PYTHON" "$HERE/atspi_window.py" labels "$APP" >"$WORK/labels" || fail "no accessible tree"; }
# Each argument must be one of the labels, whole.
expect() { labels; for line in "$@"; do grep -qxF -- "$line" "$WORK/labels" || fail "no label '$line'"; done; }
press() { timeout 60 "$PYTHON" "$HERE/atspi_window.py" press "$APP" "$1" || fail "no button '$1'"; }

truncate -s 5G "$WORK/big"
head -c 9 /dev/urandom >"$WORK/nine"

run_locale() {
  LANG_NOW="$1"; local lang="$2"
  rm -rf "$XDG_CONFIG_HOME"
  if [ "$lang" = de ]; then
    dialog="Datei ausw.*hlen"; two="2 Dateien"; bytes="Teilgröße: 3.000.000.000 Bytes (2,79 GiB)"
    abc="Ganze Datei in einem Teil: keine Zahl"; other=English; otherLang=en
  else
    dialog="Select file"; two="2 files"; bytes="Part size: 3,000,000,000 bytes (2.79 GiB)"
    abc="Whole file in one part: not a number"; other=Deutsch; otherLang=de
  fi

  # The first click on "..." opens the dialog, with no notice before it.
  start_program
  click_at 459 91
  focus_window "$dialog"
  [ -z "$(untitled_window)" ] || fail "a notice came with the first click on ..."
  xdotool key Escape
  wait_for '[ "$(visible_windows)" -eq 1 ]' 5 || fail "the dialog did not close"

  # 3 000 000 000 in Bytes on a 5 GB file: 2 parts, and the bytes as read.
  focus_window "$MAIN_WINDOW"
  click_at 200 91
  xdotool type --delay 5 "$WORK/big"
  xdotool key Tab Tab Tab Tab ctrl+a
  xdotool type 3000000000
  xdotool key Tab Home
  expect "$two" "$bytes"
  xdotool key shift+Tab ctrl+a
  xdotool type abc
  expect "$abc"
  xdotool key ctrl+a
  xdotool type 3000000000

  # A switch puts every label, computed ones too, into the other language.
  press "$other"
  labels
  if [ "$otherLang" = en ]; then
    ! grep -E "Datei|Teil|Ganze|teilende" "$WORK/labels" || fail "German left after the switch"
    grep -qxF "2 files" "$WORK/labels" && grep -qxF "pressed English" "$WORK/labels" || fail "not in English"
  else
    ! grep -E "file|part|Part|Whole" "$WORK/labels" || fail "English left after the switch"
    grep -qxF "2 Dateien" "$WORK/labels" && grep -qxF "pressed Deutsch" "$WORK/labels" || fail "not in German"
  fi
  close_program

  # The language, unit and size come back after a restart in the same locale,
  # the figures written as the language shown writes them.
  start_program
  click_at 200 91
  xdotool type --delay 5 "$WORK/big"
  xdotool key Tab
  if [ "$otherLang" = en ]; then expect "pressed English" "2 files" "Part size: 3,000,000,000 bytes (2.79 GiB)"
  else expect "pressed Deutsch" "2 Dateien" "Teilgröße: 3.000.000.000 Bytes (2,79 GiB)"; fi
  press "$( [ "$lang" = de ] && echo Deutsch || echo English )"

  # Into N equal parts, N = 4 on 9 bytes: parts of 3 bytes, 3 of them.
  focus_window "$MAIN_WINDOW"
  click_at 200 91
  xdotool key ctrl+a
  xdotool type --delay 5 "$WORK/nine"
  xdotool key Tab
  click_at 317 187
  sleep 0.5
  xdotool key Up Return
  if [ "$lang" = de ]; then focus_window "In N gleiche Teile"; else focus_window "Into N equal parts"; fi
  xdotool key ctrl+a
  xdotool type 4
  xdotool key Return
  focus_window "$MAIN_WINDOW"
  if [ "$lang" = de ]; then expect "3 Dateien" "Teilgröße 3 Bytes ergibt 3 Teile, nicht 4"
  else expect "3 files" "A part size of 3 bytes gives 3 parts, not 4"; fi

  # The finish names count, size, first and last part; "Open folder" opens the folder.
  rm -f "$WORK/opened"
  # The second language's run splits over the first one's parts.
  local old_set=; [ -e "$WORK/nine.dd0001" ] && old_set=yes
  xdotool key alt+s
  if [ -n "$old_set" ]; then replace_old_set "$lang"; fi
  local finished; finished=$([ "$lang" = de ] && echo "Schneiden beendet" || echo "Cut finished")
  focus_window "$finished"
  if [ "$lang" = de ]; then
    expect "3 Teile zu 3 Bytes geschrieben in" "Erster Teil: nine.dd0001" "Letzter Teil: nine.dd0003"
    press "Ordner öffnen"
  else
    expect "3 parts of 3 bytes written to" "First part: nine.dd0001" "Last part: nine.dd0003"
    press "Open folder"
  fi
  wait_for '[ -s "$WORK/opened" ]' 10 || fail "Open folder started no file manager"
  grep -qx "file://$WORK\|$WORK" "$WORK/opened" || fail "the file manager got $(cat "$WORK/opened")"
  [ "$(stat -c %s "$WORK/nine.dd0003")" = 3 ] && [ ! -e "$WORK/nine.dd0004" ] || fail "the split wrote other parts"
  close_program
  echo "readings, first click, switch, restart, N equal parts and the finish work ($LANG_NOW)"
}

run_locale de_DE.UTF-8 de
run_locale en_US.UTF-8 en
# No language in the locale: German texts with German figures, then English ones.
run_locale C de

# Twice the scale on 1280x800: the window lies wholly on the screen.
rm -rf "$XDG_CONFIG_HOME"
LANG_NOW=de_DE.UTF-8
export QT_SCALE_FACTOR=2
start_program
eval "$(xdotool getwindowgeometry --shell "$(window_titled "$MAIN_WINDOW")")"
[ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le 1280 ] && [ $((Y + HEIGHT)) -le 800 ] \
  || fail "the window lies at ${X},${Y} ${WIDTH}x${HEIGHT}, off a 1280x800 screen"
xdotool key alt+i
focus_window "Programm-Informationen"
eval "$(xdotool getwindowgeometry --shell "$(window_titled "Programm-Informationen")")"
[ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le 1280 ] && [ $((Y + HEIGHT)) -le 800 ] \
  || fail "the Info window lies at ${X},${Y} ${WIDTH}x${HEIGHT}, off a 1280x800 screen"

# The program saves its settings as it closes: let it, before the folder goes.
xdotool key Escape
wait_for '[ -z "$(window_titled "Programm-Informationen")" ]' 5 || fail "the Info window did not close"
close_program
echo "with QT_SCALE_FACTOR=2 on 1280x800 the window and the Info window lie on the screen"
