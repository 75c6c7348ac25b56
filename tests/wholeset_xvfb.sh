#!/usr/bin/env bash
# Through the real window, slowed down (slow-lib.sh): a split
# stopped with Esc keeps the old set, a killed split's leftovers go with the
# next split, closing the window mid-split asks first (No goes on, Yes
# stops) and leaves no parts; then the join page: a typed name without parts gets a notice, a
# set with a gap or a short part is shown and a gap is never joined, and
# Enter on the overwrite question keeps the file.
# Usage: wholeset_xvfb.sh PARZELLO_BINARY SCREENSHOT_DIR
set -euo pipefail
BIN="$1"
SHOTS="$2"
source "$(dirname "$0")/skip-lib.sh"
source "$(dirname "$0")/slow-lib.sh"
source "$(dirname "$0")/xvfb-lib.sh"

trap 'cleanup; slow_cleanup' EXIT
if slow_prepare; then
  echo "runs slowed down by: $SLOW_WAY"
else
  # The join page's cases below need no slow run.
  skip_case "$SLOW_LACKS: a split stopped, killed or closed in its middle"
fi

start_slow_app() { APP_VIA=run_slowly start_program; }
temporaries() { find "$1" -name '*.parzello-tmp' | wc -l; }
# Starts a 1 MB-part split of $1 from the split page; returns once the run writes.
start_split() {
  SPLIT_DIR="$(dirname "$1")"
  xdotool type --delay 10 "$1"
  xdotool key Tab Tab Tab Tab ctrl+a
  xdotool type 1
  xdotool key alt+s
  # The question first, where a set of the name is there; then the window
  # gets the keyboard back (no window manager hands it back).
  if compgen -G "$1.dd[0-9][0-9][0-9][0-9]" >/dev/null; then replace_old_set; focus_window "$MAIN_WINDOW"; fi
  wait_for '[ "$(temporaries "$SPLIT_DIR")" -gt 0 ]' 60 || fail "the split wrote nothing"
}
# In a fresh window, types a name on the join page and leaves the field
# with KEY (Ctrl+Tab opens the join page and leaves the cursor on the tabs).
type_on_join_page() {
  [ -z "${APP:-}" ] || close_program
  start_program
  xdotool key ctrl+Tab
  sleep 0.3
  xdotool key Tab
  sleep 0.3
  xdotool key ctrl+a
  xdotool type --delay 10 "$1"
  xdotool key "$2"
}

# Esc, kill -9 and Close during slow splits of DIR/movie.mkv, whose old set
# has the checksums BEFORE; leaves no part of it.
stop_kill_close() {
  local dir="$1" before="$2" left
  # Esc during a slow split: the old set is as it was, nothing else is left.
  start_slow_app
  start_split "$dir/movie.mkv"
  xdotool key Escape
  confirm_notice
  [ "$(cd "$dir" && sha1sum movie.mkv.dd*)" = "$before" ] || fail "the old set changed after Esc"
  [ "$(temporaries "$dir")" -eq 0 ] || fail "temporaries were left after Esc"
  close_program

  # A killed split leaves its temporaries; the next split of the file, whose
  # window is closed during the run, removes them and its own: no part at all.
  rm "$dir"/movie.mkv.dd*
  start_slow_app
  start_split "$dir/movie.mkv"
  kill -9 "$APP"
  wait "$APP" 2>/dev/null || true
  APP=
  [ "$(temporaries "$dir")" -gt 0 ] || fail "the killed split left no temporaries to test with"
  # Close asks first: Esc (No) keeps the run going; Yes stops it and closes.
  start_slow_app
  start_split "$dir/movie.mkv"
  xdotool key alt+c
  answer "$CLOSE_QUESTION" Escape
  sleep 0.5
  kill -0 "$APP" 2>/dev/null || fail "No to the close question ended the program"
  [ "$(temporaries "$dir")" -gt 0 ] || fail "No to the close question stopped the split"
  focus_window "$MAIN_WINDOW"
  xdotool key alt+c
  answer "$CLOSE_QUESTION" "$YES_KEY"
  wait_for '! kill -0 "$APP" 2>/dev/null' 60 || fail "Yes to the close question did not end the program"
  APP=
  left=$(find "$dir" -name 'movie.mkv.dd*' -o -name '*.parzello-tmp' -o -name '*.pzlk')
  [ -z "$left" ] || fail "a closed split left parts: $left"
  echo "a split stopped, killed or closed in its middle leaves the old set or nothing ($LANG_NOW)"
}

run_locale() {
  LANG_NOW="$1"
  local exists="$2"
  CLOSE_QUESTION="$3" YES_KEY="$4"
  local dir="$WORK/${LANG_NOW%%.*}"
  mkdir -p "$dir"
  head -c 200000000 /dev/urandom >"$dir/movie.mkv"
  head -c 7000000 /dev/urandom >"$dir/old"
  split -b 3000000 -a 4 --numeric-suffixes=1 "$dir/old" "$dir/movie.mkv.dd"
  local before
  before=$(cd "$dir" && sha1sum movie.mkv.dd*)

  if [ -n "$SLOW_WAY" ]; then
    stop_kill_close "$dir" "$before"
  else
    rm "$dir"/movie.mkv.dd*
  fi

  # The join page offers no set: a typed name gets the no-parts notice.
  type_on_join_page "$dir/movie.mkv" Tab
  confirm_notice

  # A set with dd0002 missing, chosen by typing part 3: shown, Start stays
  # disabled, nothing is asked or written.
  head -c 1000 /dev/urandom >"$dir/g.bin.dd0001"
  head -c 1000 /dev/urandom >"$dir/g.bin.dd0003"
  type_on_join_page "$dir/g.bin.dd0003" Return
  focus_window "$MAIN_WINDOW"
  xdotool key alt+s
  sleep 1
  [ "$(visible_windows)" -eq 1 ] || fail "Start on a set with a gap opened a window"
  [ ! -e "$dir/g.bin" ] || fail "a set with a gap was joined"

  # Part 1 missing, chosen by typing part 2; then a short middle part, which
  # may be joined. Enter on the question keeps the bigger file as it was.
  rm "$dir/g.bin.dd0001"
  head -c 1000 /dev/urandom >"$dir/g.bin.dd0002"
  type_on_join_page "$dir/g.bin.dd0002" Tab
  focus_window "$MAIN_WINDOW"
  xdotool key alt+s
  sleep 1
  [ "$(visible_windows)" -eq 1 ] || fail "Start on a set without part 1 opened a window"
  head -c 1000 /dev/urandom >"$dir/g.bin.dd0001"
  head -c 100 /dev/urandom >"$dir/g.bin.dd0002"
  head -c 50000 /dev/urandom >"$dir/g.bin"
  cp "$dir/g.bin" "$dir/g.keep"
  type_on_join_page "$dir/g.bin.dd0001" Return
  focus_window "$MAIN_WINDOW"
  xdotool key alt+s
  answer "$exists"
  cmp -s "$dir/g.bin" "$dir/g.keep" || fail "Enter on the overwrite question replaced the file"
  [ "$(temporaries "$dir")" -eq 0 ] || fail "a temporary was left"
  close_program
  echo "gaps, short parts and the overwrite question work ($LANG_NOW)"
}

run_locale de_DE.UTF-8 "Zieldatei existiert bereits" "Vorgang l.*uft" alt+j
run_locale en_US.UTF-8 "Target file already exists" "Run in progress" alt+y
